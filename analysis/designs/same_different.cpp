#include "analysis/designs/same_different.h"

#include "analysis/designs/exact_psychometric.h"
#include "analysis/designs/falling_root.h"
#include "analysis/numbers/interval.h"
#include "analysis/numbers/normal_distribution.h"

#include <cmath>
#include <numbers>

namespace varnelle::analysis {

namespace {

double z(const Proportion& p)
{
    return normalQuantile(p.value, p.complement);
}

// k from F = 2 Φ(−k/√2).
double differencingCriterion(const Proportion& falseAlarm)
{
    return -std::numbers::sqrt2 * normalQuantile(falseAlarm.value / 2);
}

std::optional<double> independentDPrime(const Proportion& hit, const Proportion& falseAlarm)
{
    const double difference = z(hit) - z(falseAlarm);
    // 2 p(c)max − 1 = erf(Δ/(2√2)), and 1 − u = erfc(Δ/(2√2)) / (2(1 + s)) for
    // s = √(2 p(c)max − 1), u = (1 + s)/2: no digit lost as p(c)max nears 1.
    const double x = difference / (2 * std::numbers::sqrt2);
    const double s = std::sqrt(std::erf(x));
    const double u = (1 + s) / 2;
    const double uComplement = std::erfc(x) / (2 * (1 + s));
    return finite(2 * normalQuantile(u, uComplement));
}

std::optional<double> differencingDPrime(const Proportion& hit, const Proportion& falseAlarm)
{
    const double k = differencingCriterion(falseAlarm);
    // 1 − H(d′) falls from 1 − F at d′ = 0 towards 0.
    const auto gap = [&](double d) { return differencingHitRate(d, k).complement - hit.complement; };
    return fallingRoot(gap, 0.0);
}

double binomialVariance(const Proportion& p, double trials)
{
    return p.value * p.complement / trials;
}

} // namespace

Proportion differencingHitRate(double dPrime, double criterion)
{
    const double a = (dPrime - criterion) / std::numbers::sqrt2;
    const double b = (dPrime + criterion) / std::numbers::sqrt2;
    const double miss = normalBetween(-b, -a); // Φ((k − d′)/√2) − Φ((−d′ − k)/√2)
    return {normalCdf(a) + normalUpperTail(b), miss};
}

Proportion differencingFalseAlarmRate(double criterion)
{
    const double falseAlarm = 2 * normalUpperTail(criterion / std::numbers::sqrt2);
    return {falseAlarm, std::erf(criterion / 2)}; // 1 − 2Φ(−k/√2) = erf(k/2)
}

std::optional<double> sameDifferentDPrime(SameDifferentModel model, const Proportion& hit, const Proportion& falseAlarm)
{
    if (!(hit.value > falseAlarm.value))
        return 0.0;
    if (hit.complement <= 0 || falseAlarm.value <= 0)
        return std::nullopt;
    if (model == SameDifferentModel::IndependentObservation)
        return independentDPrime(hit, falseAlarm);
    return differencingDPrime(hit, falseAlarm);
}

std::optional<double> sameDifferentStandardError(SameDifferentModel model, double dPrime, const Proportion& hit,
    const Proportion& falseAlarm, double differentTrials, double sameTrials)
{
    const double hitVariance = binomialVariance(hit, differentTrials);
    const double falseAlarmVariance = binomialVariance(falseAlarm, sameTrials);
    if (model == SameDifferentModel::IndependentObservation) {
        // d′ = g(Δ), Δ = z(H) − z(F): dd′/dΔ = φ(Δ/2) / (2 s φ(d′/2)), s = 2Φ(d′/2) − 1,
        // and var Δ as Gourevitch and Galanter (1967) give it for yes–no d′.
        const double zHit = z(hit);
        const double zFalseAlarm = z(falseAlarm);
        const double s = std::erf(dPrime / (2 * std::numbers::sqrt2));
        const double slope = normalDensity((zHit - zFalseAlarm) / 2) / (2 * s * normalDensity(dPrime / 2));
        const double densityHit = normalDensity(zHit);
        const double densityFalseAlarm = normalDensity(zFalseAlarm);
        const double variance =
            hitVariance / (densityHit * densityHit) + falseAlarmVariance / (densityFalseAlarm * densityFalseAlarm);
        return finite(slope * std::sqrt(variance));
    }
    // H(d′, k) with k(F): dd′/dH = 1/H_d, dd′/dF = −H_k k′(F) / H_d, where
    // H_d = (φ(a) − φ(b))/√2, H_k = −(φ(a) + φ(b))/√2, k′(F) = −1/(√2 φ(k/√2)),
    // a = (d′ − k)/√2, b = (d′ + k)/√2, and φ(a) − φ(b) = −φ(a) expm1(−d′k).
    const double k = differencingCriterion(falseAlarm);
    const double a = (dPrime - k) / std::numbers::sqrt2;
    const double b = (dPrime + k) / std::numbers::sqrt2;
    const double densityA = normalDensity(a);
    const double densityB = normalDensity(b);
    const double byDPrime = -densityA * std::expm1(-dPrime * k) / std::numbers::sqrt2;
    const double byCriterion = -(densityA + densityB) / std::numbers::sqrt2;
    const double criterionByFalseAlarm = -1 / (std::numbers::sqrt2 * normalDensity(k / std::numbers::sqrt2));
    const double byHit = 1 / byDPrime;
    const double byFalseAlarm = -byCriterion * criterionByFalseAlarm / byDPrime;
    return finite(std::sqrt(byHit * byHit * hitVariance + byFalseAlarm * byFalseAlarm * falseAlarmVariance));
}

Proportion sameDifferentBestProportionCorrect(SameDifferentModel model, double dPrime)
{
    const double half = dPrime / 2;
    if (model == SameDifferentModel::IndependentObservation) {
        const double above = normalCdf(half);
        const double below = normalUpperTail(half);
        return {above * above + below * below, 2 * above * below};
    }
    if (dPrime <= 0)
        return {0.5, 0.5};
    // arcosh(eˣ) = x + log1p(√(−expm1(−2x))) for x = d′²/4, exact from 0 to far tails.
    const double x = dPrime * dPrime / 4;
    const double k = 2 / dPrime * (x + std::log1p(std::sqrt(-std::expm1(-2 * x))));
    const Proportion hit = differencingHitRate(dPrime, k);
    const Proportion falseAlarm = differencingFalseAlarmRate(k);
    return {(hit.value + falseAlarm.complement) / 2, (hit.complement + falseAlarm.value) / 2};
}

} // namespace varnelle::analysis
