#include "web/comparison_picture.h"

#include "analysis/numbers/normal_distribution.h"
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/report_text.h"

#include <algorithm>
#include <cmath>

namespace varnelle::web {

Picture comparisonPicture(
    const std::vector<analysis::DPrimeEstimate>& estimates, const analysis::DPrimeComparison& comparison)
{
    Picture picture;
    picture.title = "Estimates";
    const double z = analysis::normalQuantile(1 - (1 - comparison.confidence) / 2);
    const auto count = static_cast<double>(estimates.size());
    double low = 0;
    double high = 0;
    for (const analysis::DPrimeEstimate& estimate : estimates) {
        low = std::min(low, estimate.dPrime - z * estimate.standardError);
        high = std::max(high, estimate.dPrime + z * estimate.standardError);
    }
    const double step = high - low > 10 ? 5 : high - low > 4 ? 1 : 0.5;
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;
    picture.x = {low, high, false, true, "d′", {}};
    for (double at = low; at <= high + 1e-9; at += step)
        picture.x.ticks.emplace_back(at, analysis::shortestText(at == 0 ? 0.0 : at));
    picture.y = {0.5, count + 0.5, false, true, "", {}};
    const std::string level = analysis::shortestText(comparison.confidence * 100) + " % interval";
    analysis::PointSeries points;
    for (std::size_t i = 0; i < estimates.size(); ++i) {
        const analysis::DPrimeEstimate& estimate = estimates[i];
        const double y = count - static_cast<double>(i); // the first at the top
        picture.y.ticks.emplace_back(y, estimate.label);
        picture.layers.push_back({level, "line", "skyBlue", "solid",
            {{estimate.dPrime - z * estimate.standardError, y}, {estimate.dPrime + z * estimate.standardError, y}},
            {}});
        points.push_back({estimate.dPrime, y});
    }
    picture.layers.push_back({"weighted mean d′", "line", "grey", "dash",
        {{comparison.weightedMean, 0.5}, {comparison.weightedMean, count + 0.5}}, {}});
    picture.layers.push_back({"d′", "points", "vermillion", "circle", points, {}});
    picture.caption = "χ² = " + tableNumber(comparison.chiSquare) + " on " + std::to_string(comparison.df) +
        " df, p = " + analysis::pValueText(comparison.p, {4, false, analysis::MinusSign::True}) +
        "; weighted mean d′ = " + tableNumber(comparison.weightedMean);
    picture.description = "Each of the " + std::to_string(estimates.size()) + " estimates' d′ with its " + level +
        ", and the weighted mean d′ of " + tableNumber(comparison.weightedMean) + " as a dashed line. " +
        picture.caption + ".";
    return picture;
}

} // namespace varnelle::web
