#include "analysis/roc/score_analysis.h"

#include "analysis/roc/empirical_auc.h"

namespace varnelle::analysis {

namespace {

ScoreDirection reversed(ScoreDirection direction)
{
    return direction == ScoreDirection::HigherIsPositive ? ScoreDirection::LowerIsPositive
                                                         : ScoreDirection::HigherIsPositive;
}

// Two areas across 0.5: the score below it turned round, and the option
// that would give both their directions then.
std::string oppositeSidesNote(const ScoreColumnResult& first, const ScoreColumnResult& second)
{
    const bool firstBelow = first.auc.auc < 0.5;
    const ScoreColumnResult& below = firstBelow ? first : second;
    const ScoreDirection turned = reversed(below.direction);
    const ScoreDirection firstThen = firstBelow ? turned : first.direction;
    const ScoreDirection secondThen = firstBelow ? second.direction : turned;
    std::string option;
    if (firstThen == ScoreDirection::HigherIsPositive && secondThen == ScoreDirection::HigherIsPositive)
        option = "without --lower-is-positive";
    else if (firstThen == ScoreDirection::LowerIsPositive && secondThen == ScoreDirection::LowerIsPositive)
        option = "with --lower-is-positive";
    else
        option =
            "with --lower-is-positive " + (firstThen == ScoreDirection::LowerIsPositive ? first.column : second.column);
    return "The areas of " + first.column + " and " + second.column +
        " lie on opposite sides of 0.5, so the comparison sets a score ranked the way its direction says against "
        "one ranked the other way. If " +
        (turned == ScoreDirection::LowerIsPositive ? "lower" : "higher") + " scores of " + below.column +
        " mean the condition, compare them again " + option + ", each score in its own direction.";
}

} // namespace

std::variant<ScoreAnalysis, RocProblem> analyseScores(const ScoreFile& file, double confidence)
{
    if (auto problem = checkConfidence(confidence))
        return *problem;
    if (file.scores.empty())
        return RocProblem{"There is no score column to analyse."};
    ScoreAnalysis analysis;
    analysis.truthColumn = file.truthColumn;
    analysis.positives = file.scores[0].positives();
    analysis.negatives = file.scores[0].negatives();
    analysis.confidence = confidence;
    analysis.notes = file.notes;

    const auto nameOf = [&file](std::size_t i) {
        return i < file.scoreColumns.size() ? file.scoreColumns[i] : "score " + std::to_string(i + 1);
    };
    std::vector<AucEstimate> areas;
    if (file.scores.size() == 2) {
        auto compared = comparePaired(file.scores[0], file.scores[1], confidence, nameOf(0), nameOf(1));
        if (auto* problem = std::get_if<RocProblem>(&compared))
            return *problem;
        auto& comparison = std::get<PairedComparison>(compared);
        areas.push_back(std::move(comparison.first));
        areas.push_back(std::move(comparison.second));
        comparison.first = {};
        comparison.second = {};
        analysis.comparison = std::move(comparison);
    } else {
        for (const RankedScores& scores : file.scores) {
            auto area = empiricalAuc(scores, confidence);
            if (auto* problem = std::get_if<RocProblem>(&area))
                return *problem;
            areas.push_back(std::move(std::get<AucEstimate>(area)));
        }
    }

    for (std::size_t i = 0; i < file.scores.size(); ++i) {
        ScoreColumnResult column;
        column.column = nameOf(i);
        column.direction = file.scores[i].direction();
        column.auc = std::move(areas[i]);
        if (column.auc.auc > 0.5)
            column.youden = largestYouden(file.scores[i]);
        else if (column.auc.auc == 0.5)
            column.auc.notes.emplace_back(
                "No best cut-off is given, as the area is 0.5: the score ranks the cases no better than chance, so "
                "its threshold of largest Youden's J would mislead.");
        else
            column.auc.notes.emplace_back(
                "No best cut-off is given, as the area is below 0.5: in the direction set, the score ranks the "
                "cases worse than chance. With the direction set the other way its area is above 0.5, and its best "
                "cut-off is found.");
        for (const std::string& note : column.auc.notes)
            analysis.notes.push_back(column.column + ": " + note);
        column.auc.notes.clear();
        analysis.columns.push_back(std::move(column));
    }
    if (analysis.comparison) {
        const ScoreColumnResult& first = analysis.columns[0];
        const ScoreColumnResult& second = analysis.columns[1];
        // A difference of areas across 0.5 sets a score the right way round
        // against one the wrong way round: its test answers no useful question.
        if ((first.auc.auc - 0.5) * (second.auc.auc - 0.5) < 0)
            analysis.comparison->notes.insert(analysis.comparison->notes.begin(), oppositeSidesNote(first, second));
        analysis.notes.insert(
            analysis.notes.end(), analysis.comparison->notes.begin(), analysis.comparison->notes.end());
    }
    return analysis;
}

} // namespace varnelle::analysis
