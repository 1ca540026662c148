// The readable report of varnelle-cli and the workbench's text export.
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/report_text.h"
#include "analysis/two_by_two/analysis_result.h"
#include "analysis/two_by_two/measure_catalogue.h"
#include "analysis/two_by_two/result_exports.h"
#include "analysis/two_by_two/result_fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace varnelle::analysis {

namespace {

std::string peopleText(long count, const char* singular, const char* plural)
{
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

std::string inputText(const CaseInput& input)
{
    if (const auto* counts = std::get_if<Counts>(&input.observations))
        return counted(counts->hits, "hit", "hits") + ", " + counted(counts->misses, "miss", "misses") + ", " +
            counted(counts->falseAlarms, "false alarm", "false alarms") + ", " +
            counted(counts->correctRejections, "correct rejection", "correct rejections");
    const auto& rates = std::get<Rates>(input.observations);
    std::string text =
        "hit rate " + shortestText(rates.hitRate) + ", false alarm rate " + shortestText(rates.falseAlarmRate);
    if (rates.signalTrials && rates.noiseTrials)
        text += ", " + counted(*rates.signalTrials, "signal trial", "signal trials") + ", " +
            counted(*rates.noiseTrials, "noise trial", "noise trials");
    return text;
}

} // namespace

std::string textReport(const AnalysisResult& r, ReportDigits digits)
{
    const std::string method(proportionIntervalName(r.options.interval));
    std::string text = alignedTable({
        {"Input", inputText(r.input)},
        {"Base rate", r.input.baseRate ? shortestText(*r.input.baseRate) : "none"},
        {"Correction", correctionName(r.options.correction)},
        {"Confidence",
            percentText(r.options.confidence) + "%; sensitivity, specificity and accuracy intervals by " + method},
    });

    text += "\n";
    text += alignedTable({
        {"Rates", "raw", "used"},
        {"hit rate", rounded(r.rawHitRate, digits), rounded(r.hitRate, digits)},
        {"false alarm rate", rounded(r.rawFalseAlarmRate, digits), rounded(r.falseAlarmRate, digits)},
    });

    std::vector<std::vector<std::string>> measures{
        {"Measure", "value", percentText(r.options.confidence) + "% interval", "standard error"}};
    for (const MeasureRow& row : measureRows(r)) {
        std::vector<std::string> cells{
            std::string(row.name), roundedOrAbsent(row.value, digits), intervalText(row.interval, digits)};
        if (row.standardError)
            cells.push_back(rounded(*row.standardError, digits));
        measures.push_back(cells);
    }
    text += "\n";
    text += alignedTable(measures);

    if (const auto& people = r.per1000)
        text += "\nOf 1,000 people: " + peopleText(people->truePositives, "true positive", "true positives") + ", " +
            peopleText(people->falsePositives, "false positive", "false positives") + ", " +
            peopleText(people->falseNegatives, "false negative", "false negatives") + ", " +
            peopleText(people->trueNegatives, "true negative", "true negatives") + ".\n";

    return text + notesText(r.notes);
}

} // namespace varnelle::analysis
