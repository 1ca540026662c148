#include "workbench/entry_analysis.h"

#include "analysis/numbers/number_format.h"
#include "analysis/two_by_two/analyse.h"

#include <QObject>

#include <cmath>

namespace varnelle::workbench {

using analysis::Field;

namespace {

QString nameOf(Field field)
{
    return QString::fromUtf8(analysis::fieldName(field));
}

QString shortest(double value)
{
    return QString::fromStdString(analysis::shortestText(value));
}

bool given(const std::optional<std::string>& text)
{
    return text && !analysis::isBlank(*text);
}

} // namespace

ProportionEntry readProportionEntry(const std::optional<std::string>& text, Field field)
{
    const QString name = nameOf(field);
    const bool confidence = field == Field::Confidence;
    if (!given(text)) {
        if (!confidence)
            return {};
        return {std::nullopt,
            EntryProblem{QObject::tr("%1: missing; give a level such as 0.95 or 95 %.").arg(name), true}, {}};
    }
    const auto read = analysis::readNumberText(*text, {analysis::DecimalMark::PointAsTyped, true});
    if (const auto* why = std::get_if<std::string>(&read))
        return {std::nullopt, EntryProblem{QStringLiteral("%1: %2").arg(name, QString::fromStdString(*why))}, {}};
    const double value = std::get<double>(read);
    const bool percent = QString::fromStdString(*text).trimmed().endsWith(QLatin1Char('%'));
    const auto problem = [](const QString& message) {
        return ProportionEntry{std::nullopt, EntryProblem{message}, {}};
    };

    if (std::isinf(value))
        return problem(
            QObject::tr("%1: the number is too large; give a proportion from 0 to 1, such as 0.42.").arg(name));
    const bool inRange = confidence ? value > 0 && value < 1 : value >= 0 && value <= 1;
    if (inRange)
        return {value, std::nullopt, percent ? QStringLiteral("= %1").arg(shortest(value)) : QString()};
    if (!percent && value > 1 && value < 100) {
        // The proportion read from the text as a percent: 99.9 gives 0.999, not 99.9 / 100.
        const auto asPercent = analysis::readNumberText(*text + "%", {analysis::DecimalMark::PointAsTyped, true});
        const QString proportion =
            shortest(std::holds_alternative<double>(asPercent) ? std::get<double>(asPercent) : value / 100);
        return problem(confidence
                ? QObject::tr("A confidence level is a proportion; did you mean %1 % (%2)?")
                      .arg(shortest(value), proportion)
                : QObject::tr("A base rate is a proportion; did you mean %1 % (%2)?").arg(shortest(value), proportion));
    }
    // A percent's number as the user typed it, not 100 times the proportion read from it.
    const QString typed = QString::fromStdString(*text).trimmed();
    const QString shown = percent ? QStringLiteral("%1 %").arg(typed.chopped(1).trimmed()) : shortest(value);
    const QString range = percent ? QObject::tr("0 and 100 %") : QObject::tr("0 and 1");
    if (confidence)
        return problem(QObject::tr("%1: %2 is not between %3; use a level such as %4.")
                           .arg(name, shown, range, percent ? QStringLiteral("95 %") : QStringLiteral("0.95")));
    return problem(QObject::tr("%1: %2 is not between %3.").arg(name, shown, range));
}

namespace {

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
                problems[entry.field] = EntryProblem{QObject::tr("%1: missing.").arg(nameOf(entry.field)), true};
            continue;
        }
        const auto read = analysis::readNumberText(**entry.text);
        if (const auto* why = std::get_if<std::string>(&read))
            problems[entry.field] =
                EntryProblem{QStringLiteral("%1: %2").arg(nameOf(entry.field), QString::fromStdString(*why))};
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

} // namespace

EntryAnalysis analyseEntries(const analysis::CaseTexts& texts, const analysis::OptionTexts& optionTexts)
{
    EntryAnalysis entries;
    analysis::Options options;
    options.correction = analysis::correctionFromName(optionTexts.correction).value_or(analysis::Correction::None);
    options.interval =
        analysis::intervalMethodFromName(optionTexts.interval).value_or(analysis::IntervalMethod::Wilson);

    const ProportionEntry confidence = readProportionEntry(optionTexts.confidence, Field::Confidence);
    if (confidence.problem) {
        entries.problems[Field::Confidence] = *confidence.problem;
        entries.intervals = false; // the estimates are found at any level; only their intervals wait
    } else {
        options.confidence = *confidence.value;
    }
    const ProportionEntry baseRate = readProportionEntry(texts.baseRate, Field::BaseRate);
    if (baseRate.problem)
        entries.problems[Field::BaseRate] = *baseRate.problem;
    for (const auto& [field, proportion] : {std::pair{Field::Confidence, &confidence}, {Field::BaseRate, &baseRate}})
        if (!proportion->readAs.isEmpty())
            entries.readAs[field] = proportion->readAs;

    const auto cells = caseProblems(texts);
    entries.problems.insert(cells.begin(), cells.end());
    if (!cells.empty())
        return entries;

    analysis::CaseTexts withoutBaseRate = texts;
    withoutBaseRate.baseRate.reset();
    const auto read = analysis::readCase(withoutBaseRate);
    if (const auto* problem = std::get_if<analysis::InputProblem>(&read)) {
        entries.problems[problem->field] = EntryProblem{
            QString::fromStdString(problem->message), problem->kind == analysis::InputProblem::Kind::Missing};
        return entries;
    }
    analysis::CaseInput input = std::get<analysis::CaseInput>(read);
    input.baseRate = baseRate.value;

    auto outcome = analysis::analyse(input, options, analysis::SettingNotes::Left);
    if (const auto* problem = std::get_if<analysis::InputProblem>(&outcome);
        problem && problem->field == Field::Correction) {
        // Rates without their trials cannot be corrected; every measure the
        // correction does not touch is still shown.
        entries.problems[Field::Correction] = EntryProblem{QString::fromStdString(problem->message), true};
        entries.detection = false;
        options.correction = analysis::Correction::None;
        outcome = analysis::analyse(input, options, analysis::SettingNotes::Left);
    }
    if (const auto* problem = std::get_if<analysis::InputProblem>(&outcome)) {
        entries.problems[problem->field] = EntryProblem{
            QString::fromStdString(problem->message), problem->kind == analysis::InputProblem::Kind::Missing};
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

} // namespace varnelle::workbench
