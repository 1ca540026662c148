#pragma once

#include <string>
#include <variant>

namespace varnelle {

// A message for the user: the entries cannot be calculated with.
struct InputError {
    std::string prompt;
    std::string title;
};

// The finished report, lines ending in CR LF.
struct Report {
    std::string text;
};

using RunOutcome = std::variant<InputError, Report>;

// What pressing "Do It" produces from the main window's entries.
// baseRateValue is the base-rate check box's value (0 unticked, 1 ticked,
// 2 greyed); only 1 selects the mode with a base rate. The texts are the
// three entry boxes' contents in UTF-8; the base rate is read only in the
// mode with a base rate.
RunOutcome runCalculation(
    int baseRateValue, const std::string& hitRate, const std::string& falseAlarm, const std::string& baseRate);

} // namespace varnelle
