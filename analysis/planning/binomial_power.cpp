#include "analysis/planning/binomial_power.h"

#include "analysis/numbers/normal_distribution.h"

#include <boost/math/distributions/binomial.hpp>

#include <algorithm>
#include <cmath>

namespace varnelle::analysis {

namespace {

// A tail that equals alpha in exact arithmetic may come out a few units in
// the last place above it: such a count is still significant.
bool atMost(double tail, double alpha)
{
    return tail <= alpha * (1 + 1e-12);
}

double binomialAt(double n, double p, double k)
{
    if (k < 0 || k > n)
        return 0;
    return boost::math::pdf(boost::math::binomial_distribution<double>(n, p), k);
}

} // namespace

double binomialUpperTail(double n, double p, double k)
{
    if (k <= 0)
        return 1;
    if (k > n)
        return 0;
    return boost::math::cdf(boost::math::complement(boost::math::binomial_distribution<double>(n, p), k - 1));
}

std::optional<double> criticalCount(double n, double chance, double alpha)
{
    if (!atMost(binomialUpperTail(n, chance, n), alpha))
        return std::nullopt;
    // From the normal approximation, then count by count to the exact one.
    const double sd = std::sqrt(n * chance * (1 - chance));
    double k = std::clamp(std::floor(n * chance + twoSidedZ(1 - 2 * alpha) * sd), 0.0, n);
    while (!atMost(binomialUpperTail(n, chance, k), alpha))
        ++k;
    while (k > 0 && atMost(binomialUpperTail(n, chance, k - 1), alpha))
        --k;
    return k;
}

double exactBinomialPower(double n, double chance, double correct, double alpha)
{
    const auto k = criticalCount(n, chance, alpha);
    return k ? binomialUpperTail(n, correct, *k) : 0;
}

double randomisedBinomialPower(double n, double chance, double correct, double alpha)
{
    const double k = criticalCount(n, chance, alpha).value_or(n + 1);
    // Rejected outright from k up, and with probability γ at k − 1, so that
    // the size is alpha exactly.
    const double atEdge = binomialAt(n, chance, k - 1);
    const double gamma = atEdge > 0 ? std::clamp((alpha - binomialUpperTail(n, chance, k)) / atEdge, 0.0, 1.0) : 0;
    return binomialUpperTail(n, correct, k) + gamma * binomialAt(n, correct, k - 1);
}

std::optional<TrialsFound> smallestTrials(double chance, double correct, double alpha, double power, double largest)
{
    // The randomised test's power bounds the exact test's from above and
    // never falls as n grows, so the smallest n at which it reaches the
    // target is where the exact test's search begins.
    if (randomisedBinomialPower(largest, chance, correct, alpha) < power)
        return std::nullopt;
    double low = 0; // below the target
    double high = largest; // at or above it
    while (high - low > 1) {
        const double middle = std::floor((low + high) / 2);
        (randomisedBinomialPower(middle, chance, correct, alpha) >= power ? high : low) = middle;
    }
    // Exact power rises unevenly, each time the critical count stays put,
    // and by then lies close below the bound.
    constexpr double longestSearch = 1e6;
    for (double n = std::max(high, 1.0); n <= largest && n < high + longestSearch; ++n) {
        const auto k = criticalCount(n, chance, alpha);
        if (!k)
            continue;
        const double reached = binomialUpperTail(n, correct, *k);
        if (reached >= power)
            return TrialsFound{n, reached, *k};
    }
    return std::nullopt;
}

} // namespace varnelle::analysis
