/*
 * Checks the confidence level and base rate, then turns counts or rates into one `Observed` shape:
 * raw proportions, plus cell counts when the numbers of trials are known. The signal-detection
 * measures get rates that may be corrected, while Youden's J, the likelihood ratios and the
 * predictive values use the raw proportions. Each `add*` step writes into one shared
 * `AnalysisResult` and appends its notes, so the notes follow the order of the calls. `analyse`
 * sets `result.input` and `result.options` before those steps because they read both back.
 */
#include "analysis/two_by_two/analyse.h"

#include "analysis/numbers/normal_distribution.h"
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/numbers/report_text.h"
#include "analysis/numbers/whole_count.h"
#include "analysis/two_by_two/detection_measures.h"
#include "analysis/two_by_two/proportion_intervals.h"
#include "analysis/two_by_two/screening_measures.h"

#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace varnelle::analysis {

namespace {

// `settingNotes` adds this note when trials are known and the log-linear correction is chosen;
// `correctedRates` uses the same formula, so 20 hits of 20 signal trials give a hit rate of
// 20.5/21 ≈ 0.976.
const char* const logLinearNote = "Log-linear correction (Hautus 1995): d′, c, β, A′ and B″ use the hit rate (hits + "
                                  "0.5)/(signal trials + 1) and the false alarm rate (false alarms + 0.5)/(noise "
                                  "trials + 1).";
// With 20 signal trials, a hit rate of 0 becomes 1/40 = 0.025 and a rate of 1 becomes 0.975, as
// the `half` lambda in `correctedRates` computes.
const char* const halfNote = "1/(2N) correction (Macmillan and Kaplan 1985): for d′, c, β, A′ and B″ a hit or false "
                             "alarm rate of 0 becomes 1/(2N) and one of 1 becomes 1 − 1/(2N); other rates are used as "
                             "they are.";
// `settingNotes` adds this note whenever no base rate is given; `addPredictiveValues` then returns
// before computing anything.
const char* const noBaseRateNote = "Without a base rate there are no predictive values or natural frequencies; give "
                                   "the base rate of the condition to see PPV, NPV and the outcomes for 1,000 people.";
// Without trials there are no cells, so every interval step in the `add*` functions is skipped.
const char* const noTrialsNote = "Without the numbers of trials there are no standard errors or intervals; give the "
                                 "signal and noise trials, or counts.";

std::string field(Field which)
{
    return fieldName(which);
}

// Prefixes the field's name to the detail; `Kind::Missing` marks an absent input, and any other
// wrong value takes the default `Kind::Value`.
InputProblem problem(Field which, const std::string& detail, InputProblem::Kind kind = InputProblem::Kind::Value)
{
    return {which, field(which) + ": " + detail, kind};
}

// `least` sets the smallest value allowed: 0 for a count, 1 for a number of trials, so that a rate
// is never divided by zero trials.
std::optional<InputProblem> checkWhole(double value, double least, Field which)
{
    if (auto wrong = wholeCountProblem(value, least))
        return problem(which, *wrong);
    return std::nullopt;
}

std::optional<InputProblem> checkCount(double value, Field which)
{
    return checkWhole(value, 0, which);
}

std::optional<InputProblem> checkTrials(double value, Field which)
{
    return checkWhole(value, 1, which);
}

// Positive infinity gets its own message. The negated range test also rejects NaN, which fails
// both comparisons, and negative infinity, which falls to the "not between 0 and 1" message.
std::optional<InputProblem> checkProportion(double value, Field which)
{
    if (std::isinf(value) && value > 0)
        return problem(which, "the number is too large; give a proportion from 0 to 1, such as 0.42.");
    if (!(value >= 0 && value <= 1))
        return problem(which, numberInMessage(value) + " is not between 0 and 1.");
    return std::nullopt;
}

// What was observed, in one shape whether it came as counts or as rates.
struct Observed {
    // The four rates; a rate and its complement sum to 1 on each side.
    Proportions raw;
    std::optional<Cells> cells; // known when the numbers of trials are
    // Only `describeRate` reads this, to show "(20 of 20)"; counts implied from rates are not
    // shown.
    bool fromCounts = false;
};

// The counts are checked in order, and the first that fails is returned. For example, 18 hits and
// 2 misses give a hit rate of 18/20 = 0.9 and a miss rate of 0.1.
std::variant<Observed, InputProblem> observe(const Counts& counts)
{
    const std::pair<double, Field> checks[] = {{counts.hits, Field::Hits}, {counts.misses, Field::Misses},
        {counts.falseAlarms, Field::FalseAlarms}, {counts.correctRejections, Field::CorrectRejections}};
    for (const auto& [value, which] : checks)
        if (auto wrong = checkCount(value, which))
            return *wrong;

    const double signalTrials = counts.hits + counts.misses;
    const double noiseTrials = counts.falseAlarms + counts.correctRejections;
    // A side with no trials is refused here, because the rates below would divide 0 by 0.
    if (signalTrials == 0)
        return InputProblem{Field::Hits, "Hits and misses are both 0, so there are no signal trials."};
    if (noiseTrials == 0)
        return InputProblem{
            Field::FalseAlarms, "False alarms and correct rejections are both 0, so there are no noise trials."};

    Observed observed;
    observed.fromCounts = true;
    observed.raw = {counts.hits / signalTrials, counts.misses / signalTrials, counts.falseAlarms / noiseTrials,
        counts.correctRejections / noiseTrials};
    observed.cells = Cells{counts.hits, counts.misses, counts.falseAlarms, counts.correctRejections};
    return observed;
}

// Rates need their trials in pairs, both or neither. Only with trials does the result get cells,
// and with them intervals and corrections.
std::variant<Observed, InputProblem> observe(const Rates& rates, std::vector<std::string>& notes)
{
    if (auto wrong = checkProportion(rates.hitRate, Field::HitRate))
        return *wrong;
    if (auto wrong = checkProportion(rates.falseAlarmRate, Field::FalseAlarmRate))
        return *wrong;
    // The problem names whichever of the two trial counts is absent, so the message points at the
    // option still to give.
    if (rates.signalTrials.has_value() != rates.noiseTrials.has_value()) {
        const Field absent = rates.signalTrials ? Field::NoiseTrials : Field::SignalTrials;
        return problem(
            absent, "missing; give both the signal and the noise trials, or neither.", InputProblem::Kind::Missing);
    }

    Observed observed;
    observed.raw = {rates.hitRate, 1 - rates.hitRate, rates.falseAlarmRate, 1 - rates.falseAlarmRate};
    // Without trials, `cells` stays empty; `analyse` later refuses any correction for this reason.
    if (!rates.signalTrials)
        return observed;

    if (auto wrong = checkTrials(*rates.signalTrials, Field::SignalTrials))
        return *wrong;
    if (auto wrong = checkTrials(*rates.noiseTrials, Field::NoiseTrials))
        return *wrong;
    const double hits = impliedCount(rates.hitRate, *rates.signalTrials);
    const double falseAlarms = impliedCount(rates.falseAlarmRate, *rates.noiseTrials);
    // The misses and correct rejections are the trials left over, so each side's cells add up to
    // its trials exactly.
    observed.cells = Cells{hits, *rates.signalTrials - hits, falseAlarms, *rates.noiseTrials - falseAlarms};

    // `impliedCount` can give a count that is not whole, for example 3.3 hits. The intervals then
    // use that fraction, and the note says so rather than rounding it.
    const auto noteFraction = [&](const char* rateName, double rate, double trials, const char* trialName, double count,
                                  const char* countName) {
        if (count != std::floor(count))
            notes.push_back(std::string("The ") + rateName + " " + shortestText(rate) + " of " + shortestText(trials) +
                " " + trialName + " is " + shortestText(count) + " " + countName +
                ", not a whole number; the intervals use it as it is.");
    };
    noteFraction("hit rate", rates.hitRate, *rates.signalTrials, "signal trials", hits, "hits");
    noteFraction(
        "false alarm rate", rates.falseAlarmRate, *rates.noiseTrials, "noise trials", falseAlarms, "false alarms");
    return observed;
}

// A correction works on cells, so without them the advice asks for the trials as well.
std::string correctionAdvice(const Observed& observed)
{
    if (observed.cells)
        return "choose a correction, loglinear or half, to estimate it.";
    return "give the numbers of trials and choose a correction, loglinear or half, to estimate it.";
}

// "the hit rate is 1 (20 of 20)"
std::string describeRate(const char* name, double rate, double count, double trials, bool fromCounts)
{
    std::string text = std::string("the ") + name + " is " + shortestText(rate);
    // Counts are shown only when they were given; counts implied from rates could be fractions.
    if (fromCounts)
        text += " (" + shortestText(count) + " of " + shortestText(trials) + ")";
    return text;
}

// The rates the signal-detection measures use, each with its complement
// found from the counts, and a note of what the 1/(2N) correction moved.
std::pair<RatePair, RatePair> correctedRates(
    const Observed& observed, Correction correction, std::vector<std::string>& notes)
{
    // Each complement comes from its own cell count, not as 1 − rate. With no correction, or no
    // cells, the raw rates pass through unchanged.
    const Proportions& raw = observed.raw;
    const RatePair hit{raw.sensitivity, raw.missRate};
    const RatePair falseAlarm{raw.falseAlarmRate, raw.specificity};
    if (correction == Correction::None || !observed.cells)
        return {hit, falseAlarm};

    const Cells& cells = *observed.cells;
    const double signalTrials = cells.hits + cells.misses;
    const double noiseTrials = cells.falseAlarms + cells.correctRejections;
    // The log-linear correction moves every rate, extreme or not, and adds no note here;
    // `settingNotes` covers it. For example, 20 hits and 0 misses give 20.5/21 ≈ 0.976 and 0.5/21
    // ≈ 0.024.
    if (correction == Correction::LogLinear)
        return {RatePair{(cells.hits + 0.5) / (signalTrials + 1), (cells.misses + 0.5) / (signalTrials + 1)},
            RatePair{
                (cells.falseAlarms + 0.5) / (noiseTrials + 1), (cells.correctRejections + 0.5) / (noiseTrials + 1)}};

    std::vector<std::string> changes;
    // Only a rate of exactly 0 or exactly 1 (complement 0) moves; any other rate is returned as it
    // is. With N = 20, a rate of 0 becomes the pair (0.025, 0.975), and a rate of 1 becomes
    // (0.975, 0.025).
    const auto half = [&](const char* name, RatePair rate, double trials) {
        const std::string n = shortestText(trials);
        const double moved = 1 / (2 * trials);
        const double rest = (2 * trials - 1) / (2 * trials);
        if (rate.rate == 0) {
            changes.push_back(std::string("the ") + name + " of 0 becomes 1/(2 × " + n + ") = " + shortestText(moved));
            return RatePair{moved, rest};
        }
        if (rate.complement == 0) {
            changes.push_back(
                std::string("the ") + name + " of 1 becomes 1 − 1/(2 × " + n + ") = " + shortestText(rest));
            return RatePair{rest, moved};
        }
        return rate;
    };
    const RatePair movedHit = half("hit rate", hit, signalTrials);
    const RatePair movedFalseAlarm = half("false alarm rate", falseAlarm, noiseTrials);
    // At most two changes exist, one per side, so they are joined into one sentence.
    if (!changes.empty()) {
        std::string joined = capitalised(changes[0]);
        if (changes.size() > 1)
            joined += " and " + changes[1];
        notes.push_back(joined + ".");
    }
    return {movedHit, movedFalseAlarm};
}

// The comparisons are exact. After either correction no rate is 0 or 1, so the extreme-rate notes
// arise only with no correction.
bool isZeroOrOne(double rate)
{
    return rate == 0 || rate == 1;
}

// Takes the corrected rates. The AUC implied by d′ is Φ(d′/√2); for example, d′ = 1 gives Φ(0.707)
// ≈ 0.760.
void addDetectionMeasures(AnalysisResult& result, const Observed& observed, RatePair hit, RatePair falseAlarm, double z)
{
    std::vector<std::string>& notes = result.notes;
    const double h = hit.rate;
    const double f = falseAlarm.rate;
    const DetectionMeasures measures = detectionMeasures(hit, falseAlarm);
    result.dPrime = measures.dPrime;
    result.c = measures.c;
    result.lnBeta = measures.lnBeta;
    result.beta = measures.beta;
    result.aPrime = measures.aPrime;
    result.bDoublePrime = measures.bDoublePrime;
    if (result.dPrime)
        result.aucFromDPrime = normalCdf(*result.dPrime / std::numbers::sqrt2);

    const std::string advice = correctionAdvice(observed);
    result.rateAtZeroOrOne = isZeroOrOne(h) || isZeroOrOne(f);
    if (result.rateAtZeroOrOne) {
        // Without cells the counts default to zero, but `fromCounts` is then false, so
        // `describeRate` never shows them.
        const Cells cells = observed.cells.value_or(Cells{});
        std::vector<std::string> extremes;
        if (isZeroOrOne(h))
            extremes.push_back(describeRate("hit rate", h, cells.hits, cells.hits + cells.misses, observed.fromCounts));
        if (isZeroOrOne(f))
            extremes.push_back(describeRate("false alarm rate", f, cells.falseAlarms,
                cells.falseAlarms + cells.correctRejections, observed.fromCounts));
        std::string sentence = capitalised(extremes[0]);
        if (extremes.size() > 1)
            sentence += " and " + extremes[1];
        // When both rates sit at the same extreme, z(H) − z(F) has no value; for example, H = 1
        // and F = 1 give ∞ − ∞. Rates at opposite extremes, such as H = 1 and F = 0, give an
        // infinite d′.
        const bool undefined = isZeroOrOne(h) && h == f; // z(H) - z(F) is inf - inf
        sentence += undefined ? ", so d′ is undefined" : ", so d′ is infinite";
        notes.push_back(sentence + " and c, β and ln β are absent too; " + advice);
    } else if (result.dPrime && !result.beta) {
        notes.emplace_back("β is too large to hold for rates this close to 0 or 1; ln β gives it as a logarithm.");
    }
    // A missing A′ is checked first because it implies a missing B″ too, and one note covers both.
    if (!result.aPrime)
        notes.push_back("A′ and B″ are undefined when both rates are 0 or both are 1; " + advice);
    else if (!result.bDoublePrime)
        notes.push_back("B″ is undefined when each rate is 0 or 1; " + advice);

    // The standard error needs the trial counts, so results built from rates without trials stop
    // here.
    if (!result.dPrime || !observed.cells)
        return;
    const Cells& cells = *observed.cells;
    result.dPrimeSe = dPrimeStandardError(
        measures, hit, falseAlarm, cells.hits + cells.misses, cells.falseAlarms + cells.correctRejections);
    if (!result.dPrimeSe) {
        notes.emplace_back("The standard error of d′ is too large to compute for rates this close to 0 or 1.");
        return;
    }
    const double dPrime = *result.dPrime;
    const double se = *result.dPrimeSe;
    // The d′ interval is d′ ± z·SE; for example, d′ = 1.5, SE = 0.3 and z = 1.96 give 0.912 to
    // 2.088. The SE of c is taken as half that of d′. The AUC interval maps each end of the d′
    // interval through Φ(x/√2), which keeps the ends in order.
    result.dPrimeCi = Interval{dPrime - z * se, dPrime + z * se};
    result.cSe = se / 2;
    result.cCi = Interval{*result.c - z * *result.cSe, *result.c + z * *result.cSe};
    result.aucFromDPrimeCi = Interval{
        normalCdf(result.dPrimeCi->low / std::numbers::sqrt2), normalCdf(result.dPrimeCi->high / std::numbers::sqrt2)};
}

// The Wilson interval uses z, while the exact interval takes the confidence level itself and may
// give nothing for very large counts (see the note below).
std::optional<Interval> proportionInterval(double successes, double trials, const Options& options, double z)
{
    if (options.interval == IntervalMethod::Wilson)
        return wilsonInterval(successes, trials, z);
    return exactInterval(successes, trials, options.confidence);
}

void addProportionMeasures(AnalysisResult& result, const Observed& observed, double z)
{
    // Youden's J uses the raw rates, never the corrected ones; for example, 0.9 − 0.2 = 0.7. It is
    // set even without cells, though its interval needs them.
    result.youdenJ = observed.raw.sensitivity - observed.raw.falseAlarmRate;
    if (!observed.cells)
        return;
    const Cells& cells = *observed.cells;
    const double signalTrials = cells.hits + cells.misses;
    const double noiseTrials = cells.falseAlarms + cells.correctRejections;
    const Options& options = result.options;
    result.sensitivityCi = proportionInterval(cells.hits, signalTrials, options, z);
    result.specificityCi = proportionInterval(cells.correctRejections, noiseTrials, options, z);
    result.youdenJCi = youdenInterval(cells, z);
    // Zero width happens when every count sits on one side of each row, which makes the Wald
    // standard error 0.
    if (result.youdenJCi->low == result.youdenJCi->high)
        result.notes.emplace_back("Sensitivity and specificity are each 0 or 1, so the Wald interval of Youden's J has "
                                  "no width; it understates the uncertainty.");
    // Accuracy pools all the trials, so it weights each class by its number of trials.
    // `accuracyAtBaseRate` weights them by the base rate instead.
    const double correct = cells.hits + cells.correctRejections;
    const double all = signalTrials + noiseTrials;
    result.accuracy = correct / all;
    result.accuracyCi = proportionInterval(correct, all, options, z);
    if (!result.sensitivityCi || !result.specificityCi || !result.accuracyCi)
        result.notes.emplace_back("The exact interval could not be found for counts this large; the Wilson interval "
                                  "is a close match there.");
}

// "LR+", "the diagnostic odds ratio": a ratio's estimate, its interval and the notes that explain them.
struct RatioReport {
    const char* name;
    std::string whyZero; // "There are no hits"
    std::string whyInfinite; // "Specificity is 1 (no false alarms)"
    std::string whyUndefined; // "Sensitivity is 0 and specificity is 1"
};

// The checks run in order: undefined (no value), then infinite, then zero, then an interval that
// needed 0.5 added. Only the first that applies adds a note. `value` is always assigned, even as
// nothing, while `valueCi` is set only when an interval exists.
void addRatio(const RatioReport& report, const Ratio& ratio, const std::optional<AdjustedInterval>& interval,
    std::optional<double>& value, std::optional<Interval>& valueCi, std::vector<std::string>& notes)
{
    value = ratio.value;
    const std::string name = report.name;
    if (!ratio.value) {
        notes.push_back(report.whyUndefined + ", so " + name + " is undefined (0/0).");
        return;
    }
    if (interval)
        valueCi = interval->interval;
    if (ratio.infinite) {
        notes.push_back(report.whyInfinite + ", so " + name + " is infinite" +
            (interval ? "; its interval, with 0.5 added to each of the four counts, has only a lower end." : "."));
    } else if (*ratio.value == 0) {
        notes.push_back(report.whyZero + ", so " + name + " is 0" +
            (interval ? "; its interval starts at 0 and its upper end adds 0.5 to each of the four counts." : "."));
    } else if (interval && interval->halfAdded) {
        notes.push_back(report.whyZero + ", so the " + name + " interval adds 0.5 to each of the four counts.");
    }
}

// The three ratios come from the raw proportions; their intervals need cells and are passed as
// nothing otherwise.
void addRatios(AnalysisResult& result, const Observed& observed, double z)
{
    std::vector<std::string>& notes = result.notes;
    const Proportions& p = observed.raw;
    const auto cells = observed.cells;
    addRatio(
        {"LR+", "There are no hits", "Specificity is 1 (no false alarms)", "Sensitivity is 0 and specificity is 1"},
        positiveLikelihoodRatio(p), cells ? positiveLikelihoodRatioInterval(*cells, z) : std::nullopt,
        result.lrPositive, result.lrPositiveCi, notes);
    addRatio({"LR−", "There are no misses", "Specificity is 0 (no correct rejections)",
                 "Sensitivity is 1 and specificity is 0"},
        negativeLikelihoodRatio(p), cells ? negativeLikelihoodRatioInterval(*cells, z) : std::nullopt,
        result.lrNegative, result.lrNegativeCi, notes);
    addRatio({"the diagnostic odds ratio", "There are no hits or no correct rejections",
                 "There are no misses or no false alarms", "The table has a 0 in each diagonal"},
        diagnosticOddsRatio(p), cells ? diagnosticOddsRatioInterval(*cells, z) : std::nullopt,
        result.diagnosticOddsRatio, result.diagnosticOddsRatioCi, notes);
}

// "Sensitivity is 1 and specificity is 0", or "A count is 0".
std::string extremeProportions(const Proportions& p)
{
    std::vector<std::string> parts;
    if (isZeroOrOne(p.sensitivity))
        parts.push_back("sensitivity is " + shortestText(p.sensitivity));
    if (isZeroOrOne(p.specificity))
        parts.push_back("specificity is " + shortestText(p.specificity));
    // This is the fallback when neither sensitivity nor specificity is exactly 0 or 1.
    if (parts.empty())
        return "A count is 0";
    std::string text = capitalised(parts[0]);
    if (parts.size() > 1)
        text += " and " + parts[1];
    return text;
}

// Runs only with a base rate and uses the raw proportions. For example, sensitivity 0.9,
// specificity 0.8 and base rate 0.1 give an accuracy at that base rate of 0.09 + 0.72 = 0.81.
void addPredictiveValues(AnalysisResult& result, const Observed& observed, double z)
{
    std::vector<std::string>& notes = result.notes;
    if (!result.input.baseRate)
        return;
    const double baseRate = *result.input.baseRate;
    const Proportions& p = observed.raw;
    result.ppv = positivePredictiveValue(p, baseRate);
    result.npv = negativePredictiveValue(p, baseRate);
    result.per1000 = naturalFrequencies(p, baseRate);
    result.accuracyAtBaseRate = p.sensitivity * baseRate + p.specificity * (1 - baseRate);
    const std::string atBaseRate = "at a base rate of " + shortestText(baseRate) + " with these rates";
    if (!result.ppv)
        notes.push_back("No one would test positive " + atBaseRate + ", so PPV is undefined.");
    if (!result.npv)
        notes.push_back("No one would test negative " + atBaseRate + ", so NPV is undefined.");
    // Intervals need cells and at least one defined predictive value; each interval is kept only
    // for a value that exists.
    if (!observed.cells || (!result.ppv && !result.npv))
        return;

    const PredictiveIntervals intervals = predictiveValueIntervals(*observed.cells, p, baseRate, z);
    if (result.ppv)
        result.ppvCi = intervals.ppv;
    if (result.npv)
        result.npvCi = intervals.npv;
    if (intervals.halfAdded)
        notes.push_back(extremeProportions(p) + ", so the PPV and NPV intervals add 0.5 to each of the four counts.");
}

} // namespace

// The correction notes require trials, because `analyse` refuses a correction without them before
// calling this. The pointers refer to the static strings above.
std::vector<const char*> settingNotes(const Options& options, const GivenInputs& given)
{
    std::vector<const char*> notes;
    if (given.trials && options.correction == Correction::LogLinear)
        notes.push_back(logLinearNote);
    if (given.trials && options.correction == Correction::Half)
        notes.push_back(halfNote);
    if (!given.trials)
        notes.push_back(noTrialsNote);
    if (!given.baseRate)
        notes.push_back(noBaseRateNote);
    return notes;
}

AnalysisOutcome analyse(const CaseInput& input, const Options& options, SettingNotes setting)
{
    // The negated test also rejects NaN. A level between 1 and 100 is read as a percentage in the
    // advice; for example, 95 gets "for 95 % give 0.95".
    if (!(options.confidence > 0 && options.confidence < 1)) {
        const double c = options.confidence;
        return problem(Field::Confidence,
            numberInMessage(c) + " is not between 0 and 1; " +
                (c > 1 && c < 100 ? "for " + shortestText(c) + " % give " + shortestText(c / 100) + "."
                                  : "use a level such as 0.95."));
    }
    // The base rate is checked before the observations, so its problem is reported first.
    if (input.baseRate)
        if (auto wrong = checkProportion(*input.baseRate, Field::BaseRate))
            return *wrong;

    // `input` and `options` are stored first because `addProportionMeasures` and
    // `addPredictiveValues` read them back from `result`.
    AnalysisResult result;
    result.input = input;
    result.options = options;

    std::vector<std::string> fractionNotes;
    // The rates path collects its fraction notes separately, so they land after the setting notes
    // below.
    auto observedOrProblem = std::visit(
        [&](const auto& observations) -> std::variant<Observed, InputProblem> {
            if constexpr (std::is_same_v<std::decay_t<decltype(observations)>, Counts>)
                return observe(observations);
            else
                return observe(observations, fractionNotes);
        },
        input.observations);
    if (auto* wrong = std::get_if<InputProblem>(&observedOrProblem))
        return *wrong;
    const Observed& observed = std::get<Observed>(observedOrProblem);
    // A correction needs cells, so rates given without trials are refused here, before any measure
    // is computed.
    if (options.correction != Correction::None && !observed.cells)
        return problem(Field::Correction,
            std::string(correctionName(options.correction)) +
                " needs the numbers of trials; give the signal and noise trials, or counts.",
            InputProblem::Kind::Missing);

    // Setting notes come first in the notes and appear only when the caller asks for them.
    if (setting == SettingNotes::Included)
        for (const char* note : settingNotes(options, {input.baseRate.has_value(), observed.cells.has_value()}))
            result.notes.emplace_back(note);
    result.notes.insert(result.notes.end(), fractionNotes.begin(), fractionNotes.end());
    result.rawHitRate = observed.raw.sensitivity;
    result.rawFalseAlarmRate = observed.raw.falseAlarmRate;
    // The corrected rates feed only the detection measures; `rawHitRate` and `sensitivity` keep
    // the uncorrected values.
    const auto [hit, falseAlarm] = correctedRates(observed, options.correction, result.notes);
    result.hitRate = hit.rate;
    result.falseAlarmRate = falseAlarm.rate;
    result.sensitivity = observed.raw.sensitivity;
    result.specificity = observed.raw.specificity;

    // For example, a confidence of 0.95 gives z ≈ 1.96, which all four steps below share.
    const double z = twoSidedZ(options.confidence);
    // The call order fixes the order of the notes: detection, then proportions, then ratios, then
    // predictive values.
    addDetectionMeasures(result, observed, hit, falseAlarm, z);
    addProportionMeasures(result, observed, z);
    addRatios(result, observed, z);
    addPredictiveValues(result, observed, z);
    return result;
}

} // namespace varnelle::analysis
