#pragma once

#include "analysis/numbers/number_reading.h"
#include "analysis/two_by_two/case_input.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace varnelle::analysis {

// One case as the user gave it, in text: from options, entry boxes or a row
// of a file. A field that is absent or blank is not given.
struct CaseTexts {
    // Which the case holds; Either decides by the fields given.
    enum class Kind { Either, Counts, Rates };
    Kind kind = Kind::Either;
    std::optional<std::string> hits;
    std::optional<std::string> misses;
    std::optional<std::string> falseAlarms;
    std::optional<std::string> correctRejections;
    std::optional<std::string> hitRate;
    std::optional<std::string> falseAlarmRate;
    std::optional<std::string> signalTrials;
    std::optional<std::string> noiseTrials;
    std::optional<std::string> baseRate;
};

// Reads the numbers by the program's number rule ("." in every locale, or as
// the style says), the rates and the base rate also as percents ("32%"),
// and decides between counts and rates. Ranges are checked by analyse().
std::variant<CaseInput, InputProblem> readCase(const CaseTexts& texts, NumberStyle style = {});

struct OptionTexts {
    std::string correction = "none";
    std::string confidence = "0.95";
    std::string interval = "wilson";
};

// The confidence may be a percent ("95 %").
std::variant<Options, InputProblem> readOptions(const OptionTexts& texts, NumberStyle style = {});

// "none", "loglinear", "half" and "wilson", "exact", in any letter case.
std::optional<Correction> correctionFromName(std::string_view name);
std::optional<IntervalMethod> intervalMethodFromName(std::string_view name);

// True for text that is empty or only spaces and tabs.
bool isBlank(std::string_view text);

} // namespace varnelle::analysis
