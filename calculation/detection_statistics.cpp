#include "calculation/detection_statistics.h"

#include "calculation/normal_quantile.h"

#include <cmath>

namespace varnelle {

namespace {

double powerOfTen(int places)
{
    double scale = 1.0;
    for (int i = 0; i < places; ++i)
        scale *= 10.0; // exact up to 10^22
    return scale;
}

// Nearest whole number, halves to even, independent of the FPU rounding mode.
double roundHalfEven(double y)
{
    const double down = std::floor(y);
    const double fraction = y - down; // exact: y and floor(y) share an exponent range
    if (fraction > 0.5)
        return down + 1.0;
    if (fraction < 0.5)
        return down;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

} // namespace

double Round(double x, int places)
{
    if (!std::isfinite(x))
        return x;
    const double scale = powerOfTen(places);
    return roundHalfEven(x * scale) / scale;
}

DPrime computeDPrime(double hitRate, double falseAlarm)
{
    const MathProbability& probability = mathProbability();
    DPrime result;
    result.zHit = probability.NormalInverse(hitRate, 0, 1);
    result.zFalseAlarm = probability.NormalInverse(falseAlarm, 0, 1);
    result.dPrime = result.zHit - result.zFalseAlarm;
    return result;
}

double positiveResultRate(double hitRate, double falseAlarm, double baseRate)
{
    const double truePositives = hitRate * baseRate;
    const double nonCases = 1 - baseRate;
    const double falsePositives = falseAlarm * nonCases;
    return truePositives + falsePositives;
}

PredictiveValue computePredictiveValue(double hitRate, double falseAlarm, double baseRate)
{
    PredictiveValue result;
    result.ppv = (hitRate * baseRate) / positiveResultRate(hitRate, falseAlarm, baseRate);
    result.nonCasePercent = Round(100 - (result.ppv * 100), 2);
    result.positivePercent = Round(result.ppv * 100, 2);
    result.trueNegativePercent = (1 - falseAlarm) * 100;
    return result;
}

} // namespace varnelle
