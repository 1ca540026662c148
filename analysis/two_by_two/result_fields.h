#pragma once

#include "analysis/two_by_two/analysis_result.h"
#include "analysis/two_by_two/measure_catalogue.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnelle::analysis {

// Calls visit(key, value) for each field of a result, in the order and with
// the names every export uses: what produced it, the rates, then each
// measure of the catalogue with its standard error and interval (a pair's
// two values before its two intervals), the base rate before the measures
// that use it, the natural frequencies and the notes. The value is a
// std::string_view (the correction), a std::optional<double>, a
// std::optional<Interval>, a std::optional<NaturalFrequencies> or the notes.
template <class Visitor>
void visitResultFields(const AnalysisResult& r, Visitor&& visit)
{
    using Number = std::optional<double>;
    visit("correction", std::string_view(correctionName(r.options.correction)));
    visit("confidence", Number(r.options.confidence));
    visit("interval", std::string_view(intervalMethodName(r.options.interval)));
    visit("raw_hit_rate", Number(r.rawHitRate));
    visit("raw_false_alarm_rate", Number(r.rawFalseAlarmRate));
    visit("hit_rate", Number(r.hitRate));
    visit("false_alarm_rate", Number(r.falseAlarmRate));
    const std::span<const MeasureEntry> measures = measureCatalogue();
    bool baseRateVisited = false;
    for (std::size_t first = 0; first < measures.size();) {
        const std::size_t end = measures[first].pairedWithNext ? std::min(first + 2, measures.size()) : first + 1;
        if (measures[first].needs == MeasureNeeds::BaseRate && !baseRateVisited) {
            visit("base_rate", r.input.baseRate);
            baseRateVisited = true;
        }
        for (std::size_t i = first; i < end; ++i) {
            visit(measures[i].id, measures[i].value(r));
            if (measures[i].standardError)
                visit(standardErrorKey(measures[i]), measures[i].standardErrorOf(r));
        }
        for (std::size_t i = first; i < end; ++i)
            if (measures[i].interval)
                visit(intervalKey(measures[i]), measures[i].intervalOf(r));
        first = end;
    }
    visit("per_1000", r.per1000);
    visit("notes", r.notes);
}

// The four natural-frequency keys inside "per_1000", in order.
inline constexpr std::string_view naturalFrequencyKeys[] = {
    "true_positives", "false_positives", "false_negatives", "true_negatives"};

// One row of the table of measures, as the report and the workbench show it.
struct MeasureRow {
    std::string_view name; // "d′", "c", "β", "ln β", "A′", "B″", "sensitivity", ...
    std::optional<double> value;
    std::optional<Interval> interval;
    std::optional<double> standardError;
    const MeasureEntry* measure = nullptr; // what the catalogue knows of it
};

// Every measure of the catalogue with its values in this result.
std::vector<MeasureRow> measureRows(const AnalysisResult& result);

} // namespace varnelle::analysis
