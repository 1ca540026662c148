#include "analysis/paired/paired_analysis.h"

#include "analysis/numbers/normal_distribution.h"
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/two_by_two/proportion_intervals.h"
#include "analysis/two_by_two/screening_measures.h"

#include <array>
#include <cmath>
#include <exception>
#include <tuple>
#include <vector>

namespace varnelle::analysis {

namespace {

// One multinomial sample and the gradient of a log ratio over its cells, in
// counts: var = Σ n g² − (Σ n g)² / N, the delta method.
struct GroupGradient {
    std::vector<double> counts;
    std::vector<double> gradient;
};

double deltaVariance(const std::vector<GroupGradient>& groups)
{
    // Σ n (g − ḡ)², ḡ the count-weighted mean: the same sum without the
    // cancellation of Σ n g² − (Σ n g)² / N where the gradients are alike.
    double variance = 0;
    for (const GroupGradient& group : groups) {
        double n = 0;
        double sum = 0;
        for (std::size_t i = 0; i < group.counts.size(); ++i) {
            n += group.counts[i];
            sum += group.counts[i] * group.gradient[i];
        }
        if (!(n > 0))
            continue;
        const double mean = sum / n;
        for (std::size_t i = 0; i < group.counts.size(); ++i) {
            const double apart = group.gradient[i] - mean;
            variance += group.counts[i] * apart * apart;
        }
    }
    return variance;
}

std::array<double, 4> cellsOf(const PairedOutcomes& o, double add)
{
    return {o.both + add, o.firstOnly + add, o.secondOnly + add, o.neither + add};
}

// The predictive values of A and B, and the variance of the log of their
// ratio, from the study's cells with `add` added to each.
struct PredictiveRatio {
    std::optional<double> a; // PPV or NPV of A
    std::optional<double> b;
    double variance = 0;
};

PredictiveRatio predictiveRatio(const PairedStudy& study, bool positive, std::optional<double> baseRate, double add)
{
    // Cells of the people the predictive value counts as right (with the
    // condition for PPV, without for NPV) and wrong, each by the results of A
    // and B as "the result the value is about": positive for PPV, negative
    // for NPV. So NPV is PPV with the groups swapped and results turned round.
    const PairedOutcomes right = positive ? study.with : negativeResults(study.without);
    const PairedOutcomes wrong = positive ? study.without : negativeResults(study.with);
    const std::array<double, 4> r = cellsOf(right, add);
    const std::array<double, 4> w = cellsOf(wrong, add);
    PredictiveRatio ratio;

    if (!baseRate) {
        // The cohort: the value is right / (right + wrong) among those with the result.
        const double rightA = r[0] + r[1];
        const double rightB = r[0] + r[2];
        const double allA = rightA + w[0] + w[1];
        const double allB = rightB + w[0] + w[2];
        if (allA > 0)
            ratio.a = rightA / allA;
        if (allB > 0)
            ratio.b = rightB / allB;
        if (rightA > 0 && rightB > 0) {
            // d log(rightA/allA) − d log(rightB/allB) over the eight cells.
            const double ra = 1 / rightA;
            const double rb = 1 / rightB;
            const double aa = 1 / allA;
            const double ab = 1 / allB;
            // The eight cells are one sample.
            ratio.variance = deltaVariance({{{r[0], r[1], r[2], r[3], w[0], w[1], w[2], w[3]},
                {ra - aa - rb + ab, ra - aa, -rb + ab, 0, -aa + ab, -aa, ab, 0}}});
        }
        return ratio;
    }

    // At a given base rate π: value = π' s / (π' s + (1 − π') f), where s is the
    // test's rate of the result among the right group, f among the wrong group,
    // and π' is π for PPV and 1 − π for NPV.
    const double prior = positive ? *baseRate : 1 - *baseRate;
    const double nRight = r[0] + r[1] + r[2] + r[3];
    const double nWrong = w[0] + w[1] + w[2] + w[3];
    if (nRight <= 0 || nWrong <= 0)
        return ratio;
    const double sA = (r[0] + r[1]) / nRight;
    const double sB = (r[0] + r[2]) / nRight;
    const double fA = (w[0] + w[1]) / nWrong;
    const double fB = (w[0] + w[2]) / nWrong;
    const double qA = prior * sA + (1 - prior) * fA;
    const double qB = prior * sB + (1 - prior) * fB;
    if (qA > 0)
        ratio.a = prior * sA / qA;
    if (qB > 0)
        ratio.b = prior * sB / qB;
    if (!(sA > 0 && sB > 0 && qA > 0 && qB > 0))
        return ratio;
    // d log value / d s = (1 − π') f / (s q); d log value / d f = −(1 − π') / q;
    // in counts each derivative is divided by its group's size.
    const double cA = (1 - prior) * fA / (sA * qA) / nRight;
    const double cB = (1 - prior) * fB / (sB * qB) / nRight;
    const double gA = -(1 - prior) / qA / nWrong;
    const double gB = -(1 - prior) / qB / nWrong;
    ratio.variance =
        deltaVariance({{{r.begin(), r.end()}, {cA - cB, cA, -cB, 0}}, {{w.begin(), w.end()}, {gA - gB, gA, -gB, 0}}});
    return ratio;
}

std::optional<std::string> countProblem(const PairedOutcomes& o, const char* group)
{
    const std::pair<const char*, double> counts[] = {
        {"both", o.both}, {"A only", o.firstOnly}, {"B only", o.secondOnly}, {"neither", o.neither}};
    for (const auto& [name, value] : counts) {
        const std::string which = std::string("The count of ") + name + " among those " + group + " the condition is ";
        if (!(std::isfinite(value) && value >= 0 && value == std::floor(value)))
            return which + numberInMessage(value) + "; counts must be whole numbers of 0 or more.";
        if (value > largestPairedCount)
            return which + numberInMessage(value) + ", more than the largest count taken, " + largestPairedCountText +
                ".";
    }
    return std::nullopt;
}

std::optional<Interval> proportionInterval(double successes, double trials, const PairedOptions& options, double z)
{
    if (options.interval == IntervalMethod::Exact)
        return exactInterval(successes, trials, options.confidence);
    return wilsonInterval(successes, trials, z);
}

PairedTest exported(const McNemarTest& test)
{
    return {test.chiSquare, test.p, test.exactP, test.midP};
}

std::string exactPAbsent(const char* measures)
{
    return std::string("McNemar's test of the ") + measures +
        " has more than 10^10 discordant pairs, too many for the exact binomial p to keep its digits; its exact p "
        "and mid-p are absent, and the χ² p stands for them.";
}

void addRatio(
    const std::optional<RatioEstimate>& estimate, std::optional<double>& value, std::optional<Interval>& interval)
{
    if (!estimate)
        return;
    value = estimate->value;
    interval = estimate->interval;
}

} // namespace

PairedOutcomes negativeResults(const PairedOutcomes& p)
{
    return {p.neither, p.secondOnly, p.firstOnly, p.both};
}

std::optional<RatioEstimate> relativePredictiveValue(
    const PairedStudy& study, bool positive, std::optional<double> baseRate, double z)
{
    const PredictiveRatio raw = predictiveRatio(study, positive, baseRate, 0);
    if (!raw.a || !raw.b || (*raw.a == 0 && *raw.b == 0))
        return std::nullopt;
    RatioEstimate estimate;
    estimate.value = *raw.b == 0 ? infinity : *raw.a / *raw.b;
    PredictiveRatio used = raw;
    if (!(raw.variance > 0 && std::isfinite(raw.variance)) || *raw.a == 0 || *raw.b == 0) {
        const PredictiveRatio adjusted = predictiveRatio(study, positive, baseRate, 0.5);
        // At a base rate of 0 or 1 the value is fixed whatever the counts, and
        // has no spread to find: the counts as they are say so.
        if (adjusted.a && adjusted.b && *adjusted.a > 0 && *adjusted.b > 0 && adjusted.variance > 0) {
            used = adjusted;
            estimate.halfAdded = true;
        }
    }
    Interval interval{estimate.value, estimate.value};
    if (used.a && used.b && *used.a > 0 && *used.b > 0 && std::isfinite(used.variance)) {
        const double centre = std::log(*used.a / *used.b);
        const double spread = z * std::sqrt(std::max(used.variance, 0.0));
        interval = {std::exp(centre - spread), std::exp(centre + spread)};
    }
    if (*raw.a == 0)
        interval.low = 0;
    if (*raw.b == 0)
        interval.high = infinity;
    estimate.interval = holding(interval, estimate.value);
    return estimate;
}

namespace {

PairedOutcome analysed(const PairedStudy& study, const PairedOptions& options)
{
    using enum PairedProblem::About;
    for (const auto& [group, outcomes, about] :
        {std::tuple{"with", study.with, With}, std::tuple{"without", study.without, Without}})
        if (auto problem = countProblem(outcomes, group))
            return PairedProblem{*problem, about};
    if (study.with.total() + study.without.total() > largestPairedCount)
        return PairedProblem{"There are " + numberInMessage(study.with.total() + study.without.total()) +
            " people in all, more than the largest count taken, " + largestPairedCountText + "."};
    if (!(options.confidence > 0 && options.confidence < 1))
        return PairedProblem{"The confidence level must be between 0 and 1, such as 0.95."};
    if (options.baseRate && !(*options.baseRate >= 0 && *options.baseRate <= 1))
        return PairedProblem{"The base rate must be a number from 0 to 1, such as 0.32."};
    const double nWith = study.with.total();
    const double nWithout = study.without.total();
    if (nWith + nWithout <= 0)
        return PairedProblem{"There are no people: give the counts of those with the condition, those without, "
                             "or both."};

    PairedAnalysis result;
    result.study = study;
    result.options = options;
    const double z = twoSidedZ(options.confidence);
    auto& notes = result.notes;

    if (nWith > 0) {
        const PairedOutcomes& w = study.with;
        result.sensitivityA = w.first() / nWith;
        result.sensitivityB = w.second() / nWith;
        result.sensitivityACi = proportionInterval(w.first(), nWith, options, z);
        result.sensitivityBCi = proportionInterval(w.second(), nWith, options, z);
        result.sensitivityDifference = (w.firstOnly - w.secondOnly) / nWith;
        result.sensitivityDifferenceCi = newcombePairedInterval(w, z);
        const McNemarTest test = mcnemarTest(w.firstOnly, w.secondOnly);
        result.mcnemarSensitivity = exported(test);
        if (!test.exactP)
            notes.push_back(exactPAbsent("sensitivities"));
        if (!test.discordant)
            notes.emplace_back("The tests agree on everyone with the condition (no one is positive on one test "
                               "only), so McNemar's test of the sensitivities has no discordant pairs to weigh: χ² "
                               "is 0 and every p is 1.");
        const auto relative = relativeProportion(w, z);
        addRatio(relative, result.relativeSensitivity, result.relativeSensitivityCi);
        if (!relative)
            notes.emplace_back("Neither test is positive for anyone with the condition, so the relative "
                               "sensitivity (0/0) is absent.");
        else if (w.second() == 0)
            notes.emplace_back("Test B is positive for no one with the condition, so the relative sensitivity is "
                               "infinite; its interval has only a lower end.");
        if (relative && relative->halfAdded)
            notes.emplace_back("The relative sensitivity's interval was found with 0.5 added to each cell, as the "
                               "counts as they are give it no spread or an infinite one.");
    } else {
        notes.emplace_back("No one with the condition was counted, so the sensitivities, their difference, "
                           "McNemar's test of them and the relative sensitivity are absent.");
    }

    if (nWithout > 0) {
        const PairedOutcomes negatives = negativeResults(study.without);
        result.specificityA = negatives.first() / nWithout;
        result.specificityB = negatives.second() / nWithout;
        result.specificityACi = proportionInterval(negatives.first(), nWithout, options, z);
        result.specificityBCi = proportionInterval(negatives.second(), nWithout, options, z);
        result.specificityDifference = (negatives.firstOnly - negatives.secondOnly) / nWithout;
        result.specificityDifferenceCi = newcombePairedInterval(negatives, z);
        const McNemarTest test = mcnemarTest(negatives.firstOnly, negatives.secondOnly);
        result.mcnemarSpecificity = exported(test);
        if (!test.exactP)
            notes.push_back(exactPAbsent("specificities"));
        if (!test.discordant)
            notes.emplace_back("The tests agree on everyone without the condition, so McNemar's test of the "
                               "specificities has no discordant pairs to weigh: χ² is 0 and every p is 1.");
        const auto relative = relativeProportion(negatives, z);
        addRatio(relative, result.relativeSpecificity, result.relativeSpecificityCi);
        if (!relative)
            notes.emplace_back("Both tests are positive for everyone without the condition, so the relative "
                               "specificity (0/0) is absent.");
        else if (negatives.second() == 0)
            notes.emplace_back("Test B is negative for no one without the condition, so the relative specificity "
                               "is infinite; its interval has only a lower end.");
        if (relative && relative->halfAdded)
            notes.emplace_back("The relative specificity's interval was found with 0.5 added to each cell, as the "
                               "counts as they are give it no spread or an infinite one.");
    } else {
        notes.emplace_back("No one without the condition was counted, so the specificities, their difference, "
                           "McNemar's test of them and the relative specificity are absent.");
    }

    // The predictive values: at the base rate given, else the sample's.
    if (options.predictiveValues && options.baseRate) {
        result.baseRateUsed = options.baseRate;
        if (nWith <= 0 || nWithout <= 0)
            notes.emplace_back("The predictive values at a given base rate need people with and without the "
                               "condition; the relative PPV and NPV are absent.");
    } else if (options.predictiveValues) {
        result.baseRateUsed = nWith / (nWith + nWithout); // every export says whose it is
    }
    const auto given = options.baseRate;
    if (options.predictiveValues && (!given || (nWith > 0 && nWithout > 0))) {
        for (const bool positive : {true, false}) {
            const auto relative = relativePredictiveValue(study, positive, given, z);
            const char* name = positive ? "PPV" : "NPV";
            addRatio(relative, positive ? result.relativePpv : result.relativeNpv,
                positive ? result.relativePpvCi : result.relativeNpvCi);
            if (!relative)
                notes.push_back(std::string("The relative ") + name + " is absent: " +
                    (positive ? "a test with no positive results, or a PPV of 0 for both, "
                              : "a test with no negative results, or an NPV of 0 for both, ") +
                    "leaves it undefined.");
            else if (std::isinf(relative->value))
                notes.push_back(std::string("Test B's ") + name + " is 0, so the relative " + name +
                    " is infinite; its interval has only a lower end.");
            if (relative && relative->halfAdded)
                notes.push_back(std::string("The relative ") + name +
                    "'s interval was found with 0.5 added to each cell, as the counts as they are give it no "
                    "spread or an infinite one.");
        }
    }

    PairedOutcomes everyone{study.with.both + study.without.both, study.with.firstOnly + study.without.firstOnly,
        study.with.secondOnly + study.without.secondOnly, study.with.neither + study.without.neither};
    result.kappa = cohensKappa(everyone);
    if (!result.kappa)
        notes.emplace_back("Each test gives everyone the same result, so the agreement expected by chance is "
                           "complete and kappa is undefined.");
    return result;
}

} // namespace

PairedOutcome analysePaired(const PairedStudy& study, const PairedOptions& options)
{
    // A special function that fails past the bounds checked is a message, never an end.
    try {
        return analysed(study, options);
    } catch (const std::exception& error) {
        return PairedProblem{std::string("These counts could not be analysed: ") + error.what()};
    }
}

} // namespace varnelle::analysis
