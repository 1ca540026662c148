#pragma once

#include "analysis/numbers/number_reading.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace varnelle::analysis {

// What a number stands for, which decides whether a percent is read.
enum class EntryKind {
    Count, // a whole number of trials: never a percent
    Proportion, // from 0 to 1, or a percent: "32%", "32 %"
};

// A number as a person types it into an entry, an option or a file's cell,
// by the program's number rule (see readNumberText()); for a proportion also
// a percent, with or without a space (a no-break space too) before the sign.
// A percent where a count is due is refused in a count's own words, never
// advised to be a proportion. Minus zero reads as zero.
struct EntryNumber {
    double value = 0;
    bool percent = false; // typed as a percent
};
std::variant<EntryNumber, std::string> readEntryNumber(std::string_view text, EntryKind kind, NumberStyle style = {});

// Why one entry cannot be used: a sentence that begins with the entry's
// name and says what to type, and whether it is only missing, which a
// window marks once the person has been to the entry.
struct EntryProblem {
    std::string message;
    bool missing = false;
};

// What one entry gives: its value, or why it cannot be used; and what a
// percent was read as ("= 0.32"), to show beside it.
struct Entry {
    std::optional<double> value;
    std::optional<EntryProblem> problem;
    std::string readAs;
};

// How a proportion entry is checked and told.
struct ProportionRule {
    std::string_view name; // "base rate": the first words of its messages
    std::string_view subject; // "A base rate": the first words of the percent hint
    bool required = true; // empty is missing, else no value
    bool open = false; // 0 and 1 themselves refused, as for a confidence level
    std::string_view missingAdvice; // after "missing": "give a level such as 0.95 or 95 %."
};
inline constexpr ProportionRule hitRateEntry{"hit rate", "A hit rate", true, false, {}};
inline constexpr ProportionRule falseAlarmRateEntry{"false alarm rate", "A false alarm rate", true, false, {}};
inline constexpr ProportionRule baseRateEntry{"base rate", "A base rate", false, false, {}};
inline constexpr ProportionRule confidenceEntry{
    "confidence", "A confidence level", true, true, "give a level such as 0.95 or 95 %."};

// A proportion typed into an entry: between 0 and 1, or a percent between
// 0 and 100 %. A bare number between 1 and 100 is taken for a percent
// without its sign, and the message says so: "A base rate is a proportion;
// did you mean 32 % (0.32)?"
Entry readProportionEntry(const std::optional<std::string>& text, const ProportionRule& rule);

// A count typed into an entry: a whole number of `least` or more, up to
// 10^15. Empty is missing, with the advice after it where one is given
// ("0 for a rating never given.").
Entry readCountEntry(
    const std::optional<std::string>& text, std::string_view name, double least, std::string_view missingAdvice = {});

// The number of a percent as it was typed, for a message to show it:
// "100.1" for " 100.1 %", never the proportion read from it times 100.
std::string percentAsTyped(std::string_view text);

// True for an entry with anything but spaces and tabs in it.
bool isGiven(const std::optional<std::string>& text);

} // namespace varnelle::analysis
