// The workbench's reading of a case's entry boxes, without Qt, for the page.
// It goes when the library reads entries itself.
#include "web/entries.h"

#include "analysis/numbers/number_format.h"
#include "analysis/two_by_two/analyse.h"

#include <cmath>
#include <vector>

namespace varnelle::web {

using analysis::Field;

namespace {

std::string nameOf(Field field)
{
    return analysis::fieldName(field);
}

std::string shortest(double value)
{
    return analysis::shortestText(value);
}

bool given(const std::optional<std::string>& text)
{
    return text && !analysis::isBlank(*text);
}

struct ProportionEntry {
    std::optional<double> value;
    std::optional<EntryProblem> problem;
    std::string readAs; // "= 0.32" for a percent
};

// A base rate or a confidence as typed: a proportion, or a percent ("32 %").
// A bare number between 1 and 100 is most likely a percent without its sign.
ProportionEntry readProportion(const std::optional<std::string>& text, Field field)
{
    const std::string name = nameOf(field);
    const bool confidence = field == Field::Confidence;
    if (!given(text)) {
        if (!confidence)
            return {};
        return {std::nullopt, EntryProblem{name + ": missing; give a level such as 0.95 or 95 %.", true}, {}};
    }
    const auto read = analysis::readNumberText(*text, {analysis::DecimalMark::PointAsTyped, true});
    if (const auto* why = std::get_if<std::string>(&read))
        return {std::nullopt, EntryProblem{name + ": " + *why}, {}};
    const double value = std::get<double>(read);
    const std::string_view trimmed = analysis::trimmedText(*text);
    const bool percent = !trimmed.empty() && trimmed.back() == '%';
    const auto problem = [](std::string message) { return ProportionEntry{std::nullopt, EntryProblem{message}, {}}; };

    if (std::isinf(value))
        return problem(name + ": the number is too large; give a proportion from 0 to 1, such as 0.42.");
    const bool inRange = confidence ? value > 0 && value < 1 : value >= 0 && value <= 1;
    if (inRange)
        return {value, std::nullopt, percent ? "= " + shortest(value) : std::string()};
    if (!percent && value > 1 && value < 100)
        return problem(std::string(confidence ? "A confidence level" : "A base rate") +
            " is a proportion; did you mean " + shortest(value) + " % (" + shortest(value / 100) + ")?");
    const std::string shown = percent ? shortest(value * 100) + " %" : shortest(value);
    const std::string range = percent ? "0 and 100 %" : "0 and 1";
    if (confidence)
        return problem(name + ": " + shown + " is not between " + range + "; use a level such as " +
            (percent ? "95 %" : "0.95") + ".");
    return problem(name + ": " + shown + " is not between " + range + ".");
}

// The count or rate entries of the case, each read on its own so that every
// bad one is marked, not only the first.
std::map<Field, EntryProblem> caseProblems(const analysis::CaseTexts& texts)
{
    struct Entry {
        Field field;
        const std::optional<std::string>* text;
        bool required;
    };
    std::vector<Entry> entries;
    if (texts.kind == analysis::CaseTexts::Kind::Rates)
        entries = {{Field::HitRate, &texts.hitRate, true}, {Field::FalseAlarmRate, &texts.falseAlarmRate, true},
            {Field::SignalTrials, &texts.signalTrials, false}, {Field::NoiseTrials, &texts.noiseTrials, false}};
    else
        entries = {{Field::Hits, &texts.hits, true}, {Field::Misses, &texts.misses, true},
            {Field::FalseAlarms, &texts.falseAlarms, true}, {Field::CorrectRejections, &texts.correctRejections, true}};
    std::map<Field, EntryProblem> problems;
    for (const Entry& entry : entries) {
        if (!given(*entry.text)) {
            if (entry.required)
                problems[entry.field] = EntryProblem{nameOf(entry.field) + ": missing.", true};
            continue;
        }
        const auto read = analysis::readNumberText(**entry.text);
        if (const auto* why = std::get_if<std::string>(&read))
            problems[entry.field] = EntryProblem{nameOf(entry.field) + ": " + *why};
    }
    return problems;
}

void dropIntervals(analysis::AnalysisResult& r)
{
    r.dPrimeSe.reset();
    r.dPrimeCi.reset();
    r.cSe.reset();
    r.cCi.reset();
    r.aucFromDPrimeCi.reset();
    r.sensitivityCi.reset();
    r.specificityCi.reset();
    r.youdenJCi.reset();
    r.accuracyCi.reset();
    r.lrPositiveCi.reset();
    r.lrNegativeCi.reset();
    r.diagnosticOddsRatioCi.reset();
    r.ppvCi.reset();
    r.npvCi.reset();
}

void dropDetectionMeasures(analysis::AnalysisResult& r)
{
    r.dPrime.reset();
    r.dPrimeSe.reset();
    r.dPrimeCi.reset();
    r.c.reset();
    r.cSe.reset();
    r.cCi.reset();
    r.beta.reset();
    r.lnBeta.reset();
    r.aPrime.reset();
    r.bDoublePrime.reset();
    r.aucFromDPrime.reset();
    r.aucFromDPrimeCi.reset();
}

bool hasTrials(const analysis::CaseInput& input)
{
    if (const auto* rates = std::get_if<analysis::Rates>(&input.observations))
        return rates->signalTrials && rates->noiseTrials;
    return true;
}

EntryProblem problemOf(const analysis::InputProblem& problem)
{
    return {problem.message, problem.kind == analysis::InputProblem::Kind::Missing};
}

} // namespace

EntryReading readEntries(const analysis::CaseTexts& texts, const analysis::OptionTexts& optionTexts)
{
    EntryReading entries;
    analysis::Options options;
    options.correction = analysis::correctionFromName(optionTexts.correction).value_or(analysis::Correction::None);
    options.interval =
        analysis::intervalMethodFromName(optionTexts.interval).value_or(analysis::IntervalMethod::Wilson);

    const ProportionEntry confidence = readProportion(optionTexts.confidence, Field::Confidence);
    if (confidence.problem) {
        entries.problems[Field::Confidence] = *confidence.problem;
        entries.intervals = false; // the estimates are found at any level; only their intervals wait
    } else {
        options.confidence = *confidence.value;
    }
    const ProportionEntry baseRate = readProportion(texts.baseRate, Field::BaseRate);
    if (baseRate.problem)
        entries.problems[Field::BaseRate] = *baseRate.problem;
    for (const auto& [field, proportion] : {std::pair{Field::Confidence, &confidence}, {Field::BaseRate, &baseRate}})
        if (!proportion->readAs.empty())
            entries.readAs[field] = proportion->readAs;

    const auto cells = caseProblems(texts);
    entries.problems.insert(cells.begin(), cells.end());
    if (!cells.empty())
        return entries;

    analysis::CaseTexts withoutBaseRate = texts;
    withoutBaseRate.baseRate.reset();
    const auto read = analysis::readCase(withoutBaseRate);
    if (const auto* problem = std::get_if<analysis::InputProblem>(&read)) {
        entries.problems[problem->field] = problemOf(*problem);
        return entries;
    }
    analysis::CaseInput input = std::get<analysis::CaseInput>(read);
    input.baseRate = baseRate.value;

    auto outcome = analysis::analyse(input, options, analysis::SettingNotes::Left);
    if (const auto* problem = std::get_if<analysis::InputProblem>(&outcome);
        problem && problem->field == Field::Correction) {
        // Rates without their trials cannot be corrected; every measure the
        // correction does not touch is still shown.
        entries.problems[Field::Correction] = EntryProblem{problem->message, true};
        entries.detection = false;
        options.correction = analysis::Correction::None;
        outcome = analysis::analyse(input, options, analysis::SettingNotes::Left);
    }
    if (const auto* problem = std::get_if<analysis::InputProblem>(&outcome)) {
        entries.problems[problem->field] = problemOf(*problem);
        return entries;
    }

    analysis::AnalysisResult result = std::move(std::get<analysis::AnalysisResult>(outcome));
    // A base rate that was typed but cannot be used is not "no base rate":
    // its own message says what is wrong.
    const auto setting = analysis::settingNotes(options, {given(texts.baseRate), hasTrials(input)});
    result.notes.insert(result.notes.begin(), setting.begin(), setting.end());
    if (!entries.intervals)
        dropIntervals(result);
    if (!entries.detection)
        dropDetectionMeasures(result);
    entries.result = std::move(result);
    return entries;
}

} // namespace varnelle::web
