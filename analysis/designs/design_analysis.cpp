#include "analysis/designs/design_analysis.h"

#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/psychometric_function.h"
#include "analysis/designs/same_different.h"
#include "analysis/numbers/normal_distribution.h"
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/numbers/report_text.h"
#include "analysis/numbers/whole_count.h"

#include <cmath>
#include <utility>

namespace varnelle::analysis {

namespace {

// Past this the quadrature of m-AFC slows to milliseconds a case.
constexpr double largestAlternatives = 1000;

DesignProblem problem(DesignField field, const std::string& detail)
{
    return {field, std::string(designFieldName(field)) + ": " + detail};
}

std::optional<DesignProblem> checkWhole(double value, double least, DesignField field)
{
    if (auto wrong = wholeCountProblem(value, least))
        return problem(field, *wrong);
    return std::nullopt;
}

// "1/3", "1/2", "1/8": chance as a fraction.
std::string chanceText(double chance)
{
    return "1/" + shortestText(std::round(1 / chance));
}

const char* const advice = "choose a correction, loglinear or half, to estimate it.";
const char* const adviceWithoutTrials =
    "give the number of trials and choose a correction, loglinear or half, to estimate it.";

// alternatives for the design: m for m-AFC, checked; nothing for the others.
std::variant<std::optional<int>, DesignProblem> checkAlternatives(Design design, std::optional<double> alternatives)
{
    const DesignEntry& entry = designEntry(design);
    if (entry.takesAlternatives) {
        if (!alternatives)
            return problem(DesignField::Alternatives,
                "missing; m-AFC needs the number of alternatives, a whole number of 2 or more.");
        const double m = *alternatives;
        if (!(m >= 2) || std::floor(m) != m)
            return problem(DesignField::Alternatives, numberInMessage(m) + " is not a whole number of 2 or more.");
        if (m > largestAlternatives)
            return problem(
                DesignField::Alternatives, numberInMessage(m) + " is more than the largest number taken, 1000.");
        return std::optional<int>(static_cast<int>(m));
    }
    if (alternatives && !(entry.fixedAlternatives && *alternatives == *entry.fixedAlternatives))
        return problem(DesignField::Alternatives,
            "only m-AFC takes a number of alternatives; leave it out for the " + designTitle(design, std::nullopt) +
                " design.");
    return std::optional<int>();
}

std::optional<DesignProblem> checkModel(Design design, std::optional<SameDifferentModel> model)
{
    const bool takesModel = designEntry(design).takesModel;
    if (takesModel && !model)
        return problem(DesignField::Model, "missing; same–different needs a model, independent or differencing.");
    if (!takesModel && model)
        return problem(DesignField::Model,
            "only same–different has a model; leave it out for the " + designTitle(design, std::nullopt) + " design.");
    return std::nullopt;
}

// The correction applied to successes out of trials, with a sentence saying what it did.
Proportion corrected(double successes, double trials, Correction correction, const std::string& name,
    const std::string& formula, std::vector<std::string>& changes)
{
    const Proportion raw{successes / trials, (trials - successes) / trials};
    if (correction == Correction::LogLinear) {
        const Proportion moved{(successes + 0.5) / (trials + 1), (trials - successes + 0.5) / (trials + 1)};
        changes.push_back("the " + name + " " + formula + " = " + shortestText(moved.value));
        return moved;
    }
    if (correction == Correction::Half && (successes == 0 || successes == trials)) {
        const std::string n = countText(trials);
        const double half = 1 / (2 * trials);
        if (successes == 0) {
            changes.push_back("the " + name + " of 0 becomes 1/(2 × " + n + ") = " + shortestText(half));
            return {half, 1 - half};
        }
        changes.push_back("the " + name + " of 1 becomes 1 − 1/(2 × " + n + ") = " + shortestText(1 - half));
        return {1 - half, half};
    }
    return raw;
}

void noteCorrection(Correction correction, const std::vector<std::string>& changes, std::vector<std::string>& notes)
{
    if (correction == Correction::None)
        return;
    if (changes.empty()) {
        notes.emplace_back("1/(2N) correction: no rate is 0 or 1, so d′ uses the rates as they are.");
        return;
    }
    std::string joined = changes[0];
    if (changes.size() > 1)
        joined += " and " + changes[1];
    if (correction == Correction::LogLinear)
        notes.push_back("Log-linear correction (Hautus 1995): d′ uses " + joined + ".");
    else
        notes.push_back("1/(2N) correction (Macmillan and Kaplan 1985): " + joined + " for d′.");
}

void addInterval(DesignResult& result, double z)
{
    const double d = *result.dPrime;
    const double se = *result.dPrimeSe;
    result.dPrimeCi = Interval{d - z * se, d + z * se};
    if (result.dPrimeCi->low < 0)
        result.notes.emplace_back(
            "The interval's lower end is below 0, which d′ cannot be in this design; read it as 0.");
}

struct ForcedChoiceCounts {
    std::optional<double> correct; // possibly not whole when it comes from a proportion
    std::optional<double> trials;
    Proportion raw;
};

std::variant<ForcedChoiceCounts, DesignProblem> observeForcedChoice(const DesignCase& input)
{
    const std::pair<std::optional<double>, DesignField> sameDifferentCounts[] = {{input.hits, DesignField::Hits},
        {input.misses, DesignField::Misses}, {input.falseAlarms, DesignField::FalseAlarms},
        {input.correctRejections, DesignField::CorrectRejections}};
    for (const auto& [value, field] : sameDifferentCounts)
        if (value)
            return problem(field,
                "the " + designTitle(input.design, std::nullopt) +
                    " design takes correct and trials (or a proportion correct); hits, misses, false alarms and "
                    "correct rejections are for same–different.");

    ForcedChoiceCounts observed;
    if (input.trials) {
        if (auto wrong = checkWhole(*input.trials, 1, DesignField::Trials))
            return *wrong;
        observed.trials = input.trials;
    }
    if (input.correct && input.proportionCorrect)
        return DesignProblem{
            DesignField::ProportionCorrect, "Give correct and trials, or a proportion correct, not both."};
    if (input.correct) {
        if (auto wrong = checkWhole(*input.correct, 0, DesignField::Correct))
            return *wrong;
        if (!input.trials)
            return problem(DesignField::Trials, "missing; give the number of trials with the number correct.");
        if (*input.correct > *input.trials)
            return problem(DesignField::Correct,
                countText(*input.correct) + " is more than the " + countText(*input.trials) +
                    " trials; give at most as many correct as trials.");
        observed.correct = input.correct;
        observed.raw = {*input.correct / *input.trials, (*input.trials - *input.correct) / *input.trials};
        return observed;
    }
    if (input.proportionCorrect) {
        const double p = *input.proportionCorrect;
        if (!(p >= 0 && p <= 1))
            return problem(DesignField::ProportionCorrect, numberInMessage(p) + " is not between 0 and 1.");
        observed.raw = {p, 1 - p};
        if (input.trials)
            observed.correct = impliedCount(p, *input.trials);
        return observed;
    }
    if (input.trials)
        return problem(DesignField::Correct, "missing; give the number correct with the trials.");
    return DesignProblem{DesignField::Correct,
        "Give correct and trials (or a proportion correct) for the " + designTitle(input.design, std::nullopt) +
            " design."};
}

DesignOutcome analyseForcedChoice(
    const DesignCase& input, const DesignOptions& options, std::optional<int> m, DesignParts wanted)
{
    auto observedOrProblem = observeForcedChoice(input);
    if (auto* wrong = std::get_if<DesignProblem>(&observedOrProblem))
        return *wrong;
    const ForcedChoiceCounts& observed = std::get<ForcedChoiceCounts>(observedOrProblem);
    if (options.correction != Correction::None && !observed.trials)
        return problem(DesignField::Correction,
            std::string(correctionName(options.correction)) + " needs the number of trials; give correct and trials.");

    const PsychometricFunction function(input.design, m.value_or(2));
    DesignResult result;
    result.design = input.design;
    result.alternatives = m;
    result.options = options;
    result.proportionCorrect = observed.raw.value;
    result.chance = function.chance();
    result.trials = observed.trials;
    std::vector<std::string>& notes = result.notes;
    if (!wanted.dPrime) {
        result.usedProportion = observed.raw; // every note below speaks of d′
        return result;
    }

    if (observed.correct && *observed.correct != std::floor(*observed.correct))
        notes.push_back("The proportion correct " + shortestText(observed.raw.value) + " of " +
            countText(*observed.trials) + " trials is " + countText(*observed.correct) +
            " correct, not a whole number; d′ and its standard error use it as it is.");

    std::vector<std::string> changes;
    result.usedProportion = observed.trials && options.correction != Correction::None
        ? corrected(*observed.correct, *observed.trials, options.correction, "proportion correct",
              "(correct + 0.5)/(trials + 1)", changes)
        : observed.raw;
    noteCorrection(options.correction, changes, notes);

    const Proportion& used = result.usedProportion;
    const std::string title = designTitle(input.design, m);
    std::string described = "the proportion correct is " + shortestText(used.value);
    if (observed.trials && options.correction == Correction::None && *observed.correct == std::floor(*observed.correct))
        described += " (" + countText(*observed.correct) + " of " + countText(*observed.trials) + ")";

    if (used.value <= result.chance) {
        result.dPrime = 0.0;
        const char* where = used.value == result.chance ? "at chance" : "below chance";
        notes.push_back(capitalised(described) + ", " + where + " (" + chanceText(result.chance) + ") for the " +
            title + " design, so d′ is taken as 0; there is no standard error or interval at that edge.");
        return result;
    }
    if (used.complement <= 0) {
        notes.push_back(
            capitalised(described) + ", so d′ is infinite; " + (observed.trials ? advice : adviceWithoutTrials));
        return result;
    }
    result.dPrime = function.dPrimeFor(used);
    if (!result.dPrime) {
        notes.emplace_back("The proportion correct is too close to 1 for d′ to be found.");
        return result;
    }
    if (!observed.trials) {
        notes.emplace_back(
            "Without the number of trials there is no standard error or interval; give the trials to see them.");
        return result;
    }
    // Delta method: SE = √(Pc(1 − Pc)/N) / Pc′(d′).
    const double se = std::sqrt(used.value * used.complement / *observed.trials) / function.slope(*result.dPrime);
    if (!std::isfinite(se)) {
        notes.emplace_back("The standard error of d′ is too large to compute this close to chance or to 1.");
        return result;
    }
    result.dPrimeSe = se;
    if (wanted.interval)
        addInterval(result, twoSidedZ(options.confidence));
    return result;
}

struct SameDifferentCounts {
    double hits = 0;
    double misses = 0;
    double falseAlarms = 0;
    double correctRejections = 0;
};

std::variant<SameDifferentCounts, DesignProblem> observeSameDifferent(const DesignCase& input)
{
    const std::pair<std::optional<double>, DesignField> forcedChoice[] = {{input.correct, DesignField::Correct},
        {input.trials, DesignField::Trials}, {input.proportionCorrect, DesignField::ProportionCorrect}};
    for (const auto& [value, field] : forcedChoice)
        if (value)
            return problem(field,
                "same–different takes hits, misses, false alarms and correct rejections, not correct and trials.");
    const std::pair<std::optional<double>, DesignField> counts[] = {{input.hits, DesignField::Hits},
        {input.misses, DesignField::Misses}, {input.falseAlarms, DesignField::FalseAlarms},
        {input.correctRejections, DesignField::CorrectRejections}};
    for (const auto& [value, field] : counts) {
        if (!value)
            return problem(field, "missing; same–different needs hits, misses, false alarms and correct rejections.");
        if (auto wrong = checkWhole(*value, 0, field))
            return *wrong;
    }
    const SameDifferentCounts observed{*input.hits, *input.misses, *input.falseAlarms, *input.correctRejections};
    if (observed.hits + observed.misses == 0)
        return DesignProblem{DesignField::Hits, "Hits and misses are both 0, so there are no different trials."};
    if (observed.falseAlarms + observed.correctRejections == 0)
        return DesignProblem{
            DesignField::FalseAlarms, "False alarms and correct rejections are both 0, so there are no same trials."};
    return observed;
}

// "the hit rate is 1 (20 of 20)"
std::string describeRate(const char* name, const Proportion& rate, double count, double trials, bool raw)
{
    std::string text = std::string("the ") + name + " is " + shortestText(rate.value);
    if (raw)
        text += " (" + countText(count) + " of " + countText(trials) + ")";
    return text;
}

bool isZeroOrOne(const Proportion& rate)
{
    return rate.value == 0 || rate.complement == 0;
}

DesignOutcome analyseSameDifferent(
    const DesignCase& input, const DesignOptions& options, SameDifferentModel model, DesignParts wanted)
{
    auto observedOrProblem = observeSameDifferent(input);
    if (auto* wrong = std::get_if<DesignProblem>(&observedOrProblem))
        return *wrong;
    const SameDifferentCounts& counts = std::get<SameDifferentCounts>(observedOrProblem);
    const double differentTrials = counts.hits + counts.misses;
    const double sameTrials = counts.falseAlarms + counts.correctRejections;

    DesignResult result;
    result.design = input.design;
    result.model = model;
    result.options = options;
    result.trials = differentTrials + sameTrials;
    result.proportionCorrect = (counts.hits + counts.correctRejections) / *result.trials;
    result.chance = designChance(input.design, std::nullopt);
    std::vector<std::string>& notes = result.notes;

    std::vector<std::string> changes;
    const Proportion hit = corrected(
        counts.hits, differentTrials, options.correction, "hit rate", "(hits + 0.5)/(different trials + 1)", changes);
    const Proportion falseAlarm = corrected(counts.falseAlarms, sameTrials, options.correction, "false alarm rate",
        "(false alarms + 0.5)/(same trials + 1)", changes);
    result.hitRate = hit;
    result.falseAlarmRate = falseAlarm;
    if (!wanted.dPrime)
        return result; // every note below speaks of d′
    noteCorrection(options.correction, changes, notes);

    const bool raw = options.correction == Correction::None;
    const std::string hitText = describeRate("hit rate", hit, counts.hits, differentTrials, raw);
    const std::string falseAlarmText =
        describeRate("false alarm rate", falseAlarm, counts.falseAlarms, sameTrials, raw);
    const bool sameExtreme =
        (hit.value == 0 && falseAlarm.value == 0) || (hit.complement == 0 && falseAlarm.complement == 0);
    if (sameExtreme) {
        notes.push_back(capitalised(hitText) + " and " + falseAlarmText + ", so d′ is undefined; " + advice);
        return result;
    }
    if (!(hit.value > falseAlarm.value)) {
        result.dPrime = 0.0;
        notes.push_back(capitalised(hitText) + ", not above the false alarm rate " + shortestText(falseAlarm.value) +
            ", so d′ is taken as 0; there is no standard error or interval at that edge.");
        return result;
    }
    if (isZeroOrOne(hit) || isZeroOrOne(falseAlarm)) {
        std::string sentence = capitalised(isZeroOrOne(hit) ? hitText : falseAlarmText);
        if (isZeroOrOne(hit) && isZeroOrOne(falseAlarm))
            sentence += " and " + falseAlarmText;
        notes.push_back(sentence + ", so d′ is infinite; " + advice);
        return result;
    }
    result.dPrime = sameDifferentDPrime(model, hit, falseAlarm);
    if (!result.dPrime) {
        notes.emplace_back("The rates are too close to 0 and 1 for d′ to be found.");
        return result;
    }
    result.dPrimeSe = sameDifferentStandardError(model, *result.dPrime, hit, falseAlarm, differentTrials, sameTrials);
    if (!result.dPrimeSe) {
        notes.emplace_back("The standard error of d′ is too large to compute for rates this close to 0 or 1.");
        return result;
    }
    if (wanted.interval)
        addInterval(result, twoSidedZ(options.confidence));
    return result;
}

} // namespace

DesignOutcome analyseDesign(const DesignCase& input, const DesignOptions& options, DesignParts wanted)
{
    if (!(options.confidence > 0 && options.confidence < 1))
        return problem(DesignField::Confidence,
            shortestText(options.confidence) + " is not between 0 and 1; use a level such as 0.95.");
    auto alternatives = checkAlternatives(input.design, input.alternatives);
    if (auto* wrong = std::get_if<DesignProblem>(&alternatives))
        return *wrong;
    if (auto wrong = checkModel(input.design, input.model))
        return *wrong;
    if (designEntry(input.design).takesModel)
        return analyseSameDifferent(input, options, *input.model, wanted);
    return analyseForcedChoice(input, options, std::get<std::optional<int>>(alternatives), wanted);
}

std::variant<Proportion, DesignProblem> plannedProportionCorrect(
    Design design, std::optional<double> alternatives, std::optional<SameDifferentModel> model, double dPrime)
{
    if (!(dPrime >= 0) || std::isinf(dPrime))
        return problem(DesignField::DPrime, numberInMessage(dPrime) + " is not a number of 0 or more.");
    auto m = checkAlternatives(design, alternatives);
    if (auto* wrong = std::get_if<DesignProblem>(&m))
        return *wrong;
    if (auto wrong = checkModel(design, model))
        return *wrong;
    if (designEntry(design).takesModel)
        return sameDifferentBestProportionCorrect(*model, dPrime);
    return PsychometricFunction(design, std::get<std::optional<int>>(m).value_or(2)).at(dPrime);
}

} // namespace varnelle::analysis
