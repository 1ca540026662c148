#pragma once

#include "analysis/numbers/entry_reading.h"
#include "analysis/paired/paired_analysis.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace varnelle::analysis {

// The entries of a paired study: the eight counts of positive results, the
// base rate of the relative predictive values, and the confidence.
enum class PairedField {
    WithBoth,
    WithAOnly,
    WithBOnly,
    WithNeither,
    WithoutBoth,
    WithoutAOnly,
    WithoutBOnly,
    WithoutNeither,
    BaseRate,
    Confidence,
    Whole, // the counts as a whole: no people at all
};

// The name an entry's messages begin with: "with the condition, A only".
std::string_view pairedFieldName(PairedField field);

// The entries as a person types them; the interval method chosen from a list ("wilson" or "exact").
struct PairedEntryTexts {
    std::optional<std::string> with[4]; // both, A only, B only, neither
    std::optional<std::string> without[4];
    std::optional<std::string> baseRate; // optional: the sample's when empty
    std::optional<std::string> confidence = "0.95";
    std::string interval = "wilson";
};

// What the entries give. Each entry blanks only what depends on it: a count
// that cannot be used takes everything (every measure but the two tests'
// own proportions meets both groups through kappa and the predictive
// values, and a missing group would be told as an empty one); a base rate
// takes only the relative predictive values; a confidence, only the intervals.
struct PairedEntryAnalysis {
    std::optional<PairedAnalysis> analysis;
    std::map<PairedField, EntryProblem> problems;
    std::map<PairedField, std::string> readAs; // "= 0.32" for a base rate typed as "32 %"
    bool intervals = true; // false while the confidence cannot be used
    bool predictiveValues = true; // false while the base rate cannot be used

    bool hasProblems() const { return !problems.empty(); }
};

PairedEntryAnalysis analysePairedEntries(const PairedEntryTexts& texts);

} // namespace varnelle::analysis
