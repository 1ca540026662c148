#include "analysis/two_by_two/measure_catalogue.h"

#include <vector>

// Each entry names only what it has; GCC 12 warns of every member a
// designated initialiser leaves to its default, which here is the point.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace varnelle::analysis {

namespace {

using R = AnalysisResult;

constexpr std::string_view stanislaw = "Stanislaw and Todorov (1999)";
constexpr std::string_view newcombe = "Newcombe (1998) for the intervals";
constexpr std::string_view gourevitch = "normal, from the Gourevitch–Galanter standard error";

const MeasureEntry measureEntries[] = {
    {.id = "d_prime",
        .name = "d′",
        .maybe = &R::dPrime,
        .interval = &R::dPrimeCi,
        .standardError = &R::dPrimeSe,
        .intervalMethod = gourevitch,
        .definition = "How far apart the signal and noise distributions lie, in standard deviations: z(H) − z(F).",
        .source = stanislaw,
        .needs = MeasureNeeds::Correction},
    {.id = "c",
        .name = "c",
        .maybe = &R::c,
        .interval = &R::cCi,
        .standardError = &R::cSe,
        .intervalMethod = gourevitch,
        .definition = "Where the criterion stands from the point midway between the distributions: −(z(H) + "
                      "z(F))/2; above 0 leans to “no”, below 0 to “yes”.",
        .source = stanislaw,
        .needs = MeasureNeeds::Correction},
    {.id = "beta",
        .name = "β",
        .maybe = &R::beta,
        .definition = "The likelihood ratio of signal to noise at the criterion, e to the ln β; above 1 leans to "
                      "“no”.",
        .source = stanislaw,
        .needs = MeasureNeeds::Correction},
    {.id = "ln_beta",
        .name = "ln β",
        .maybe = &R::lnBeta,
        .definition = "The natural logarithm of β, (z(F)² − z(H)²)/2; 0 leans neither way.",
        .source = stanislaw,
        .needs = MeasureNeeds::Correction},
    {.id = "a_prime",
        .name = "A′",
        .maybe = &R::aPrime,
        .definition = "Sensitivity without normal distributions, from 0.5 (chance) to 1 (perfect).",
        .source = "Grier (1971); Stanislaw and Todorov (1999)",
        .needs = MeasureNeeds::Correction},
    {.id = "b_double_prime",
        .name = "B″",
        .maybe = &R::bDoublePrime,
        .definition = "The bias that goes with A′, from −1 (leans to “yes”) to 1 (leans to “no”).",
        .source = "Grier (1971); Stanislaw and Todorov (1999)",
        .needs = MeasureNeeds::Correction},
    {.id = "auc_from_d_prime",
        .name = "AUC from d′",
        .maybe = &R::aucFromDPrime,
        .interval = &R::aucFromDPrimeCi,
        .intervalMethod = "the ends of d′'s interval, as Φ(d′/√2)",
        .definition = "The area under the equal-variance ROC curve of d′, Φ(d′/√2): how often a signal gives more "
                      "evidence than noise.",
        .source = "Macmillan and Creelman (2005)",
        .needs = MeasureNeeds::Correction},
    {.id = "sensitivity",
        .name = "sensitivity",
        .always = &R::sensitivity,
        .interval = &R::sensitivityCi,
        .definition = "The share of those with the condition who test positive: hits / (hits + misses).",
        .source = newcombe,
        .pairedWithNext = true},
    {.id = "specificity",
        .name = "specificity",
        .always = &R::specificity,
        .interval = &R::specificityCi,
        .definition = "The share of those without the condition who test negative: correct rejections / (false "
                      "alarms + correct rejections).",
        .source = newcombe},
    {.id = "youden_j",
        .name = "Youden's J",
        .always = &R::youdenJ,
        .interval = &R::youdenJCi,
        .intervalMethod = "Wald",
        .definition = "Sensitivity + specificity − 1: 0 for a test no better than chance, 1 for a perfect one.",
        .source = "Youden (1950)"},
    {.id = "accuracy",
        .name = "accuracy",
        .maybe = &R::accuracy,
        .interval = &R::accuracyCi,
        .definition = "The share of all trials answered rightly: (hits + correct rejections) / all trials.",
        .source = newcombe},
    {.id = "lr_positive",
        .name = "LR+",
        .maybe = &R::lrPositive,
        .interval = &R::lrPositiveCi,
        .intervalMethod = "log",
        .definition = "How many times a positive result multiplies the odds of the condition: sensitivity / (1 − "
                      "specificity).",
        .source = "Simel, Samsa and Matchar (1991)",
        .pairedWithNext = true},
    {.id = "lr_negative",
        .name = "LR−",
        .maybe = &R::lrNegative,
        .interval = &R::lrNegativeCi,
        .intervalMethod = "log",
        .definition = "How many times a negative result multiplies the odds of the condition: (1 − sensitivity) / "
                      "specificity.",
        .source = "Simel, Samsa and Matchar (1991)"},
    {.id = "diagnostic_odds_ratio",
        .name = "diagnostic odds ratio",
        .maybe = &R::diagnosticOddsRatio,
        .interval = &R::diagnosticOddsRatioCi,
        .intervalMethod = "log",
        .definition = "The odds of a positive result with the condition over those without: (hits × correct "
                      "rejections) / (misses × false alarms).",
        .source = "Glas et al. (2003); Woolf (1955) for the interval"},
    {.id = "accuracy_at_base_rate",
        .name = "accuracy at base rate",
        .maybe = &R::accuracyAtBaseRate,
        .definition = "The share of people a test gets right at the base rate: sensitivity × BR + specificity × (1 "
                      "− BR).",
        .source = "Alberg et al. (2004)",
        .needs = MeasureNeeds::BaseRate},
    {.id = "ppv",
        .name = "PPV",
        .maybe = &R::ppv,
        .interval = &R::ppvCi,
        .intervalMethod = "logit",
        .definition = "The chance that someone who tests positive has the condition, at the base rate (Bayes' "
                      "rule).",
        .source = "Mercaldo, Lau and Zhou (2007) for the interval",
        .needs = MeasureNeeds::BaseRate,
        .pairedWithNext = true},
    {.id = "npv",
        .name = "NPV",
        .maybe = &R::npv,
        .interval = &R::npvCi,
        .intervalMethod = "logit",
        .definition = "The chance that someone who tests negative is free of the condition, at the base rate.",
        .source = "Mercaldo, Lau and Zhou (2007) for the interval",
        .needs = MeasureNeeds::BaseRate},
};

} // namespace

std::span<const MeasureEntry> measureCatalogue()
{
    return measureEntries;
}

namespace {

// Each measure's "_se" and "_ci" keys, made once: a batch asks for them on every row.
struct Keys {
    std::vector<std::string> standardError;
    std::vector<std::string> interval;
};

const Keys& keys()
{
    static const Keys made = [] {
        Keys k;
        for (const MeasureEntry& entry : measureEntries) {
            k.standardError.push_back(std::string(entry.id) + "_se");
            k.interval.push_back(std::string(entry.id) + "_ci");
        }
        return k;
    }();
    return made;
}

std::size_t indexOf(const MeasureEntry& measure)
{
    return static_cast<std::size_t>(&measure - measureEntries);
}

} // namespace

std::string_view standardErrorKey(const MeasureEntry& measure)
{
    return keys().standardError[indexOf(measure)];
}

std::string_view intervalKey(const MeasureEntry& measure)
{
    return keys().interval[indexOf(measure)];
}

const MeasureEntry* measureById(std::string_view id)
{
    for (const MeasureEntry& entry : measureEntries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

const MeasureEntry* measureByName(std::string_view name)
{
    for (const MeasureEntry& entry : measureEntries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

std::string_view proportionIntervalName(IntervalMethod method)
{
    return method == IntervalMethod::Exact ? "exact (Clopper–Pearson)" : "Wilson score";
}

std::string intervalMethodText(const MeasureEntry& measure, IntervalMethod method)
{
    if (!measure.interval)
        return {};
    return std::string(measure.intervalByChoice() ? proportionIntervalName(method) : measure.intervalMethod);
}

void blankMeasures(AnalysisResult& result, Blanked what)
{
    for (const MeasureEntry& entry : measureEntries) {
        if (what == Blanked::Corrected && entry.needs != MeasureNeeds::Correction)
            continue;
        if (what == Blanked::Corrected && entry.maybe)
            (result.*entry.maybe).reset();
        if (entry.interval)
            (result.*entry.interval).reset();
        if (entry.standardError)
            (result.*entry.standardError).reset();
    }
}

} // namespace varnelle::analysis
