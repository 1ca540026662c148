#include "analysis/roc/empirical_auc.h"

#include "analysis/numbers/normal_distribution.h"
#include "analysis/numbers/number_format.h"
#include "analysis/roc/tie_groups.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace varnelle::analysis {

std::string reversalAdvice(ScoreDirection direction, std::string_view column)
{
    const std::string name(column);
    if (direction == ScoreDirection::HigherIsPositive)
        return name.empty() ? "if lower scores mean the condition, give --lower-is-positive"
                            : "if lower scores of " + name + " mean the condition, give --lower-is-positive " + name;
    return name.empty()
        ? "if higher scores mean the condition, leave out --lower-is-positive"
        : "if higher scores of " + name + " mean the condition, leave " + name + " out of --lower-is-positive";
}

namespace {

struct Wording {
    const char* positive; // one of the class with the condition
    const char* negative;
    const char* positives;
    const char* negatives;
    const char* outranks; // "scores above", "is rated above"
    const char* ranksBelow; // how the classes lie when the area is below 0.5
    std::string reverse; // what to do when the scale runs the other way
    const char* more; // what more data would be
};

Wording wordingFor(AucSubject subject, ScoreDirection direction, std::string_view column)
{
    // Under lower-is-positive a case ranked above another scores below it.
    const bool higher = direction == ScoreDirection::HigherIsPositive;
    if (subject == AucSubject::Scores)
        return {"case with the condition", "case without the condition", "cases with the condition",
            "cases without the condition", higher ? "scores above" : "scores below",
            higher ? "tend to score below" : "tend to score above", reversalAdvice(direction, column), "more cases"};
    return {"signal trial", "noise trial", "signal trials", "noise trials", "is rated above", "tend to rank below",
        R"(if the categories run from the most "yes" to the most "no", give them in the opposite order)",
        "more trials"};
}

} // namespace

std::optional<RocProblem> checkConfidence(double confidence)
{
    if (confidence > 0 && confidence < 1)
        return std::nullopt;
    return RocProblem{
        "The confidence level " + shortestText(confidence) + " is not between 0 and 1; use a level such as 0.95."};
}

AucEstimate aucEstimate(const DeLongAccumulator& accumulator, double positives, double negatives, double z,
    AucSubject subject, ScoreDirection direction, std::string_view column)
{
    const Wording words = wordingFor(subject, direction, column);
    AucEstimate estimate;
    estimate.positives = positives;
    estimate.negatives = negatives;
    estimate.auc = accumulator.auc();
    const std::optional<double> variance = accumulator.variance();
    if (variance) {
        estimate.se = std::sqrt(std::max(0.0, *variance));
        const double spread = z * *estimate.se;
        estimate.ci = Interval{std::max(0.0, estimate.auc - spread), std::min(1.0, estimate.auc + spread)};
    } else {
        estimate.notes.push_back(std::string("There is only one ") + (positives < 2 ? words.positive : words.negative) +
            ", so the DeLong standard error and interval cannot be estimated; they need at least two " +
            words.positives + " and two " + words.negatives + ".");
    }

    const double auc = estimate.auc;
    const bool noSpread = estimate.se && *estimate.se == 0;
    if (auc == 1) {
        std::string note = std::string("Every ") + words.positive + " " + words.outranks + " every one of the " +
            words.negatives + ", so the area is 1";
        if (noSpread)
            note += std::string(" and its DeLong standard error 0: the interval shrinks to a point and understates "
                                "the uncertainty; ") +
                words.more + " would show how well the separation holds.";
        else
            note += ".";
        estimate.notes.push_back(std::move(note));
    } else if (auc == 0) {
        estimate.notes.push_back(std::string("Every one of the ") + words.negatives + " " + words.outranks + " every " +
            words.positive + ", so the area is 0; " + words.reverse + ".");
    } else if (noSpread && auc == 0.5) {
        estimate.notes.push_back(std::string("Every case ties with every case of the other class, so the area is "
                                             "0.5 with a DeLong standard error of 0: the ") +
            (subject == AucSubject::Scores ? "score does" : "ratings do") + " not tell the classes apart.");
    } else if (noSpread) {
        estimate.notes.emplace_back("The DeLong standard error is 0, so the interval is a single point.");
    }
    if (auc > 0 && auc < 0.5)
        estimate.notes.push_back(std::string("The area is below 0.5: ") + words.positives + " " + words.ranksBelow +
            " the " + words.negatives + "; " + words.reverse + ".");
    return estimate;
}

std::variant<AucEstimate, RocProblem> empiricalAuc(
    const RankedScores& scores, double confidence, std::string_view column)
{
    if (auto problem = checkConfidence(confidence))
        return *problem;
    const auto positives = static_cast<double>(scores.positives());
    const auto negatives = static_cast<double>(scores.negatives());
    DeLongAccumulator accumulator(positives, negatives);
    TieGroupWalker walker(scores);
    TieGroup group;
    while (walker.next(group))
        accumulator.addGroup(static_cast<double>(group.positives), static_cast<double>(group.negatives));
    return aucEstimate(
        accumulator, positives, negatives, twoSidedZ(confidence), AucSubject::Scores, scores.direction(), column);
}

} // namespace varnelle::analysis
