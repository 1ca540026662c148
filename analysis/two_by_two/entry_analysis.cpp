#include "analysis/two_by_two/entry_analysis.h"

#include "analysis/two_by_two/analyse.h"
#include "analysis/two_by_two/measure_catalogue.h"

namespace varnelle::analysis {

namespace {

void take(EntryAnalysis& entries, Field field, const Entry& entry)
{
    if (entry.problem)
        entries.problems[field] = *entry.problem;
    if (!entry.readAs.empty())
        entries.readAs[field] = entry.readAs;
}

EntryProblem told(const InputProblem& problem)
{
    return {problem.message, problem.kind == InputProblem::Kind::Missing};
}

bool hasTrials(const CaseInput& input)
{
    if (const auto* rates = std::get_if<Rates>(&input.observations))
        return rates->signalTrials && rates->noiseTrials;
    return true;
}

// The counts or rates of the case, each entry read on its own so that every
// bad one is marked, not only the first.
std::optional<CaseInput> readObservations(const CaseTexts& texts, EntryAnalysis& entries)
{
    const auto name = [](Field field) { return fieldName(field); };
    const bool rates = texts.kind == CaseTexts::Kind::Rates ||
        (texts.kind == CaseTexts::Kind::Either &&
            (isGiven(texts.hitRate) || isGiven(texts.falseAlarmRate) || isGiven(texts.signalTrials) ||
                isGiven(texts.noiseTrials)));
    CaseInput input;
    if (rates) {
        const Entry hit = readProportionEntry(texts.hitRate, hitRateEntry);
        const Entry falseAlarm = readProportionEntry(texts.falseAlarmRate, falseAlarmRateEntry);
        const Entry signal =
            isGiven(texts.signalTrials) ? readCountEntry(texts.signalTrials, name(Field::SignalTrials), 1) : Entry{};
        const Entry noise =
            isGiven(texts.noiseTrials) ? readCountEntry(texts.noiseTrials, name(Field::NoiseTrials), 1) : Entry{};
        take(entries, Field::HitRate, hit);
        take(entries, Field::FalseAlarmRate, falseAlarm);
        take(entries, Field::SignalTrials, signal);
        take(entries, Field::NoiseTrials, noise);
        if (!hit.value || !falseAlarm.value || signal.problem || noise.problem)
            return std::nullopt;
        input.observations = Rates{*hit.value, *falseAlarm.value, signal.value, noise.value};
        return input;
    }
    const std::pair<Field, const std::optional<std::string>*> cells[] = {{Field::Hits, &texts.hits},
        {Field::Misses, &texts.misses}, {Field::FalseAlarms, &texts.falseAlarms},
        {Field::CorrectRejections, &texts.correctRejections}};
    double counts[4] = {};
    bool read = true;
    for (std::size_t i = 0; i < 4; ++i) {
        const Entry cell = readCountEntry(*cells[i].second, name(cells[i].first), 0);
        take(entries, cells[i].first, cell);
        read = read && cell.value;
        counts[i] = cell.value.value_or(0);
    }
    if (!read)
        return std::nullopt;
    input.observations = Counts{counts[0], counts[1], counts[2], counts[3]};
    return input;
}

} // namespace

EntryAnalysis analyseOptionEntries(const OptionTexts& optionTexts)
{
    EntryAnalysis entries;
    const Entry confidence = readProportionEntry(optionTexts.confidence, confidenceEntry);
    take(entries, Field::Confidence, confidence);
    entries.intervals = confidence.value.has_value(); // the estimates are found at any level; only their intervals wait
    return entries;
}

EntryAnalysis analyseEntries(const CaseTexts& texts, const OptionTexts& optionTexts)
{
    EntryAnalysis entries = analyseOptionEntries(optionTexts);
    Options options;
    options.correction = correctionFromName(optionTexts.correction).value_or(Correction::None);
    options.interval = intervalMethodFromName(optionTexts.interval).value_or(IntervalMethod::Wilson);
    if (const auto confidence = readProportionEntry(optionTexts.confidence, confidenceEntry).value)
        options.confidence = *confidence;
    const Entry baseRate = readProportionEntry(texts.baseRate, baseRateEntry);
    take(entries, Field::BaseRate, baseRate);

    auto input = readObservations(texts, entries);
    if (!input)
        return entries;
    input->baseRate = baseRate.value;

    auto outcome = analyse(*input, options, SettingNotes::Left);
    if (const auto* problem = std::get_if<InputProblem>(&outcome); problem && problem->field == Field::Correction) {
        // Rates without their trials cannot be corrected; every measure the
        // correction does not touch is still shown.
        entries.problems[Field::Correction] = EntryProblem{problem->message, true};
        entries.detection = false;
        options.correction = Correction::None;
        outcome = analyse(*input, options, SettingNotes::Left);
    }
    if (const auto* problem = std::get_if<InputProblem>(&outcome)) {
        entries.problems[problem->field] = told(*problem);
        return entries;
    }

    AnalysisResult result = std::move(std::get<AnalysisResult>(outcome));
    // A base rate that was typed but cannot be used is not "no base rate":
    // its own message says what is wrong.
    const auto setting = settingNotes(options, {isGiven(texts.baseRate), hasTrials(*input)});
    result.notes.insert(result.notes.begin(), setting.begin(), setting.end());
    if (!entries.intervals)
        blankMeasures(result, Blanked::Intervals);
    if (!entries.detection)
        blankMeasures(result, Blanked::Corrected);
    entries.result = std::move(result);
    return entries;
}

} // namespace varnelle::analysis
