#include "analysis/roc/paired_comparison.h"

#include "analysis/numbers/normal_distribution.h"
#include "analysis/roc/delong_accumulator.h"
#include "analysis/roc/empirical_auc.h"
#include "analysis/roc/tie_groups.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace varnelle::analysis {

namespace {

constexpr std::uint32_t conditionBit = 1U << 31U;

// Each case's placement as a whole number: twice the count of the other
// class it outranks, ties counting one, with its class in the top bit.
// Cases number fewer than 2^30, so the count fits below that bit.
template <typename Visit>
void forEachPlacement(const RankedScores& scores, Visit&& visit)
{
    TieGroupWalker walker(scores);
    TieGroup group;
    const std::uint64_t negatives = scores.negatives();
    while (walker.next(group)) {
        const auto positivePlacement =
            static_cast<std::uint32_t>(2 * (negatives - group.negativesAbove - group.negatives) + group.negatives);
        const auto negativePlacement = static_cast<std::uint32_t>(2 * group.positivesAbove + group.positives);
        for (const RankedCase& ranked : group.cases)
            visit(ranked.caseNumber(), ranked.hasCondition() ? (positivePlacement | conditionBit) : negativePlacement);
    }
}

std::string countsOf(const RankedScores& scores)
{
    return std::to_string(scores.positives()) + " with the condition and " + std::to_string(scores.negatives()) +
        " without";
}

} // namespace

std::variant<PairedComparison, RocProblem> comparePaired(const RankedScores& first, const RankedScores& second,
    double confidence, std::string_view firstName, std::string_view secondName)
{
    if (auto problem = checkConfidence(confidence))
        return *problem;
    if (first.positives() != second.positives() || first.negatives() != second.negatives())
        return RocProblem{"The two scores must be measured on the same cases, but the first has " + countsOf(first) +
            " and the second " + countsOf(second) + "."};

    PairedComparison comparison;
    comparison.first = std::get<AucEstimate>(empiricalAuc(first, confidence, firstName));
    comparison.second = std::get<AucEstimate>(empiricalAuc(second, confidence, secondName));
    comparison.difference = comparison.first.auc - comparison.second.auc;

    std::vector<std::uint32_t> placements(first.cases());
    forEachPlacement(
        first, [&](std::uint32_t caseNumber, std::uint32_t placement) { placements[caseNumber] = placement; });

    // The placements' differences have the areas' difference for their mean,
    // so their squared deviations are summed about it directly.
    const auto positives = static_cast<double>(first.positives());
    const auto negatives = static_cast<double>(first.negatives());
    const double difference = comparison.difference;
    double positiveSquares = 0;
    double negativeSquares = 0;
    std::optional<std::uint32_t> mismatch;
    forEachPlacement(second, [&](std::uint32_t caseNumber, std::uint32_t placement) {
        const std::uint32_t other = placements[caseNumber];
        if ((other & conditionBit) != (placement & conditionBit)) {
            if (!mismatch || caseNumber < *mismatch)
                mismatch = caseNumber;
            return;
        }
        const auto twiceCount = static_cast<double>(
            static_cast<std::int64_t>(other & ~conditionBit) - static_cast<std::int64_t>(placement & ~conditionBit));
        if ((placement & conditionBit) != 0) {
            const double deviation = twiceCount / (2 * negatives) - difference;
            positiveSquares += deviation * deviation;
        } else {
            const double deviation = twiceCount / (2 * positives) - difference;
            negativeSquares += deviation * deviation;
        }
    });
    if (mismatch)
        return RocProblem{"Case " + std::to_string(*mismatch + std::uint64_t{1}) +
            " has the condition under one score and not under the other; the two scores must be measured on the "
            "same cases, given in the same order."};

    if (positives < 2 || negatives < 2) {
        comparison.notes.emplace_back("With a single case of one class the difference of the areas has no DeLong "
                                      "standard error, so there is no interval or test; they need at least two "
                                      "cases with the condition and two without.");
        return comparison;
    }
    const double variance =
        positiveSquares / ((positives - 1) * positives) + negativeSquares / ((negatives - 1) * negatives);
    const double se = std::sqrt(variance);
    comparison.se = se;
    const double spread = twoSidedZ(confidence) * se;
    comparison.ci = Interval{std::max(-1.0, difference - spread), std::min(1.0, difference + spread)};
    if (se == 0) {
        comparison.notes.emplace_back("The difference of the areas has a DeLong standard error of 0, as when the "
                                      "two scores order the cases alike, so there is no test.");
        return comparison;
    }
    comparison.z = difference / se;
    comparison.p = 2 * normalUpperTail(std::abs(difference / se));
    return comparison;
}

} // namespace varnelle::analysis
