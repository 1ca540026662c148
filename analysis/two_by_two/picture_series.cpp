#include "analysis/two_by_two/picture_series.h"

#include "analysis/numbers/normal_distribution.h"
#include "analysis/two_by_two/analyse.h"

#include <algorithm>
#include <cmath>

namespace varnelle::analysis {

namespace {

constexpr double logarithmicBelow = 0.1; // base rates below this are clinical ones, told apart on a log axis

// The density of a unit normal centred at `mean`, from `from` to `to`.
PointSeries density(double mean, double from, double to, int samples)
{
    PointSeries points;
    points.reserve(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const double x = from + (to - from) * i / (samples - 1);
        points.push_back({x, normalDensity(x - mean)});
    }
    return points;
}

// Points (F, H) with z(H) = shift + slope·z(F), from one corner of ROC space to the other.
PointSeries zLine(double shift, double slope, int samples)
{
    PointSeries points;
    points.reserve(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const double z = -6 + 12.0 * i / (samples - 1);
        points.push_back({normalCdf(z), normalCdf(shift + slope * z)});
    }
    return points;
}

} // namespace

std::optional<DistributionSeries> distributionSeries(const AnalysisResult& result, int samples)
{
    if (!result.dPrime || !result.c)
        return std::nullopt;
    samples = std::max(samples, 2);
    const double dPrime = *result.dPrime;
    DistributionSeries series;
    series.criterion = *result.c + dPrime / 2; // = −z(F)
    series.from = std::min(0.0, dPrime) - 4;
    series.to = std::max(0.0, dPrime) + 4;
    series.noise = density(0, series.from, series.to, samples);
    series.signal = density(dPrime, series.from, series.to, samples);
    const double shadeFrom = std::clamp(series.criterion, series.from, series.to);
    series.hits = density(dPrime, shadeFrom, series.to, samples);
    series.falseAlarms = density(0, shadeFrom, series.to, samples);
    return series;
}

RocSpaceSeries rocSpaceSeries(const AnalysisResult& result, int samples)
{
    samples = std::max(samples, 2);
    RocSpaceSeries series;
    series.observed = {result.rawFalseAlarmRate, result.rawHitRate};
    if (result.hitRate != result.rawHitRate || result.falseAlarmRate != result.rawFalseAlarmRate)
        series.corrected = PicturePoint{result.falseAlarmRate, result.hitRate};
    series.chance = {{0, 0}, {1, 1}};
    if (!result.dPrime || !result.c)
        return series;
    series.sameDPrime = zLine(*result.dPrime, 1, samples);
    if (result.dPrimeCi) {
        series.intervalLow = zLine(result.dPrimeCi->low, 1, samples);
        series.intervalHigh = zLine(result.dPrimeCi->high, 1, samples);
    }
    series.sameC = zLine(-2 * *result.c, -1, samples); // z(H) + z(F) = −2c
    return series;
}

bool clinicalBaseRate(const std::optional<double>& baseRate)
{
    return baseRate && *baseRate > 0 && *baseRate < logarithmicBelow;
}

PredictiveValueSeries predictiveValueSeries(const AnalysisResult& result, BaseRateScale scale, int steps)
{
    steps = std::max(steps, 1);
    const std::optional<double> chosen = result.input.baseRate;
    PredictiveValueSeries series;
    series.logarithmic =
        scale == BaseRateScale::Logarithmic || (scale == BaseRateScale::Automatic && clinicalBaseRate(chosen));
    // A logarithmic axis starts at the power of ten at or below a tenth of
    // the chosen base rate, and at 0.001 or lower.
    if (series.logarithmic) {
        series.lowest = 0.001;
        if (chosen && *chosen > 0) {
            const double tenth = std::max(*chosen / 10, 1e-300); // never 0, which has no logarithm
            series.lowest = std::min(series.lowest, std::pow(10, std::floor(std::log10(tenth))));
        }
    }
    // Each base rate analysed as the table's own, so the curves and the
    // table can never disagree. Bands only where the table has intervals.
    const bool bands = result.sensitivityCi.has_value();
    CaseInput input = result.input;
    for (int i = 0; i <= steps; ++i) {
        const double baseRate = series.logarithmic ? std::pow(10, std::log10(series.lowest) * (steps - i) / steps)
                                                   : static_cast<double>(i) / steps;
        input.baseRate = baseRate;
        const auto outcome = analyse(input, result.options, SettingNotes::Left);
        const auto* at = std::get_if<AnalysisResult>(&outcome);
        if (!at)
            continue;
        if (at->ppv)
            series.ppv.push_back({baseRate, *at->ppv});
        if (at->npv)
            series.npv.push_back({baseRate, *at->npv});
        if (bands && at->ppvCi) {
            series.ppvLow.push_back({baseRate, at->ppvCi->low});
            series.ppvHigh.push_back({baseRate, at->ppvCi->high});
        }
        if (bands && at->npvCi) {
            series.npvLow.push_back({baseRate, at->npvCi->low});
            series.npvHigh.push_back({baseRate, at->npvCi->high});
        }
    }
    if (chosen && (!series.logarithmic || *chosen > 0))
        series.chosen = chosen;
    return series;
}

PicturePoint iconPlace(int person)
{
    constexpr int side = PeopleIcons::blockSide;
    const int block = person / (side * side);
    const int within = person % (side * side);
    const int column = (block % PeopleIcons::blocksAcross) * (side + 1) + within % side;
    const int row = (block / PeopleIcons::blocksAcross) * (side + 1) + within / side;
    return {static_cast<double>(column), static_cast<double>(row)};
}

std::optional<PeopleIcons> peopleIcons(const AnalysisResult& result)
{
    if (!result.per1000)
        return std::nullopt;
    PeopleIcons icons;
    icons.people = *result.per1000;
    const long counts[] = {icons.people.truePositives, icons.people.falsePositives, icons.people.falseNegatives,
        icons.people.trueNegatives};
    int person = 0;
    for (std::size_t group = 0; group < icons.groups.size(); ++group) {
        icons.groups[group].reserve(static_cast<std::size_t>(std::max(0L, counts[group])));
        for (long i = 0; i < counts[group]; ++i, ++person)
            icons.groups[group].push_back(iconPlace(person));
    }
    return icons;
}

} // namespace varnelle::analysis
