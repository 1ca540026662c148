#include "analysis/designs/exact_psychometric.h"

#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/no_throw_policy.h"
#include "analysis/numbers/interval.h"
#include "analysis/numbers/normal_distribution.h"

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include <cmath>
#include <numbers>

namespace varnelle::analysis {

namespace {

using Quadrature = boost::math::quadrature::gauss_kronrod<double, 31, NoThrowPolicy>;

// Boost's error estimate is the gap to the embedded 15-point Gauss rule, far
// above the 31-point Kronrod rule's own error on these smooth integrands: at
// 1e-11 on that estimate the values agree with 40-digit ones to a few units
// in the last place (tests/data/generate_designs_reference.py).
constexpr double quadratureTolerance = 1e-11;
constexpr unsigned quadratureDepth = 12;

const double sqrt3 = std::sqrt(3.0);
const double sqrt6 = std::sqrt(6.0);
const double sqrtTwoThirds = std::sqrt(2.0 / 3.0);

// ∫ f over (−∞, ∞), in two halves that meet at the integrand's peak, so that
// Boost's mapping of each half-line puts its finest points where the mass is.
template <class F>
double integrateLine(const F& f, double split)
{
    return Quadrature::integrate(f, -infinity, split, quadratureDepth, quadratureTolerance) +
        Quadrature::integrate(f, split, infinity, quadratureDepth, quadratureTolerance);
}

// ∫ f over [0, ∞), split as above where the peak is inside.
template <class F>
double integrateHalfLine(const F& f, double split)
{
    if (split <= 0)
        return Quadrature::integrate(f, 0.0, infinity, quadratureDepth, quadratureTolerance);
    return Quadrature::integrate(f, 0.0, split, quadratureDepth, quadratureTolerance) +
        Quadrature::integrate(f, split, infinity, quadratureDepth, quadratureTolerance);
}

// 1 − Φ(t)^n, accurate both where Φ(t) is small and where it is close to 1.
double notAllBelow(double t, double n)
{
    const double below = normalCdf(t);
    if (below <= 0.5)
        return 1 - std::pow(below, n);
    return -std::expm1(n * std::log1p(-normalUpperTail(t)));
}

// m-AFC with x = y + d′: 1 − Pc = ∫ φ(y) [1 − Φ(y + d′)^(m−1)] dy. For a large
// d′ the integrand's mass sits near y = −d′/2.
double manyAfcIncorrect(int m, double d)
{
    const double n = m - 1;
    return integrateLine([&](double y) { return normalDensity(y) * notAllBelow(y + d, n); }, -d / 2);
}

// dPc/dd′ = (m−1) ∫ φ(y) φ(y + d′) Φ(y + d′)^(m−2) dy, with
// φ(y) φ(y + d′) = e^(−d′²/4) e^(−u²) / 2π for u = y + d′/2.
double manyAfcSlope(int m, double d)
{
    const double n = m - 2;
    const double integral =
        integrateLine([&](double u) { return std::exp(-u * u) * std::pow(normalCdf(u + d / 2), n); }, 0.0);
    return (m - 1) * std::exp(-d * d / 4) / (2 * std::numbers::pi) * integral;
}

// Designs whose Pc = Φ(a)Φ(b) + Φ(−a)Φ(−b), for a = d′·ka and b = d′·kb:
// duo-trio (ka = 1/√2, kb = 1/√6) and ABX (1/√2, 1/2).
double productIncorrect(double d, double ka, double kb)
{
    const double a = d * ka;
    const double b = d * kb;
    return normalCdf(a) * normalUpperTail(b) + normalUpperTail(a) * normalCdf(b);
}

double productSlope(double d, double ka, double kb)
{
    const double a = d * ka;
    const double b = d * kb;
    return ka * normalDensity(a) * std::erf(b / std::numbers::sqrt2) +
        kb * normalDensity(b) * std::erf(a / std::numbers::sqrt2);
}

} // namespace

double normalBetween(double lower, double upper)
{
    if (upper <= 0)
        return normalCdf(upper) - normalCdf(lower);
    if (lower >= 0)
        return normalUpperTail(lower) - normalUpperTail(upper);
    return (std::erf(upper / std::numbers::sqrt2) - std::erf(lower / std::numbers::sqrt2)) / 2;
}

double exactIncorrect(Design design, int alternatives, double dPrime)
{
    const DesignEntry& entry = designEntry(design);
    return entry.incorrect ? entry.incorrect(alternatives, dPrime) : std::nan("");
}

double exactSlope(Design design, int alternatives, double dPrime)
{
    const DesignEntry& entry = designEntry(design);
    return entry.slope ? entry.slope(alternatives, dPrime) : std::nan("");
}

double twoAfcIncorrect(int, double dPrime)
{
    return normalUpperTail(dPrime / std::numbers::sqrt2);
}

double twoAfcSlope(int, double dPrime)
{
    return normalDensity(dPrime / std::numbers::sqrt2) / std::numbers::sqrt2;
}

double multipleAfcIncorrect(int alternatives, double dPrime)
{
    return alternatives == 2 ? twoAfcIncorrect(2, dPrime) : manyAfcIncorrect(alternatives, dPrime);
}

double multipleAfcSlope(int alternatives, double dPrime)
{
    return alternatives == 2 ? twoAfcSlope(2, dPrime) : manyAfcSlope(alternatives, dPrime);
}

// Triangle, with μ = d′√(2/3): 1 − Pc = 2 ∫₀^∞ [Φ(x√3 − μ) − Φ(−x√3 − μ)] φ(x) dx,
// the complement of Ennis's integrand inside the same integral (2 ∫₀^∞ φ = 1).
double triangleIncorrect(int, double d)
{
    const double mu = d * sqrtTwoThirds;
    const auto f = [&](double x) { return 2 * normalBetween(-x * sqrt3 - mu, x * sqrt3 - mu) * normalDensity(x); };
    return integrateHalfLine(f, sqrt3 * mu / 4);
}

// dPc/dd′ = 2√(2/3) ∫₀^∞ [φ(μ − x√3) − φ(μ + x√3)] φ(x) dx.
double triangleSlope(int, double d)
{
    const double mu = d * sqrtTwoThirds;
    const auto f = [&](double x) {
        return -normalDensity(mu - x * sqrt3) * std::expm1(-2 * sqrt3 * x * mu) * normalDensity(x);
    };
    return 2 * sqrtTwoThirds * integrateHalfLine(f, sqrt3 * mu / 4);
}

double duoTrioIncorrect(int, double dPrime)
{
    return productIncorrect(dPrime, 1 / std::numbers::sqrt2, 1 / sqrt6);
}

double duoTrioSlope(int, double dPrime)
{
    return productSlope(dPrime, 1 / std::numbers::sqrt2, 1 / sqrt6);
}

// Tetrad: 1 − Pc = 2 ∫ φ(z) Φ(z − d′) [2 Φ(z) − Φ(z − d′)] dz, with no
// cancellation anywhere; the mass moves to z = d′/2 as d′ grows.
double tetradIncorrect(int, double d)
{
    const auto f = [&](double z) {
        const double lower = normalCdf(z - d);
        return 2 * normalDensity(z) * lower * (2 * normalCdf(z) - lower);
    };
    return integrateLine(f, d / 2);
}

// dPc/dd′ = 4 ∫ φ(z) φ(z − d′) [Φ(z) − Φ(z − d′)] dz, with
// φ(z) φ(z − d′) = e^(−d′²/4) e^(−u²) / 2π for u = z − d′/2.
double tetradSlope(int, double d)
{
    const auto f = [&](double u) { return std::exp(-u * u) * normalBetween(u - d / 2, u + d / 2); };
    return 4 * std::exp(-d * d / 4) / (2 * std::numbers::pi) * integrateLine(f, 0.0);
}

double abxIncorrect(int, double dPrime)
{
    return productIncorrect(dPrime, 1 / std::numbers::sqrt2, 0.5);
}

double abxSlope(int, double dPrime)
{
    return productSlope(dPrime, 1 / std::numbers::sqrt2, 0.5);
}

} // namespace varnelle::analysis
