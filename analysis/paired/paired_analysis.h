#pragma once

#include "analysis/numbers/interval.h"
#include "analysis/paired/paired_proportions.h"
#include "analysis/two_by_two/case_input.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace varnelle::analysis {

// Two binary tests, A and B, done on the same people: the counts of positive
// results (both tests, A only, B only, neither) among those with the
// condition and among those without.
struct PairedStudy {
    PairedOutcomes with; // successes are positive results: sensitivity
    PairedOutcomes without; // as given: positive results, which specificity turns round
};

// The people without the condition counted by negative results, the
// successes of specificity: both negative is "neither positive".
PairedOutcomes negativeResults(const PairedOutcomes& positives);

struct PairedOptions {
    double confidence = 0.95;
    IntervalMethod interval = IntervalMethod::Wilson; // of each test's sensitivity and specificity
    std::optional<double> baseRate; // for the relative predictive values; the sample's if not given
    // False where a base rate was typed but cannot be used: the relative
    // predictive values and the base rate used are then absent, never found at the sample's.
    bool predictiveValues = true;
};

// McNemar's test as every export gives it; the exact p and mid-p absent
// past largestExactDiscordant pairs.
struct PairedTest {
    double chiSquare = 0;
    double p = 1;
    std::optional<double> exactP = 1;
    std::optional<double> midP = 1;
};

// The largest count, and number of people in all, taken: 2⁵³, past which
// whole numbers are no longer held exactly, nor their sums.
inline constexpr double largestPairedCount = 9007199254740992.0;
inline constexpr const char* largestPairedCountText = "2^53 (9,007,199,254,740,992)";

// Everything the analysis finds. A measure the counts leave undefined is
// absent, and a note says why.
struct PairedAnalysis {
    PairedStudy study;
    PairedOptions options;
    std::optional<double> baseRateUsed; // given, or the sample's

    std::optional<double> sensitivityA;
    std::optional<Interval> sensitivityACi;
    std::optional<double> sensitivityB;
    std::optional<Interval> sensitivityBCi;
    std::optional<double> specificityA;
    std::optional<Interval> specificityACi;
    std::optional<double> specificityB;
    std::optional<Interval> specificityBCi;

    std::optional<double> sensitivityDifference; // A − B
    std::optional<Interval> sensitivityDifferenceCi; // Newcombe (1998) method 10
    std::optional<double> specificityDifference;
    std::optional<Interval> specificityDifferenceCi;
    std::optional<PairedTest> mcnemarSensitivity;
    std::optional<PairedTest> mcnemarSpecificity;

    std::optional<double> relativeSensitivity; // A / B
    std::optional<Interval> relativeSensitivityCi;
    std::optional<double> relativeSpecificity;
    std::optional<Interval> relativeSpecificityCi;
    std::optional<double> relativePpv; // PPV of A / PPV of B (Moskowitz and Pepe 2006)
    std::optional<Interval> relativePpvCi;
    std::optional<double> relativeNpv;
    std::optional<Interval> relativeNpvCi;

    std::optional<double> kappa; // Cohen's, between A and B over everyone

    std::vector<std::string> notes;
};

struct PairedProblem {
    std::string message;
    // The counts the problem is about, so that a face can name its entry.
    enum class About { Study, With, Without };
    About about = About::Study;
};

using PairedOutcome = std::variant<PairedAnalysis, PairedProblem>;

// The analysis, or why the counts cannot be analysed: a count that is not a
// whole number of 0 or more, no people at all, a confidence outside (0, 1),
// a base rate outside [0, 1].
PairedOutcome analysePaired(const PairedStudy& study, const PairedOptions& options = {});

// The relative predictive value of A to B, with its log interval by the delta
// method on the cells' multinomial counts (Moskowitz and Pepe 2006): at the
// sample's base rate the eight cells are one sample; at a given base rate the
// two groups are samples of their own and the predictive values follow from
// Bayes' rule. Absent for 0/0; 0.5 is added to each cell where the counts
// give no spread or an infinite one.
std::optional<RatioEstimate> relativePredictiveValue(
    const PairedStudy& study, bool positive, std::optional<double> baseRate, double z);

} // namespace varnelle::analysis
