#include "analysis/two_by_two/detection_measures.h"

#include "analysis/numbers/interval.h"
#include "analysis/numbers/normal_distribution.h"

#include <cmath>

namespace varnelle::analysis {

namespace {

// H - F; when both are above one half, from their complements, which hold more digits.
double difference(RatePair h, RatePair f)
{
    if (h.rate > 0.5 && f.rate > 0.5)
        return f.complement - h.complement;
    return h.rate - f.rate;
}

// A' for H >= F, and its mirror image for H < F. Undefined only when both
// rates are 0 or both are 1.
std::optional<double> aPrime(RatePair h, RatePair f)
{
    const double d = difference(h, f);
    if (d >= 0) {
        const double denominator = 4 * h.rate * f.complement;
        if (denominator == 0)
            return std::nullopt;
        return 0.5 + d * (1 + d) / denominator;
    }
    return 0.5 - (-d) * (1 - d) / (4 * f.rate * h.complement);
}

// B'' for H >= F, and its mirror image for H < F. Undefined when each rate is 0 or 1.
std::optional<double> bDoublePrime(RatePair h, RatePair f)
{
    const double hTerm = h.rate * h.complement;
    const double fTerm = f.rate * f.complement;
    const double denominator = hTerm + fTerm;
    if (denominator == 0)
        return std::nullopt;
    if (difference(h, f) >= 0)
        return (hTerm - fTerm) / denominator;
    return (fTerm - hTerm) / denominator;
}

} // namespace

DetectionMeasures detectionMeasures(RatePair hit, RatePair falseAlarm)
{
    DetectionMeasures measures;
    measures.aPrime = aPrime(hit, falseAlarm);
    measures.bDoublePrime = bDoublePrime(hit, falseAlarm);

    const double zHit = measures.zHit = normalQuantile(hit.rate, hit.complement);
    const double zFalseAlarm = measures.zFalseAlarm = normalQuantile(falseAlarm.rate, falseAlarm.complement);
    if (!std::isfinite(zHit) || !std::isfinite(zFalseAlarm))
        return measures;
    measures.dPrime = finite(zHit - zFalseAlarm);
    measures.c = finite(-(zHit + zFalseAlarm) / 2);
    // (z(F) - z(H))(z(F) + z(H)) / 2 keeps its digits where z(F)² and z(H)² are close.
    const double lnBeta = (zFalseAlarm - zHit) * (zFalseAlarm + zHit) / 2;
    measures.lnBeta = finite(lnBeta);
    measures.beta = finite(std::exp(lnBeta));
    return measures;
}

std::optional<double> dPrimeStandardError(
    const DetectionMeasures& measures, RatePair hit, RatePair falseAlarm, double signalTrials, double noiseTrials)
{
    const double densityHit = normalDensity(measures.zHit);
    const double densityFalseAlarm = normalDensity(measures.zFalseAlarm);
    const double variance = hit.rate * hit.complement / (signalTrials * densityHit * densityHit) +
        falseAlarm.rate * falseAlarm.complement / (noiseTrials * densityFalseAlarm * densityFalseAlarm);
    return finite(std::sqrt(variance));
}

} // namespace varnelle::analysis
