#pragma once

#include "analysis/designs/design.h"
#include "analysis/planning/plan_answer.h"

#include <optional>

namespace varnelle::analysis {

// Planning a study: how many people or trials an answer needs, or the power
// a number of them gives. Every answer carries its formula and source; a
// number of people or trials is rounded up.

// The N that estimates a sensitivity (or a specificity) to ±W at the
// confidence asked for (Buderer 1996): n = z² P(1 − P) / W² with the
// condition (or without it), and all people n / B (or n / (1 − B)) at the
// base rate B. The Clopper–Pearson half-width at the expected count of that
// n is given beside it.
struct ProportionPlan {
    bool specificity = false;
    double expected = 0;
    double halfWidth = 0;
    std::optional<double> baseRate;
    double confidence = 0.95;
};
PlanOutcome planProportion(const ProportionPlan& plan);

// One area under the ROC curve against 0.5, or two correlated areas on the
// same cases: the variances of Obuchowski and McClish (1997) for a binormal
// ROC curve with b = 1, as pROC's power.roc.test uses them, or Hanley and
// McNeil's (1982, 1983). Either the power is given and the numbers of cases
// are found, or the number with the condition is given and the power found.
enum class AucVariance { ObuchowskiMcClish, HanleyMcNeil };
struct AucPlan {
    double auc = 0.8;
    std::optional<double> aucB; // a second area, on the same cases
    double correlation = 0; // between the two areas' estimates
    std::optional<double> power;
    std::optional<double> nPositive;
    double alpha = 0.05;
    bool twoSided = true;
    double ratio = 1; // cases without the condition for each case with it
    AucVariance variance = AucVariance::ObuchowskiMcClish;
};
PlanOutcome planAuc(const AucPlan& plan);

// The trials a yes–no task needs to estimate d′ to ±W: from the standard
// error of d′ (Gourevitch and Galanter 1967) at the hit and false alarm
// rates that d′ and the criterion c give, H = Φ(d′/2 − c), F = Φ(−d′/2 − c),
// with a share B of signal trials.
struct DPrimePlan {
    double dPrime = 1;
    double halfWidth = 0.25;
    double signalShare = 0.5;
    double criterion = 0;
    double confidence = 0.95;
};
PlanOutcome planDPrime(const DPrimePlan& plan);

// A forced-choice or discrimination design at d′: the exact one-sided
// binomial test of the proportion correct against chance, its critical
// count and its power, or the fewest trials that reach a power.
struct DesignPlan {
    Design design = Design::TwoAfc;
    int alternatives = 2; // m-AFC
    SameDifferentModel model = SameDifferentModel::IndependentObservation;
    double dPrime = 1;
    std::optional<double> power;
    std::optional<double> n;
    double alpha = 0.05;
};
PlanOutcome planDesign(const DesignPlan& plan);

// The people with the condition that McNemar's test needs to tell two
// sensitivities apart, from the share of them on whom the tests disagree
// (Connor 1987); with a base rate, all people too.
struct PairedPlan {
    double sensitivityA = 0.9;
    double sensitivityB = 0.8;
    double discordant = 0.2;
    std::optional<double> power;
    std::optional<double> nWithCondition;
    double alpha = 0.05;
    bool twoSided = true;
    std::optional<double> baseRate;
};
PlanOutcome planPaired(const PairedPlan& plan);

// The half-width of a proportion's interval from n people with (or without)
// the condition: the normal one of the formula, z √(P(1 − P) / n), and the
// exact (Clopper–Pearson) one at the expected count, round(P n) of n.
struct ProportionHalfWidths {
    double normal = 0;
    std::optional<double> exact;
};
ProportionHalfWidths proportionHalfWidths(const ProportionPlan& plan, double n);

// The half-width of d′'s interval from these signal and noise trials.
double dPrimeHalfWidth(const DPrimePlan& plan, double signalTrials, double noiseTrials);

// The largest number of trials the design search looks at.
inline constexpr double largestDesignTrials = 1e9;

} // namespace varnelle::analysis
