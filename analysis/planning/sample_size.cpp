/*
 * Computes five kinds of study plan, each from its own plan struct: a proportion's interval, an
 * ROC area's test, d′'s interval, a discrimination design's exact test, and a paired McNemar
 * comparison. Each planX function first checks its inputs in a fixed order and returns the first
 * failure as a PlanProblem whose message names the option. Only after that does it compute a count
 * or a power and fill a PlanAnswer's fields, formula, source and notes. The helpers in the unnamed
 * namespace are shared by these functions: commonProblem serves the three tested plans, the
 * binormal and Hanley–McNeil variances feed aucPower, and perTrialVariance serves both d′
 * routines.
 */
#include "analysis/planning/sample_size.h"

#include "analysis/designs/psychometric_function.h"
#include "analysis/designs/same_different.h"
#include "analysis/files/header_binding.h"
#include "analysis/numbers/normal_distribution.h"
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/planning/binomial_power.h"
#include "analysis/two_by_two/proportion_intervals.h"
#include "calculation/number_text.h"

#include <cmath>
#include <numbers>

namespace varnelle::analysis {

namespace {

// Up to the next whole number; a count a few units in the last place past a
// whole number, as rounding leaves it, is that number.
long long roundedUp(double value)
{
    // The shift down is relative to the value's size, so it absorbs rounding noise at any scale:
    // 385.0000000000001 gives 385, while 384.5 still gives 385. Zero gives 0, which is why callers
    // wrap the result in std::max(1LL, ...).
    return static_cast<long long>(std::ceil(value - std::abs(value) * 1e-12));
}

bool inOpenUnit(double value)
{
    // Both bounds are strict, and NaN fails both comparisons, so a NaN input is rejected as well.
    return value > 0 && value < 1;
}

// The z of the test at alpha: Φ⁻¹(1 − α/2) two-sided, Φ⁻¹(1 − α) one-sided.
double alphaZ(double alpha, bool twoSided)
{
    // twoSidedZ takes a confidence level, so 1 − α yields the two-sided z and 1 − 2α yields the
    // one-sided z. At α = 0.05 these are about 1.96 and 1.645.
    return twoSidedZ(twoSided ? 1 - alpha : 1 - 2 * alpha);
}

const char* sidesName(bool twoSided)
{
    return twoSided ? "two-sided" : "one-sided";
}

// Shared checks for the plans that test: alpha, then exactly one of power and count, then
// whichever of the two was given. The first failure found is the one reported. nOption is the
// count's option name as used in the messages.
std::optional<PlanProblem> commonProblem(
    double alpha, const std::optional<double>& power, const std::optional<double>& n, const char* nOption)
{
    if (!inOpenUnit(alpha))
        return PlanProblem{"--alpha: " + numberInMessage(alpha) + " is not between 0 and 1; use a level such as 0.05."};
    // One equality catches both wrong cases: both inputs given, or neither given.
    if (power.has_value() == n.has_value())
        return PlanProblem{std::string("--power and ") + nOption + (power ? " are both given" : " are both missing") +
            ": give --power for the number needed, or " + nOption + " for the power it gives."};
    if (power && !inOpenUnit(*power))
        return PlanProblem{"--power: " + numberInMessage(*power) + " is not between 0 and 1; use a power such as 0.8."};
    // Written as a negated conjunction, so NaN is rejected too. The 1e15 cap keeps the count well
    // inside the whole numbers a double holds exactly, before the later casts to long long.
    if (n && !(*n >= 1 && *n == std::floor(*n) && *n <= 1e15))
        return PlanProblem{std::string(nOption) + ": " + numberInMessage(*n) + " is not a whole number of 1 or more."};
    return std::nullopt;
}

PlanField field(std::string key, std::string label, double value)
{
    return {std::move(key), std::move(label), value};
}

PlanField count(std::string key, std::string label, long long value)
{
    return {std::move(key), std::move(label), value};
}

PlanField text(std::string key, std::string label, std::string value)
{
    return {std::move(key), std::move(label), std::move(value)};
}

// An absent value still yields the field, with std::monostate as its value, so an answer's field
// list keeps the same keys whether or not an optional input was given.
PlanField maybe(std::string key, std::string label, const std::optional<double>& value)
{
    if (value)
        return field(std::move(key), std::move(label), *value);
    return {std::move(key), std::move(label), std::monostate{}};
}

// The binormal ROC curve's f and g of Obuchowski and McClish (1997) at a and b.
struct Binormal {
    // The binormal intercept; the slope b is fixed at 1 throughout.
    double a = 0;
    // ∂A/∂a of A = Φ(a/√(1 + b²)).
    double f = 0;
    // ∂A/∂b of the same area, which is zero at an area of 0.5, where a = 0.
    double g = 0;
};

Binormal binormal(double area)
{
    // With b = 1, A = Φ(a/√2), so a = √2 Φ⁻¹(area). For example, an area of 0.5 gives a = 0, g = 0
    // and f = 1/√(4π) ≈ 0.282.
    constexpr double b = 1;
    Binormal curve;
    curve.a = std::numbers::sqrt2 * normalQuantile(area);
    const double spread = 1 + b * b;
    const double height = std::exp(-curve.a * curve.a / (2 * spread));
    curve.f = height / std::sqrt(2 * std::numbers::pi * spread);
    curve.g = -height * curve.a * b / std::sqrt(2 * std::numbers::pi * spread * spread * spread);
    return curve;
}

// V(Â) × n₁ at κ cases without the condition for each with it (b = 1).
double binormalVariance(const Binormal& c, double kappa)
{
    // The variance per case with the condition: divide by n₁ to get V(Â). At an area of 0.5 and κ
    // = 1 it is f² × 2 ≈ 0.159.
    return c.f * c.f * (1 + 1 / kappa + c.a * c.a / 2) + c.g * c.g * (1 + kappa) / (2 * kappa);
}

// Cov(Â₁, Â₂) × n₁, the correlation r alike in both groups (b = 1).
double binormalCovariance(const Binormal& c1, const Binormal& c2, double r, double kappa)
{
    // The cross terms in r and r² pair each curve's f and g with the other's, so when r = 0 the
    // covariance is 0.
    return c1.f * c2.f * (r + r / kappa + r * r * c1.a * c2.a / 2) +
        c1.g * c2.g * (r * r + kappa * r * r) / (2 * kappa) + c1.f * c2.g * r * r * c1.a / 2 +
        c2.f * c1.g * r * r * c2.a / 2;
}

// Hanley and McNeil's (1982) SE² of an area from n₁ cases with the condition and n₀ without.
double hanleyMcNeilVariance(double area, double n1, double n0)
{
    // Unlike the binormal variances, this one already divides by n₁n₀, so it is not a per-case
    // quantity. For A = 0.5 and n₁ = n₀ = 2: Q₁ = Q₂ = 1/3, giving (0.25 + 1/12 + 1/12) / 4 ≈
    // 0.104.
    const double q1 = area / (2 - area);
    const double q2 = 2 * area * area / (1 + area);
    return (area * (1 - area) + (n1 - 1) * (q1 - area * area) + (n0 - 1) * (q2 - area * area)) / (n1 * n0);
}

// The variances of the estimate under the null and the alternative at n₁ and n₀.
struct AucVariances {
    double null = 0;
    double alternative = 0;
};

AucVariances aucVariances(const AucPlan& plan, double n1, double n0)
{
    // κ is the ratio of cases without the condition to cases with it, as the binormal variances
    // expect.
    const double kappa = n0 / n1;
    if (plan.variance == AucVariance::ObuchowskiMcClish) {
        const Binormal first = binormal(plan.auc);
        // For a single area, the null hypothesis puts the area at chance, so the null variance is
        // taken at 0.5 and the alternative at the planned area.
        if (!plan.aucB)
            return {binormalVariance(binormal(0.5), kappa) / n1, binormalVariance(first, kappa) / n1};
        const Binormal second = binormal(*plan.aucB);
        const double v1 = binormalVariance(first, kappa);
        const double v2 = binormalVariance(second, kappa);
        const double c = binormalCovariance(first, second, plan.correlation, kappa);
        // Under the null both areas equal A, so the variance of the difference is 2V_A − 2C. Under
        // the alternative it is V_A + V_B − 2C.
        return {(2 * v1 - 2 * c) / n1, (v1 + v2 - 2 * c) / n1};
    }
    const double v1 = hanleyMcNeilVariance(plan.auc, n1, n0);
    if (!plan.aucB)
        return {hanleyMcNeilVariance(0.5, n1, n0), v1};
    const double v2 = hanleyMcNeilVariance(*plan.aucB, n1, n0);
    const double r = plan.correlation;
    // Here r correlates the standard errors rather than entering the variances themselves. This
    // gives the same null and alternative shapes as the binormal branch.
    return {2 * v1 * (1 - r), v1 + v2 - 2 * r * std::sqrt(v1 * v2)};
}

double aucPower(const AucPlan& plan, double n1, double n0)
{
    const double gap = std::abs(plan.auc - plan.aucB.value_or(0.5));
    const AucVariances v = aucVariances(plan, n1, n0);
    // The normal approximation Φ((|Δ| − z_α SE₀) / SE_Δ), with the far tail of a two-sided test
    // left out.
    return normalCdf((gap - alphaZ(plan.alpha, plan.twoSided) * std::sqrt(v.null)) / std::sqrt(v.alternative));
}

std::string designLabel(const DesignPlan& plan)
{
    if (plan.design == Design::MultipleAfc)
        return std::to_string(plan.alternatives) + "-AFC";
    if (plan.design == Design::SameDifferent)
        return std::string("same–different, ") + modelName(plan.model);
    return designName(plan.design);
}

// SameDifferent, and any value the switch does not return for, falls through to the citation after
// the switch.
const char* designSource(Design design)
{
    switch (design) {
    case Design::TwoAfc:
    case Design::MultipleAfc:
        return "Green and Swets (1966); Macmillan and Creelman (2005)";
    case Design::Triangle:
        return "Frijters (1979); Ennis (1993)";
    case Design::DuoTrio:
        return "Ennis (1993)";
    case Design::Tetrad:
        return "Ennis, Ennis, Yip and O'Mahony (1998)";
    case Design::Abx:
        return "Macmillan and Creelman (2005)";
    case Design::SameDifferent:
        break;
    }
    return "Macmillan, Kaplan and Creelman (1977); Macmillan and Creelman (2005)";
}

// Each rate's binomial variance over the squared density at its z, with the
// rate and its complement each from its own tail: d′'s variance per trial.
double perTrialVariance(double z)
{
    // The rate and its complement each come from their own tail, so a rate near 1 keeps its small
    // complement accurately. For example, z = 0 gives 0.25 / 0.3989² ≈ 1.571.
    const double rate = normalCdf(z);
    const double complement = normalUpperTail(z);
    const double density = normalDensity(z);
    return rate * complement / (density * density);
}

} // namespace

// The normal half-width is z√(P(1 − P)/n). The exact half-width is half the width of the
// Clopper–Pearson interval at the rounded expected count, and stays empty when exactInterval gives
// no interval.
ProportionHalfWidths proportionHalfWidths(const ProportionPlan& plan, double n)
{
    ProportionHalfWidths widths;
    const double z = twoSidedZ(plan.confidence);
    widths.normal = z * std::sqrt(plan.expected * (1 - plan.expected) / n);
    if (const auto exact = exactInterval(std::round(plan.expected * n), n, plan.confidence))
        widths.exact = (exact->high - exact->low) / 2;
    return widths;
}

double dPrimeHalfWidth(const DPrimePlan& plan, double signalTrials, double noiseTrials)
{
    // d′ = z(H) − z(F), with the hit z at d′/2 − c and the false-alarm z at −d′/2 − c. The two
    // variances add, each over its own number of trials.
    const double signal = perTrialVariance(plan.dPrime / 2 - plan.criterion);
    const double noise = perTrialVariance(-plan.dPrime / 2 - plan.criterion);
    return twoSidedZ(plan.confidence) * std::sqrt(signal / signalTrials + noise / noiseTrials);
}

PlanOutcome planProportion(const ProportionPlan& plan)
{
    const char* measure = plan.specificity ? "specificity" : "sensitivity";
    // The range is checked before the endpoints, so 0 and 1 get their own message saying that P(1
    // − P) is zero, rather than a range error.
    if (!(plan.expected >= 0 && plan.expected <= 1))
        return PlanProblem{"--expected: " + numberInMessage(plan.expected) + " is not a proportion from 0 to 1."};
    if (plan.expected == 0 || plan.expected == 1)
        return PlanProblem{std::string("An expected ") + measure + " of " + numberInMessage(plan.expected) +
            " has no spread, P(1 − P) = 0, so the formula gives no number of people; plan for the value below 1 "
            "(or above 0) you would still want to estimate, such as 0.95."};
    if (!inOpenUnit(plan.halfWidth))
        return PlanProblem{"--half-width: " + numberInMessage(plan.halfWidth) +
            " is not between 0 and 1; give the interval's half-width as a proportion, such as 0.05."};
    if (!inOpenUnit(plan.confidence))
        return PlanProblem{"--confidence: " + numberInMessage(plan.confidence) + " is not between 0 and 1."};
    if (plan.baseRate && !(*plan.baseRate >= 0 && *plan.baseRate <= 1))
        return PlanProblem{"--base-rate must be a number from 0 to 1, such as 0.32."};
    // The share of all people on whom the measure is estimated: the base rate for sensitivity, and
    // one minus it for specificity.
    const std::optional<double> share =
        plan.baseRate ? std::optional(plan.specificity ? 1 - *plan.baseRate : *plan.baseRate) : std::nullopt;
    if (share && *share == 0)
        return PlanProblem{std::string("At a base rate of ") + numberInMessage(*plan.baseRate) + " no one is " +
            (plan.specificity ? "without" : "with") + " the condition, so no number of people estimates the " +
            measure + "."};

    const double z = twoSidedZ(plan.confidence);
    // For example, at 95% confidence, an expected value of 0.9 and a half-width of 0.05: 1.96² ×
    // 0.09 / 0.0025 ≈ 138.3, which rounds up to 139 people in the group.
    const double raw = z * z * plan.expected * (1 - plan.expected) / (plan.halfWidth * plan.halfWidth);
    const long long group = std::max(1LL, roundedUp(raw));
    // The count the exact interval is taken at; for the example above, 0.9 × 139 = 125.1 rounds to
    // 125.
    const double expectedCount = std::round(plan.expected * static_cast<double>(group));
    const auto exact = exactInterval(expectedCount, static_cast<double>(group), plan.confidence);
    const auto exactHalfWidth = proportionHalfWidths(plan, static_cast<double>(group)).exact;

    std::optional<long long> everyone;
    if (share)
        everyone = std::max(group, roundedUp(raw / *share));

    PlanAnswer answer;
    answer.what = measure;
    const std::string side = plan.specificity ? "without" : "with";
    answer.fields = {
        field("expected", std::string("Expected ") + measure, plan.expected),
        field("half_width", "Half-width wanted", plan.halfWidth),
        maybe("base_rate", "Base rate", plan.baseRate),
        field("confidence", "Confidence", plan.confidence),
        everyone ? count("n", "People in all", *everyone) : PlanField{"n", "People in all", std::monostate{}, true},
        count(
            plan.specificity ? "n_without_condition" : "n_with_condition", "People " + side + " the condition", group),
        maybe("exact_ci_low", "Exact interval, low", exact ? std::optional(exact->low) : std::nullopt),
        maybe("exact_ci_high", "Exact interval, high", exact ? std::optional(exact->high) : std::nullopt),
        maybe("exact_half_width", "Exact half-width", exactHalfWidth),
    };
    answer.formula = std::string("n = z² P(1 − P) / W² ") + side + " the condition; all people N = n / " +
        (plan.specificity ? "(1 − B)" : "B");
    answer.source = "Buderer (1996), Acad Emerg Med 3:895–900";
    if (!share)
        answer.notes.emplace_back("Give --base-rate for the number of all people to recruit; without it only those " +
            side + " the condition are counted.");
    answer.notes.emplace_back("The exact interval is Clopper and Pearson's (1934) at " + shortestText(expectedCount) +
        " of " + std::to_string(group) + ", the expected count; its half-width is half its width.");
    // The note appears only when an exact half-width exists and is wider than the half-width
    // wanted.
    if (exactHalfWidth && *exactHalfWidth > plan.halfWidth)
        answer.notes.emplace_back("The exact interval is wider than ±" + shortestText(plan.halfWidth) +
            ": the normal approximation behind n is too narrow this near 0 or 1, so plan for more people.");
    return answer;
}

PlanOutcome planAuc(const AucPlan& plan)
{
    // The common checks come first, then the areas, the correlation and the ratio. The first
    // failure is returned.
    if (auto problem = commonProblem(plan.alpha, plan.power, plan.nPositive, "--n"))
        return *problem;
    if (!inOpenUnit(plan.auc))
        return PlanProblem{"--auc: " + numberInMessage(plan.auc) + " is not between 0 and 1."};
    if (plan.aucB && !inOpenUnit(*plan.aucB))
        return PlanProblem{"--auc-b: " + numberInMessage(*plan.aucB) + " is not between 0 and 1."};
    if (!(plan.correlation > -1 && plan.correlation < 1))
        return PlanProblem{"--correlation: " + numberInMessage(plan.correlation) +
            " is not between −1 and 1; give the correlation of the two areas' estimates, such as 0.5."};
    if (!(plan.ratio > 0 && std::isfinite(plan.ratio)))
        return PlanProblem{"--ratio: " + numberInMessage(plan.ratio) +
            " is not a positive number; give the cases without the condition for each case with it, such as 1."};
    const double other = plan.aucB.value_or(0.5);
    // Equal areas give a zero gap, which the sample-size formula would divide by.
    if (plan.auc == other)
        return PlanProblem{plan.aucB ? std::string("The two areas are equal, so there is no difference to find and "
                                                   "no number of cases gives it power.")
                                     : std::string("An area of 0.5 is chance itself, so there is no difference from "
                                                   "0.5 to find and no number of cases gives it power.")};

    double n1 = 0;
    if (plan.power) {
        const double gap = std::abs(plan.auc - other);
        const double za = alphaZ(plan.alpha, plan.twoSided);
        const double zb = normalQuantile(*plan.power);
        double exact = 0;
        if (plan.variance == AucVariance::ObuchowskiMcClish) {
            // Both variances are V/n₁: n₁ in closed form.
            const AucVariances unit = aucVariances(plan, 1, plan.ratio);
            const double root = za * std::sqrt(unit.null) + zb * std::sqrt(unit.alternative);
            // A root of 0 or less, from a very low power wanted, leads to 0 here and then to one
            // case after the max below.
            exact = root > 0 ? root * root / (gap * gap) : 0;
        } else {
            // Hanley and McNeil's variance needs two cases of each kind.
            double low = 2;
            double high = 2;
            while (aucPower(plan, high, plan.ratio * high) < *plan.power && high < 1e12)
                high *= 2;
            // At most 200 halvings, stopping at a relative gap of 10⁻⁹. high always stays on the
            // side that reaches the power, so when 2 already suffices the loop is skipped and the
            // answer is 2.
            for (int i = 0; i < 200 && high - low > 1e-9 * high; ++i) {
                const double middle = (low + high) / 2;
                (aucPower(plan, middle, plan.ratio * middle) < *plan.power ? low : high) = middle;
            }
            exact = high;
        }
        // The doubling stops only past 10¹² or when the power is met, so an unmet power shows up
        // here as a count over 10¹².
        if (!std::isfinite(exact) || exact > 1e12)
            return PlanProblem{"The difference is too small for any number of cases up to 10¹² to reach that power."};
        n1 = static_cast<double>(std::max(1LL, roundedUp(exact)));
    } else {
        n1 = *plan.nPositive;
    }
    // For example, a ratio of 1.5 with n₁ = 41 gives 61.5, which rounds up to 62 cases without the
    // condition. In count mode n₁ is the given count.
    const double n0 = static_cast<double>(std::max(1LL, roundedUp(plan.ratio * n1)));
    // In count mode n₁ can be 1, and a small ratio can make n₀ fall below 2 in either mode.
    if (plan.variance == AucVariance::HanleyMcNeil && (n1 < 2 || n0 < 2))
        return PlanProblem{"Hanley and McNeil's variance needs at least 2 cases with the condition and 2 without."};

    PlanAnswer answer;
    answer.what = "auc";
    const bool obuchowski = plan.variance == AucVariance::ObuchowskiMcClish;
    answer.fields = {
        field("auc", plan.aucB ? "Area A" : "Area", plan.auc),
        maybe("auc_b", "Area B", plan.aucB),
        plan.aucB ? field("correlation", "Correlation", plan.correlation)
                  : PlanField{"correlation", "Correlation", std::monostate{}},
        field("alpha", "Alpha", plan.alpha),
        text("sides", "Test", sidesName(plan.twoSided)),
        field("ratio", "Without per with the condition", plan.ratio),
        text("variance", "Variance", obuchowski ? "obuchowski-mcclish" : "hanley-mcneil"),
        maybe("target_power", "Power wanted", plan.power),
        count("n_positive", "Cases with the condition", static_cast<long long>(n1)),
        count("n_negative", "Cases without", static_cast<long long>(n0)),
        count("n", "Cases in all", static_cast<long long>(n1 + n0)),
        field("power", "Power", aucPower(plan, n1, n0)),
    };
    if (obuchowski) {
        answer.formula = plan.aucB
            ? "n₁ = (z_α √V₀ + z_β √V_Δ)² / (A − B)², V_Δ = V_A + V_B − 2C, V₀ = 2V_A − 2C; V = f²(1 + b²/κ + a²/2) + "
              "g² b²(1 + κ)/(2κ), binormal a = √2 Φ⁻¹(area), b = 1, correlation r in both groups"
            : "n₁ = (z_α √V₀ + z_β √V_A)² / (A − 0.5)²; V = f²(1 + b²/κ + a²/2) + g² b²(1 + κ)/(2κ), binormal "
              "a = √2 Φ⁻¹(A), b = 1, V₀ at A = 0.5; κ = n₀/n₁";
        answer.source = "Obuchowski and McClish (1997), Stat Med 16:1529–1542, as pROC's power.roc.test";
    } else {
        answer.formula = plan.aucB
            ? "power = Φ((|A − B| − z_α SE₀) / SE_Δ), SE_Δ² = SE_A² + SE_B² − 2r SE_A SE_B, SE₀² = 2 SE_A² (1 − r); "
              "SE² = [A(1 − A) + (n₁ − 1)(Q₁ − A²) + (n₀ − 1)(Q₂ − A²)] / (n₁ n₀), Q₁ = A/(2 − A), Q₂ = 2A²/(1 + A)"
            : "power = Φ((|A − 0.5| − z_α SE₀) / SE_A), SE² = [A(1 − A) + (n₁ − 1)(Q₁ − A²) + (n₀ − 1)(Q₂ − A²)] / "
              "(n₁ n₀), Q₁ = A/(2 − A), Q₂ = 2A²/(1 + A), SE₀ at A = 0.5";
        answer.source = plan.aucB ? "Hanley and McNeil (1982), Radiology 143:29–36; (1983), Radiology 148:839–843"
                                  : "Hanley and McNeil (1982), Radiology 143:29–36";
    }
    answer.notes.emplace_back(plan.twoSided
            ? "The test is two-sided at alpha, as pROC's power.roc.test: z_α = Φ⁻¹(1 − α/2), "
              "the far tail left out of the power."
            : "The test is one-sided at alpha: z_α = Φ⁻¹(1 − α).");
    if (plan.power)
        answer.notes.emplace_back("The numbers of cases are rounded up, so the power they give is at least the power "
                                  "wanted.");
    return answer;
}

PlanOutcome planDPrime(const DPrimePlan& plan)
{
    if (!std::isfinite(plan.dPrime))
        return PlanProblem{"--d-prime: " + numberInMessage(plan.dPrime) + " is not a finite number."};
    if (!(plan.halfWidth > 0 && std::isfinite(plan.halfWidth)))
        return PlanProblem{"--half-width: " + numberInMessage(plan.halfWidth) +
            " is not a positive number; give the half-width of d′'s interval, such as 0.25."};
    if (!inOpenUnit(plan.signalShare))
        return PlanProblem{"--base-rate: " + numberInMessage(plan.signalShare) +
            " is not between 0 and 1; a yes–no task needs signal and noise trials both."};
    if (!std::isfinite(plan.criterion))
        return PlanProblem{"--criterion: " + numberInMessage(plan.criterion) + " is not a finite number."};
    if (!inOpenUnit(plan.confidence))
        return PlanProblem{"--confidence: " + numberInMessage(plan.confidence) + " is not between 0 and 1."};

    // Under the equal-variance model the criterion c shifts both z's alike, and their difference
    // stays d′.
    const double zHit = plan.dPrime / 2 - plan.criterion;
    const double zFalseAlarm = -plan.dPrime / 2 - plan.criterion;
    const double signal = perTrialVariance(zHit);
    const double noise = perTrialVariance(zFalseAlarm);
    const double z = twoSidedZ(plan.confidence);
    // The total number of trials N, with each rate's variance divided by its share of trials. For
    // example, with d′ = 1, c = 0, W = 0.25, a share of 0.5 and 95% confidence, each variance is
    // about 1.721, so N ≈ 3.8416 × 6.884 / 0.0625 ≈ 423.
    const double raw =
        z * z * (signal / plan.signalShare + noise / (1 - plan.signalShare)) / (plan.halfWidth * plan.halfWidth);
    // A rate very near 0 or 1 makes the density tiny and the variance huge or infinite, so that
    // case is reported rather than turned into a count.
    if (!std::isfinite(raw) || raw > 1e15)
        return PlanProblem{"At this d′ and criterion a rate is so near 0 or 1 that no number of trials up to 10¹⁵ "
                           "estimates d′ to that half-width."};
    // Each share is rounded up on its own. In the example, 211.6 gives 212 of each kind, 424
    // trials in all.
    const long long nSignal = std::max(1LL, roundedUp(plan.signalShare * raw));
    const long long nNoise = std::max(1LL, roundedUp((1 - plan.signalShare) * raw));
    // The half-width at the rounded counts; rounding up the counts can only bring it to the
    // half-width wanted or below.
    const double reached = dPrimeHalfWidth(plan, static_cast<double>(nSignal), static_cast<double>(nNoise));

    PlanAnswer answer;
    answer.what = "d-prime";
    answer.fields = {
        field("d_prime", "d′", plan.dPrime),
        field("half_width", "Half-width wanted", plan.halfWidth),
        field("signal_share", "Share of signal trials", plan.signalShare),
        field("criterion", "Criterion c", plan.criterion),
        field("confidence", "Confidence", plan.confidence),
        field("hit_rate", "Hit rate expected", normalCdf(zHit)),
        field("false_alarm_rate", "False alarm rate expected", normalCdf(zFalseAlarm)),
        count("n", "Trials in all", nSignal + nNoise),
        count("n_signal", "Signal trials", nSignal),
        count("n_noise", "Noise trials", nNoise),
        field("achieved_half_width", "Half-width they give", reached),
    };
    answer.formula = "N = z² [H(1 − H) / (B φ(Φ⁻¹(H))²) + F(1 − F) / ((1 − B) φ(Φ⁻¹(F))²)] / W², H = Φ(d′/2 − c), "
                     "F = Φ(−d′/2 − c)";
    answer.source = "Gourevitch and Galanter (1967), Psychometrika 32:25–33; Macmillan and Creelman (2005)";
    answer.notes.emplace_back("The standard error is that of d′ from the counts, the rates binomial over their own "
                              "trials; the observer is taken at criterion c (0: unbiased).");
    return answer;
}

PlanOutcome planDesign(const DesignPlan& plan)
{
    if (auto problem = commonProblem(plan.alpha, plan.power, plan.n, "--n"))
        return *problem;
    if (!(std::isfinite(plan.dPrime) && plan.dPrime >= 0))
        return PlanProblem{"--d-prime: " + numberInMessage(plan.dPrime) +
            " is not a number of 0 or more; the designs' d′ is never negative."};
    if (plan.design == Design::MultipleAfc && plan.alternatives < 2)
        return PlanProblem{"--alternatives: m-AFC needs 2 or more alternatives."};
    // This check runs only in count mode; in power mode the same limit bounds smallestTrials'
    // search.
    if (plan.n && *plan.n > largestDesignTrials)
        return PlanProblem{"--n: the exact search goes up to 1,000,000,000 trials."};

    double correct = 0;
    double chance = 0.5;
    if (plan.design == Design::SameDifferent) {
        // Same–different keeps chance at 0.5, as the note below explains. Every other design takes
        // its chance from its psychometric function.
        correct = sameDifferentBestProportionCorrect(plan.model, plan.dPrime).value;
    } else {
        const PsychometricFunction function(plan.design, plan.alternatives);
        correct = function.at(plan.dPrime).value;
        chance = function.chance();
    }
    if (plan.dPrime == 0)
        correct = chance; // exactly, whatever the quadrature's last digits
    // Written as a negation, so a NaN proportion correct also counts as at chance. In count mode
    // an at-chance design still goes on, and its power is the test's size.
    const bool atChance = !(correct > chance);
    if (atChance && plan.power)
        return PlanProblem{"At d′ = " + shortestText(plan.dPrime) +
            " the design is at chance: the test's power is its size, at most alpha (" + shortestText(plan.alpha) +
            "), whatever the number of trials, so no number of trials reaches a power of " + shortestText(*plan.power) +
            "."};

    double n = 0;
    std::optional<double> critical;
    double power = 0;
    if (plan.power) {
        // Gives the fewest trials whose exact power reaches the target, with their critical count
        // and power, or nothing if none up to the limit do.
        const auto found = smallestTrials(chance, correct, plan.alpha, *plan.power, largestDesignTrials);
        if (!found)
            return PlanProblem{"At d′ = " + shortestText(plan.dPrime) + " the proportion correct, " +
                shortestText(correct) + ", is so near chance that more than 1,000,000,000 trials would be needed."};
        n = found->n;
        critical = found->critical;
        power = found->power;
    } else {
        n = *plan.n;
        // May give no critical count, when even every trial correct is not significant at alpha;
        // the power is then 0, and a note says so.
        critical = criticalCount(n, chance, plan.alpha);
        power = critical ? binomialUpperTail(n, correct, *critical) : 0;
    }

    PlanAnswer answer;
    answer.what = "design";
    answer.fields = {
        text("design", "Design", designName(plan.design)),
        plan.design == Design::MultipleAfc ? count("alternatives", "Alternatives", plan.alternatives)
                                           : PlanField{"alternatives", "Alternatives", std::monostate{}},
        plan.design == Design::SameDifferent ? text("model", "Model", modelName(plan.model))
                                             : PlanField{"model", "Model", std::monostate{}},
        field("d_prime", "d′", plan.dPrime),
        field("proportion_correct", "Proportion correct", correct),
        field("chance", "Chance", chance),
        field("alpha", "Alpha", plan.alpha),
        text("sides", "Test", "one-sided"),
        maybe("target_power", "Power wanted", plan.power),
        count("n", "Trials", static_cast<long long>(n)),
        critical ? count("critical_correct", "Correct needed", static_cast<long long>(*critical))
                 : PlanField{"critical_correct", "Correct needed", std::monostate{}},
        field("power", "Power", power),
    };
    answer.formula = "critical k: the smallest k with P(X ≥ k | n, chance) ≤ α; power = P(X ≥ k | n, Pc(d′)), X "
                     "binomial" +
        std::string(plan.power ? "; n the fewest trials whose power reaches the target" : "");
    answer.source = std::string("the exact binomial test against chance, one-sided; Pc(d′) of ") + designLabel(plan) +
        ": " + designSource(plan.design);
    answer.notes.emplace_back("One-sided: a proportion correct below chance is no evidence of discrimination (d′ is 0 "
                              "or more), so only counts above chance speak against it.");
    if (plan.design == Design::SameDifferent)
        answer.notes.emplace_back(
            "Same–different: the proportion correct of an observer at the best criterion, with as "
            "many same as different trials; with equal numbers chance is 0.5 whatever the "
            "criterion.");
    if (atChance)
        answer.notes.emplace_back("At d′ = " + shortestText(plan.dPrime) +
            " the design is at chance, so the power is the test's size, at most alpha: no number of trials gives "
            "it more.");
    if (!critical)
        answer.notes.emplace_back("With " + std::to_string(static_cast<long long>(n)) +
            " trials not even all correct is significant at alpha, so the power is 0.");
    // Exact binomial power zigzags as the number of trials grows, so the next count is checked. If
    // it falls below the target again, the answer carries a warning.
    if (plan.power && exactBinomialPower(n + 1, chance, correct, plan.alpha) < *plan.power)
        answer.notes.push_back("Exact power rises unevenly with the number of trials: " +
            groupedNumber(static_cast<unsigned long long>(n) + 1) +
            " trials give less than the target again; this is the fewest that reach it.");
    return answer;
}

PlanOutcome planPaired(const PairedPlan& plan)
{
    if (auto problem = commonProblem(plan.alpha, plan.power, plan.nWithCondition, "--n"))
        return *problem;
    // Each sensitivity is checked as a closed proportion, and the first one out of range is named
    // in the message.
    for (const auto& [option, value] :
        {std::pair{"--sensitivity-a", plan.sensitivityA}, std::pair{"--sensitivity-b", plan.sensitivityB}})
        if (!(value >= 0 && value <= 1))
            return PlanProblem{
                std::string(option) + ": " + numberInMessage(value) + " is not a proportion from 0 to 1."};
    if (!(plan.discordant > 0 && plan.discordant <= 1))
        return PlanProblem{"--discordant: " + numberInMessage(plan.discordant) +
            " is not a proportion above 0 and at most 1; give the share of people with the condition on whom the "
            "tests disagree."};
    if (plan.baseRate && !(*plan.baseRate > 0 && *plan.baseRate <= 1))
        return PlanProblem{"--base-rate must be above 0 and at most 1: at 0 no one has the condition."};
    const double delta = plan.sensitivityA - plan.sensitivityB;
    const double psi = plan.discordant;
    if (delta == 0)
        return PlanProblem{"The two sensitivities are equal, so there is no difference to find and no number of "
                           "people gives McNemar's test power."};
    // The four cells the sensitivities and the discordant share imply.
    const double aOnly = (psi + delta) / 2;
    const double bOnly = (psi - delta) / 2;
    // Allows for rounding in inputs that sit exactly on a bound.
    const double tolerance = 1e-12;
    // If ψ < |δ|, one of the two discordant cells would be negative.
    if (psi < std::abs(delta) - tolerance)
        return PlanProblem{"--discordant " + shortestText(psi) + " is below |" + shortestText(plan.sensitivityA) +
            " − " + shortestText(plan.sensitivityB) + "| = " + formatNumber(std::abs(delta)) +
            ": the tests must disagree on at least as many people as their sensitivities differ by."};
    // The other two cells, both positive (P_A minus A only) and both negative (1 − P_A minus B
    // only), must also be non-negative. In the example these are 0.78 and 0.08, and the four cells
    // sum to 1.
    if (plan.sensitivityA - aOnly < -tolerance || 1 - plan.sensitivityA - bOnly < -tolerance)
        return PlanProblem{"--discordant " + shortestText(psi) +
            " is more disagreement than these sensitivities allow: at most " +
            formatNumber(std::min(plan.sensitivityA + plan.sensitivityB, 2 - plan.sensitivityA - plan.sensitivityB)) +
            "."};
    // The variance of the discordant difference per person, ψ − δ²; 0.13 in the example.
    const double spread = psi - delta * delta;
    const double za = alphaZ(plan.alpha, plan.twoSided);
    const auto powerAt = [&](double n) {
        return normalCdf((std::abs(delta) * std::sqrt(n) - za * std::sqrt(psi)) / std::sqrt(spread));
    };
    double nWith = 0;
    if (plan.power) {
        // In the example, at α = 0.05 two-sided and a power of 0.8: 1.96 × 0.374 + 0.842 × 0.361 ≈
        // 1.037. Its square over 0.01 gives 107.5, which rounds up to 108 people with the
        // condition.
        const double root = za * std::sqrt(psi) + normalQuantile(*plan.power) * std::sqrt(spread);
        const double raw = root > 0 ? root * root / (delta * delta) : 0;
        nWith = static_cast<double>(std::max(1LL, roundedUp(raw)));
    } else {
        nWith = *plan.nWithCondition;
    }

    PlanAnswer answer;
    answer.what = "paired";
    answer.fields = {
        field("sensitivity_a", "Sensitivity of A", plan.sensitivityA),
        field("sensitivity_b", "Sensitivity of B", plan.sensitivityB),
        field("discordant", "Share discordant", psi),
        field("alpha", "Alpha", plan.alpha),
        text("sides", "Test", sidesName(plan.twoSided)),
        maybe("target_power", "Power wanted", plan.power),
        count("n_with_condition", "People with the condition", static_cast<long long>(nWith)),
        field("power", "Power", powerAt(nWith)),
        maybe("base_rate", "Base rate", plan.baseRate),
        plan.baseRate ? count("n", "People in all", roundedUp(nWith / *plan.baseRate))
                      : PlanField{"n", "People in all", std::monostate{}, true},
    };
    answer.formula = "n = [z_α √ψ + z_β √(ψ − δ²)]² / δ², δ = P_A − P_B, ψ the share of people with the condition "
                     "on whom the tests disagree";
    answer.source = "Connor (1987), Biometrics 43:207–211";
    answer.notes.emplace_back(plan.twoSided ? "McNemar's test two-sided at alpha: z_α = Φ⁻¹(1 − α/2)."
                                            : "McNemar's test one-sided at alpha: z_α = Φ⁻¹(1 − α).");
    if (!plan.baseRate)
        answer.notes.emplace_back("Give --base-rate for the number of all people to recruit.");
    return answer;
}

} // namespace varnelle::analysis
