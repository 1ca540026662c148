#include "analysis/roc/score_exports.h"

#include "analysis/files/header_binding.h"
#include "analysis/files/json_writer.h"
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/numbers/report_text.h"

#include <algorithm>
#include <utility>

namespace varnelle::analysis {

namespace {

const char* directionText(ScoreDirection direction)
{
    return direction == ScoreDirection::HigherIsPositive ? "higher scores mean the condition"
                                                         : "lower scores mean the condition";
}

const char* directionSign(ScoreDirection direction)
{
    return direction == ScoreDirection::HigherIsPositive ? "≥" : "≤";
}

} // namespace

std::string scoreJson(const ScoreAnalysis& analysis)
{
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    json.key("n_positive");
    json.integer(static_cast<long long>(analysis.positives));
    json.key("n_negative");
    json.integer(static_cast<long long>(analysis.negatives));
    json.key("scores");
    json.beginArray();
    for (const ScoreColumnResult& column : analysis.columns) {
        json.beginObject();
        json.key("column");
        json.string(column.column);
        json.key("direction");
        json.string(directionName(column.direction));
        json.key("auc");
        json.number(column.auc.auc);
        json.key("auc_se");
        json.number(column.auc.se);
        json.key("auc_ci");
        json.interval(column.auc.ci);
        json.key("youden");
        if (const auto& youden = column.youden) {
            json.beginObject();
            for (const auto& [key, value] :
                {std::pair{"threshold", youden->cutoff.threshold}, {"sensitivity", youden->sensitivity},
                    {"specificity", youden->specificity}, {"youden_j", youden->youdenJ}}) {
                json.key(key);
                json.number(value);
            }
            json.endObject();
        } else {
            json.null();
        }
        json.endObject();
    }
    json.endArray();
    if (const auto& comparison = analysis.comparison) {
        json.key("comparison");
        json.beginObject();
        json.key("auc_difference");
        json.number(comparison->difference);
        json.key("se");
        json.number(comparison->se);
        json.key("ci");
        json.interval(comparison->ci);
        json.key("z");
        json.number(comparison->z);
        json.key("p");
        json.number(comparison->p);
        json.endObject();
    }
    json.key("notes");
    json.strings(analysis.notes);
    json.endObject();
    out += '\n';
    return out;
}

std::string scoreReport(const ScoreAnalysis& analysis, ReportDigits digits)
{
    const std::string percent = percentText(analysis.confidence) + "%";
    const auto& columns = analysis.columns;
    const bool oneDirection = std::all_of(columns.begin(), columns.end(),
        [&](const ScoreColumnResult& column) { return column.direction == columns.front().direction; });
    std::string direction;
    if (oneDirection && !columns.empty())
        direction = directionText(columns.front().direction);
    for (std::size_t i = 0; !oneDirection && i < columns.size(); ++i)
        direction += (i == 0 ? "" : "; ") + columns[i].column + ": " + directionText(columns[i].direction);
    std::string text = alignedTable({
        {"Cases",
            groupedNumber(analysis.positives + analysis.negatives) + ": " + groupedNumber(analysis.positives) +
                " with the condition and " + groupedNumber(analysis.negatives) + " without, as " +
                quotedForMessage(analysis.truthColumn) + " says"},
        {"Direction", direction},
        {"Confidence", percent},
    });

    std::vector<std::vector<std::string>> areas{{"Score", "AUC", percent + " interval", "standard error"}};
    for (const ScoreColumnResult& column : analysis.columns)
        areas.push_back({column.column, rounded(column.auc.auc, digits), intervalText(column.auc.ci, digits),
            roundedOrAbsent(column.auc.se, digits)});
    text += '\n';
    text += alignedTable(areas);

    // With one direction the heading says which way a threshold cuts; with two, each row does.
    const std::string at = oneDirection && !columns.empty()
        ? std::string("Best cut-off (score ") + directionSign(columns.front().direction) + ")"
        : std::string("Best cut-off");
    std::vector<std::vector<std::string>> cutoffs{{at, "threshold", "sensitivity", "specificity", "Youden's J"}};
    for (const ScoreColumnResult& column : columns) {
        const std::string name =
            oneDirection ? column.column : column.column + " (score " + directionSign(column.direction) + ")";
        if (const auto& youden = column.youden)
            cutoffs.push_back({name, shortestText(youden->cutoff.threshold), rounded(youden->sensitivity, digits),
                rounded(youden->specificity, digits), rounded(youden->youdenJ, digits)});
        else
            cutoffs.push_back({name, absentMark, absentMark, absentMark, absentMark});
    }
    // A table of nothing but absent marks says less than its notes.
    if (std::any_of(columns.begin(), columns.end(), [](const ScoreColumnResult& c) { return c.youden.has_value(); })) {
        text += '\n';
        text += alignedTable(cutoffs);
    }

    if (const auto& comparison = analysis.comparison) {
        const std::string name = analysis.columns[0].column + " − " + analysis.columns[1].column;
        text += '\n';
        text += alignedTable(
            {{"Paired comparison (DeLong)", "difference", percent + " interval", "standard error", "z", "p"},
                {name, rounded(comparison->difference, digits), intervalText(comparison->ci, digits),
                    roundedOrAbsent(comparison->se, digits), roundedOrAbsent(comparison->z, digits),
                    pValueOrAbsent(comparison->p, digits)}});
    }

    return text + notesText(analysis.notes);
}

} // namespace varnelle::analysis
