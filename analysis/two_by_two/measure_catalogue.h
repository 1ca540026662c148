#pragma once

#include "analysis/two_by_two/analysis_result.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varnelle::analysis {

// What a measure needs beyond the counts or rates, so that an entry that
// cannot be used takes away only the measures that need it.
enum class MeasureNeeds {
    Counts, // the counts or rates alone
    Correction, // the rates after the correction: the signal-detection measures
    BaseRate, // the base rate: the predictive values and the accuracy at it
};

// One measure of a 2×2 table, with everything the report, the exports, the
// command line, the workbench and the tests know of it. A new measure is one
// entry here, its formula in analyse() and its reference values.
struct MeasureEntry {
    std::string_view id; // "d_prime": its JSON key and CSV column; "_se" and "_ci" name the rest
    std::string_view name; // "d′": as the tables and the report write it

    // The estimate: a field that is always found (sensitivity), or one that may be absent.
    double AnalysisResult::*always = nullptr;
    std::optional<double> AnalysisResult::*maybe = nullptr;
    std::optional<Interval> AnalysisResult::*interval = nullptr;
    std::optional<double> AnalysisResult::*standardError = nullptr;

    // How the interval is found; empty for the proportions, whose method is
    // chosen (Wilson or exact), and for a measure without one.
    std::string_view intervalMethod;
    std::string_view definition; // one line, for a tooltip and the help page
    std::string_view source; // where it comes from; empty for a plain share of people
    MeasureNeeds needs = MeasureNeeds::Counts;
    // The exports write this value and the next, then both intervals:
    // sensitivity and specificity, LR+ and LR−, PPV and NPV.
    bool pairedWithNext = false;

    std::optional<double> value(const AnalysisResult& result) const
    {
        return maybe ? result.*maybe : std::optional<double>(result.*always);
    }
    std::optional<Interval> intervalOf(const AnalysisResult& result) const
    {
        return interval ? result.*interval : std::nullopt;
    }
    std::optional<double> standardErrorOf(const AnalysisResult& result) const
    {
        return standardError ? result.*standardError : std::nullopt;
    }
    bool intervalByChoice() const { return interval && intervalMethod.empty(); }
};

// Every measure, in the order of the tables, the report and the exports.
std::span<const MeasureEntry> measureCatalogue();

// The keys of a measure's standard error and interval: "d_prime_se", "d_prime_ci".
std::string_view standardErrorKey(const MeasureEntry& measure);
std::string_view intervalKey(const MeasureEntry& measure);

// The measure of this id or name, or nullptr.
const MeasureEntry* measureById(std::string_view id);
const MeasureEntry* measureByName(std::string_view name);

// "Wilson score" or "exact (Clopper–Pearson)": how the proportions' intervals are found.
std::string_view proportionIntervalName(IntervalMethod method);

// How this measure's interval is found with this choice of method, or empty
// for a measure without an interval.
std::string intervalMethodText(const MeasureEntry& measure, IntervalMethod method);

// What an entry that cannot be used takes away from a result that was
// found without it: every interval and standard error (a confidence level),
// or every measure the correction moves (a correction without trials).
enum class Blanked { Intervals, Corrected };
void blankMeasures(AnalysisResult& result, Blanked what);

} // namespace varnelle::analysis
