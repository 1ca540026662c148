#pragma once

#include <optional>

namespace varnelle::analysis {

// The exact one-sided binomial test of a proportion correct against chance:
// X correct of n trials is significant at alpha when P(X ≥ k | chance) ≤ alpha,
// and k, the critical count, is the smallest such. Tails come from Boost.Math's
// incomplete beta function, exact to a double's rounding at any n.

// P(X ≥ k) for X ~ Bin(n, p): 1 for k ≤ 0, 0 for k > n.
double binomialUpperTail(double n, double p, double k);

// The critical count, or none where even n of n correct is not significant.
std::optional<double> criticalCount(double n, double chance, double alpha);

// The power at n trials: P(X ≥ k | correct), 0 where there is no critical count.
double exactBinomialPower(double n, double chance, double correct, double alpha);

// The power of the randomised test of exact size alpha, which no test at
// level alpha on n trials beats and which never falls as n grows: the upper
// bound that the search for the smallest n starts from.
double randomisedBinomialPower(double n, double chance, double correct, double alpha);

// The smallest n at which the exact power reaches the target, and n no
// larger than `largest`; none if no such n is at most `largest`.
struct TrialsFound {
    double n = 0;
    double power = 0;
    double critical = 0;
};
std::optional<TrialsFound> smallestTrials(double chance, double correct, double alpha, double power, double largest);

} // namespace varnelle::analysis
