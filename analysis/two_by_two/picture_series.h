#pragma once

#include "analysis/two_by_two/analysis_result.h"

#include <array>
#include <optional>
#include <vector>

namespace varnelle::analysis {

// The point series the pictures of one 2×2 result are drawn from, so that
// every window and page that draws them draws the same curves as the
// table's numbers, found by the same library.

struct PicturePoint {
    double x = 0;
    double y = 0;
};
using PointSeries = std::vector<PicturePoint>;

// Two unit normal densities, noise at 0 and signal at d′, from 4 below the
// lower mean to 4 above the higher; the criterion at −z(F) and the parts of
// each density beyond it (the hits and the false alarms).
struct DistributionSeries {
    double from = 0;
    double to = 0;
    double criterion = 0;
    PointSeries noise;
    PointSeries signal;
    PointSeries hits; // the signal density from the criterion on
    PointSeries falseAlarms; // the noise density from the criterion on
};

// None without a finite d′ and c.
std::optional<DistributionSeries> distributionSeries(const AnalysisResult& result, int samples = 121);

// ROC space: the observed point, the corrected one where the correction
// moved it, and the curves of equal d′ (with the ends of its interval) and
// of equal c through it; no curves without a finite d′.
struct RocSpaceSeries {
    PicturePoint observed; // (F, H) as counted
    std::optional<PicturePoint> corrected;
    PointSeries chance;
    PointSeries sameDPrime;
    PointSeries intervalLow; // empty without an interval of d′
    PointSeries intervalHigh;
    PointSeries sameC;
};

RocSpaceSeries rocSpaceSeries(const AnalysisResult& result, int samples = 121);

// PPV and NPV at every base rate, each found by analyse() itself, with their
// interval bands where the result has intervals.
enum class BaseRateScale {
    Automatic, // logarithmic at clinical base rates (a chosen base rate below 0.1), linear otherwise
    Linear,
    Logarithmic,
};

struct PredictiveValueSeries {
    bool logarithmic = false;
    double lowest = 0; // the axis's first base rate: 0, or a power of ten on a logarithmic axis
    PointSeries ppv;
    PointSeries npv;
    PointSeries ppvLow;
    PointSeries ppvHigh;
    PointSeries npvLow;
    PointSeries npvHigh;
    std::optional<double> chosen; // the chosen base rate, where the axis can show it
};

// Whether a chosen base rate is a clinical one, below 0.1, that the
// automatic scale shows on a logarithmic axis.
bool clinicalBaseRate(const std::optional<double>& baseRate);

PredictiveValueSeries predictiveValueSeries(
    const AnalysisResult& result, BaseRateScale scale = BaseRateScale::Automatic, int steps = 100);

// 1,000 people at the base rate, as icons in ten blocks of 10 × 10, five
// blocks across and two down with a gap between blocks: those who test
// positive first (true, then false positives), then those who test negative
// (false, then true negatives). Row 0 is the top.
struct PeopleIcons {
    static constexpr int blockSide = 10;
    static constexpr int blocksAcross = 5;
    static constexpr int blocksDown = 2;
    static constexpr int columns = blocksAcross * (blockSide + 1) - 1;
    static constexpr int rows = blocksDown * (blockSide + 1) - 1;

    NaturalFrequencies people;
    // Each group's places, in the order true positives, false positives,
    // false negatives, true negatives.
    std::array<std::vector<PicturePoint>, 4> groups;
};

// None without a base rate.
std::optional<PeopleIcons> peopleIcons(const AnalysisResult& result);

// Where the `person`th icon stands: x is the column, y the row from the top.
PicturePoint iconPlace(int person);

} // namespace varnelle::analysis
