#include "analysis/two_by_two/screening_measures.h"

#include "analysis/numbers/interval.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace varnelle::analysis {

namespace {

Cells withHalfAdded(const Cells& cells)
{
    return {cells.hits + 0.5, cells.misses + 0.5, cells.falseAlarms + 0.5, cells.correctRejections + 0.5};
}

double logistic(double t)
{
    return 1 / (1 + std::exp(-t));
}

Interval logitInterval(double logit, double variance, double z)
{
    const double spread = z * std::sqrt(variance);
    return {logistic(logit - spread), logistic(logit + spread)};
}

Interval logInterval(double logRatio, double variance, double z)
{
    const double spread = z * std::sqrt(variance);
    return {std::exp(logRatio - spread), std::exp(logRatio + spread)};
}

// A ratio of two parts of the table. The interval is found on the table as it
// is where neither part is 0, else with 0.5 added to every cell; an estimate
// of 0 closes it at 0 and an infinite one leaves it open above. 0/0 has none.
template <class LogInterval>
std::optional<AdjustedInterval> ratioInterval(
    const Cells& cells, bool numeratorZero, bool denominatorZero, const LogInterval& logInterval)
{
    if (numeratorZero && denominatorZero)
        return std::nullopt;
    const bool halfAdded = numeratorZero || denominatorZero;
    Interval interval = logInterval(halfAdded ? withHalfAdded(cells) : cells);
    if (numeratorZero)
        interval.low = 0;
    if (denominatorZero)
        interval.high = infinity;
    if (!std::isfinite(interval.low) || std::isnan(interval.high))
        return std::nullopt;
    return AdjustedInterval{interval, halfAdded};
}

// ln(a/n1) - ln(b/n0) +- z sqrt(1/a - 1/n1 + 1/b - 1/n0), each pair of terms
// written as (n - x) / (x n) so that nothing cancels (Simel, Samsa and Matchar 1991).
Interval likelihoodRatioLogInterval(double a, double n1, double b, double n0, double z)
{
    const double logRatio = std::log(a / n1) - std::log(b / n0);
    return logInterval(logRatio, (n1 - a) / (a * n1) + (n0 - b) / (b * n0), z);
}

Ratio ratio(double numerator, double denominator)
{
    if (denominator == 0)
        return numerator == 0 ? Ratio{} : Ratio{infinity, true};
    return Ratio{numerator / denominator, false};
}

} // namespace

Interval holding(Interval interval, double estimate)
{
    interval.low = std::min(interval.low, estimate);
    interval.high = std::max(interval.high, estimate);
    return interval;
}

Ratio positiveLikelihoodRatio(const Proportions& p)
{
    return ratio(p.sensitivity, p.falseAlarmRate);
}

Ratio negativeLikelihoodRatio(const Proportions& p)
{
    return ratio(p.missRate, p.specificity);
}

Ratio diagnosticOddsRatio(const Proportions& p)
{
    return ratio(p.sensitivity * p.specificity, p.missRate * p.falseAlarmRate);
}

std::optional<AdjustedInterval> positiveLikelihoodRatioInterval(const Cells& cells, double z)
{
    return ratioInterval(cells, cells.hits == 0, cells.falseAlarms == 0, [z](const Cells& c) {
        return likelihoodRatioLogInterval(
            c.hits, c.hits + c.misses, c.falseAlarms, c.falseAlarms + c.correctRejections, z);
    });
}

std::optional<AdjustedInterval> negativeLikelihoodRatioInterval(const Cells& cells, double z)
{
    return ratioInterval(cells, cells.misses == 0, cells.correctRejections == 0, [z](const Cells& c) {
        return likelihoodRatioLogInterval(
            c.misses, c.hits + c.misses, c.correctRejections, c.falseAlarms + c.correctRejections, z);
    });
}

std::optional<AdjustedInterval> diagnosticOddsRatioInterval(const Cells& cells, double z)
{
    const bool numeratorZero = cells.hits == 0 || cells.correctRejections == 0;
    const bool denominatorZero = cells.misses == 0 || cells.falseAlarms == 0;
    // Woolf (1955): ln DOR +- z sqrt(1/a + 1/b + 1/c + 1/d).
    return ratioInterval(cells, numeratorZero, denominatorZero, [z](const Cells& c) {
        const double logRatio =
            std::log(c.hits) + std::log(c.correctRejections) - std::log(c.misses) - std::log(c.falseAlarms);
        return logInterval(logRatio, 1 / c.hits + 1 / c.misses + 1 / c.falseAlarms + 1 / c.correctRejections, z);
    });
}

Interval youdenInterval(const Cells& cells, double z)
{
    const double signalTrials = cells.hits + cells.misses;
    const double noiseTrials = cells.falseAlarms + cells.correctRejections;
    const double sensitivity = cells.hits / signalTrials;
    const double missRate = cells.misses / signalTrials;
    const double falseAlarmRate = cells.falseAlarms / noiseTrials;
    const double specificity = cells.correctRejections / noiseTrials;
    const double j = sensitivity - falseAlarmRate;
    const double spread =
        z * std::sqrt(sensitivity * missRate / signalTrials + falseAlarmRate * specificity / noiseTrials);
    return {std::max(-1.0, j - spread), std::min(1.0, j + spread)};
}

std::optional<double> positivePredictiveValue(const Proportions& p, double baseRate)
{
    const double truePositives = p.sensitivity * baseRate;
    const double positives = truePositives + p.falseAlarmRate * (1 - baseRate);
    if (positives == 0)
        return std::nullopt;
    return truePositives / positives;
}

std::optional<double> negativePredictiveValue(const Proportions& p, double baseRate)
{
    const double trueNegatives = p.specificity * (1 - baseRate);
    const double negatives = trueNegatives + p.missRate * baseRate;
    if (negatives == 0)
        return std::nullopt;
    return trueNegatives / negatives;
}

namespace {

// A predictive value's interval closed at the boundary its estimate sits on.
Interval closedAtBoundary(Interval interval, const std::optional<double>& estimate)
{
    if (!estimate)
        return interval;
    if (*estimate == 1)
        interval.high = 1;
    if (*estimate == 0)
        interval.low = 0;
    return holding(interval, *estimate);
}

} // namespace

PredictiveIntervals predictiveValueIntervals(const Cells& cells, const Proportions& p, double baseRate, double z)
{
    const bool halfAdded =
        cells.hits == 0 || cells.misses == 0 || cells.falseAlarms == 0 || cells.correctRejections == 0;
    const Cells used = halfAdded ? withHalfAdded(cells) : cells;
    const double signalTrials = used.hits + used.misses;
    const double noiseTrials = used.falseAlarms + used.correctRejections;

    // logit(PPV) = ln(sensitivity BR) - ln((1 - specificity)(1 - BR)); the
    // variance terms (1 - sensitivity)/(sensitivity Ns) and
    // specificity/((1 - specificity) Nn) in counts are
    // misses/(hits Ns) and correct rejections/(false alarms Nn).
    const double logBase = std::log(baseRate);
    const double logNonBase = std::log1p(-baseRate);
    const double logSensitivity = std::log(used.hits / signalTrials);
    const double logMissRate = std::log(used.misses / signalTrials);
    const double logFalseAlarmRate = std::log(used.falseAlarms / noiseTrials);
    const double logSpecificity = std::log(used.correctRejections / noiseTrials);

    const double ppvLogit = logSensitivity + logBase - (logFalseAlarmRate + logNonBase);
    const double ppvVariance =
        used.misses / (used.hits * signalTrials) + used.correctRejections / (used.falseAlarms * noiseTrials);
    const double npvLogit = logSpecificity + logNonBase - (logMissRate + logBase);
    const double npvVariance =
        used.hits / (used.misses * signalTrials) + used.falseAlarms / (used.correctRejections * noiseTrials);
    return {closedAtBoundary(logitInterval(ppvLogit, ppvVariance, z), positivePredictiveValue(p, baseRate)),
        closedAtBoundary(logitInterval(npvLogit, npvVariance, z), negativePredictiveValue(p, baseRate)), halfAdded};
}

NaturalFrequencies naturalFrequencies(const Proportions& p, double baseRate)
{
    constexpr double people = 1000;
    const std::array<double, 4> expected{people * baseRate * p.sensitivity, people * (1 - baseRate) * p.falseAlarmRate,
        people * baseRate * p.missRate, people * (1 - baseRate) * p.specificity};

    std::array<long, 4> whole{};
    for (std::size_t i = 0; i < whole.size(); ++i)
        whole[i] = static_cast<long>(std::floor(expected[i]));
    long missing = static_cast<long>(people) - std::accumulate(whole.begin(), whole.end(), 0L);

    const auto remainder = [&](std::size_t i) { return expected[i] - static_cast<double>(whole[i]); };
    // The people left over go one each to the largest remainders; on a tie,
    // to the cell named first.
    std::array<std::size_t, 4> order{0, 1, 2, 3};
    std::stable_sort(
        order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return remainder(a) > remainder(b); });
    for (std::size_t i = 0; missing > 0 && i < order.size(); ++i, --missing)
        ++whole[order[i]];
    return {whole[0], whole[1], whole[2], whole[3]};
}

} // namespace varnelle::analysis
