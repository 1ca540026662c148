#pragma once

#include "analysis/numbers/interval.h"

#include <optional>

namespace varnelle::analysis {

// One group of people, each tested by two binary tests, counted by which
// tests succeeded: both, the first only, the second only, neither. For
// sensitivity a success is a positive result; for specificity a negative one.
struct PairedOutcomes {
    double both = 0;
    double firstOnly = 0;
    double secondOnly = 0;
    double neither = 0;

    double total() const { return both + firstOnly + secondOnly + neither; }
    double first() const { return both + firstOnly; } // successes of the first test
    double second() const { return both + secondOnly; }
};

// Newcombe's (1998) method 10 for the difference first − second of paired
// proportions: the Wilson score intervals of the two proportions combined
// with the correlation φ of the paired table, corrected as Newcombe gives it
// (ad − bc less n/2 where ad > bc, and not below 0). Absent for an empty group.
std::optional<Interval> newcombePairedInterval(const PairedOutcomes& outcomes, double z);

// The most discordant pairs whose exact binomial p is summed: past this
// Boost's incomplete beta at ½ no longer keeps its digits (P(X ≤ k) for
// Bin(2k + 1, ½), which is ½ exactly, comes out 1.5e−8 short at k = 10¹²).
inline constexpr double largestExactDiscordant = 1e10;

// McNemar's test of the discordant pairs b (first only) and c (second only).
struct McNemarTest {
    double chiSquare = 0; // (b − c)² / (b + c), without continuity correction
    double p = 1; // upper tail of χ² on 1 df
    // Two-sided exact binomial: 2 P(X ≤ min(b, c)), X ~ Bin(b + c, ½), at most 1;
    // absent past largestExactDiscordant pairs.
    std::optional<double> exactP = 1;
    // The same less P(X = min(b, c)) (Fagerland, Lydersen and Laake 2013).
    std::optional<double> midP = 1;
    bool discordant = false; // whether there were any discordant pairs; without, χ² is 0 and every p 1
};
McNemarTest mcnemarTest(double firstOnly, double secondOnly);

// A ratio with its log interval: absent for 0/0, an estimate of 0 closes
// its interval at 0, an infinite one leaves it open above. halfAdded says
// that the interval was found with 0.5 added to each cell, as it is where
// the counts as they are give no spread or an infinite one.
struct RatioEstimate {
    double value = 0;
    Interval interval;
    bool halfAdded = false;
};

// first / second on the same people, with the log interval of the paired
// design, var = (b + c) / ((a + b)(a + c)) (Alonzo, Pepe and Moskowitz 2002).
std::optional<RatioEstimate> relativeProportion(const PairedOutcomes& outcomes, double z);

// ad − bc to within a unit or two in its last place, however near the two
// products are (Kahan's way with fused multiply–adds).
double crossDifference(double a, double d, double b, double c);

// Cohen's (1960) kappa between the two tests' results; absent where chance
// agreement is 1 (both tests give one result to everybody).
std::optional<double> cohensKappa(const PairedOutcomes& outcomes);

} // namespace varnelle::analysis
