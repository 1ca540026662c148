#include "workbench/design_entries.h"

#include "analysis/designs/psychometric_function.h"
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/numbers/report_text.h"
#include "analysis/two_by_two/case_reading.h"

#include <QObject>

#include <cmath>
#include <variant>

namespace varnelle::workbench {

using analysis::Design;
using analysis::DesignField;

namespace {

bool given(const std::optional<std::string>& text)
{
    return text && !analysis::isBlank(*text);
}

QString nameOf(DesignField field)
{
    return QString::fromUtf8(analysis::designFieldName(field));
}

QString shortest(double value)
{
    return QString::fromStdString(analysis::shortestText(value));
}

// A number typed into one entry, or why it cannot be read.
std::variant<double, EntryProblem> readNumber(const std::optional<std::string>& text, DesignField field)
{
    if (!given(text))
        return EntryProblem{QObject::tr("%1: missing.").arg(nameOf(field)), true};
    const auto read = analysis::readNumberText(*text);
    if (const auto* why = std::get_if<std::string>(&read))
        return EntryProblem{QStringLiteral("%1: %2").arg(nameOf(field), QString::fromStdString(*why))};
    return std::get<double>(read);
}

// The alternatives of m-AFC, checked as the analysis checks them.
std::variant<int, EntryProblem> readAlternatives(const std::optional<std::string>& text)
{
    if (!given(text))
        return EntryProblem{QObject::tr("alternatives: missing; m-AFC needs the number of alternatives, a whole "
                                        "number of 2 or more."),
            true};
    const auto read = readNumber(text, DesignField::Alternatives);
    if (const auto* problem = std::get_if<EntryProblem>(&read))
        return *problem;
    const double m = std::get<double>(read);
    const auto checked = analysis::plannedProportionCorrect(Design::MultipleAfc, m, std::nullopt, 0);
    if (const auto* problem = std::get_if<analysis::DesignProblem>(&checked))
        return EntryProblem{QString::fromStdString(problem->message)};
    return static_cast<int>(m);
}

// The number correct: a count, or a percent that gives the proportion
// correct. A bare fraction of one is taken for a proportion written
// without its percent, and the message says how to type it.
struct CorrectEntry {
    std::optional<double> count;
    std::optional<double> proportion;
    std::optional<EntryProblem> problem;
};

CorrectEntry readCorrect(const std::optional<std::string>& text)
{
    const QString name = nameOf(DesignField::Correct);
    if (!given(text))
        return {std::nullopt, std::nullopt,
            EntryProblem{QObject::tr("%1: missing; give the number answered correctly, or the percent correct "
                                     "such as 80 %.")
                             .arg(name),
                true}};
    const bool percent = QString::fromStdString(*text).trimmed().endsWith(QLatin1Char('%'));
    const auto read = analysis::readNumberText(*text, {analysis::DecimalMark::PointAsTyped, percent});
    if (const auto* why = std::get_if<std::string>(&read))
        return {
            std::nullopt, std::nullopt, EntryProblem{QStringLiteral("%1: %2").arg(name, QString::fromStdString(*why))}};
    const double value = std::get<double>(read);
    if (percent) {
        if (!(value >= 0 && value <= 1))
            return {std::nullopt, std::nullopt,
                EntryProblem{QObject::tr("%1: %2 % is not between 0 and 100 %.") // the number as typed
                                 .arg(name, QString::fromStdString(*text).trimmed().chopped(1).trimmed())}};
        return {std::nullopt, value, std::nullopt};
    }
    if (value > 0 && value < 1)
        return {std::nullopt, std::nullopt,
            EntryProblem{QObject::tr("%1: %2 is not a whole number of trials; for a proportion correct, type the "
                                     "percent: %3 %.")
                             .arg(name, shortest(value), QString::fromStdString(analysis::percentText(value)))}};
    return {value, std::nullopt, std::nullopt};
}

// The entry that shows a problem of the analysis.
DesignField entryOf(DesignField field)
{
    return field == DesignField::ProportionCorrect ? DesignField::Correct : field;
}

} // namespace

DesignEntryAnalysis analyseDesignEntries(const DesignEntryTexts& texts)
{
    DesignEntryAnalysis entries;
    entries.design = texts.design;
    const bool sameDifferent = texts.design == Design::SameDifferent;
    if (sameDifferent)
        entries.model = texts.model;

    analysis::DesignOptions options;
    options.correction = analysis::correctionFromName(texts.correction).value_or(analysis::Correction::None);
    const ProportionEntry confidence = readProportionEntry(texts.confidence, analysis::Field::Confidence);
    if (confidence.problem) {
        entries.problems[DesignField::Confidence] = *confidence.problem;
        entries.intervals = false; // d′ and its standard error are found at any level
    } else {
        options.confidence = *confidence.value;
    }
    if (!confidence.readAs.isEmpty())
        entries.readAs[DesignField::Confidence] = confidence.readAs;

    analysis::DesignCase input;
    input.design = texts.design;
    if (texts.design == Design::MultipleAfc) {
        const auto alternatives = readAlternatives(texts.alternatives);
        if (const auto* problem = std::get_if<EntryProblem>(&alternatives))
            entries.problems[DesignField::Alternatives] = *problem;
        else
            entries.alternatives = std::get<int>(alternatives);
        input.alternatives = entries.alternatives;
    }
    if (texts.design != Design::MultipleAfc || entries.alternatives)
        entries.chance = sameDifferent
            ? 0.5
            : analysis::PsychometricFunction(texts.design, entries.alternatives.value_or(2)).chance();

    // Each entry of the case read on its own, so that every bad one is marked.
    bool percent = false;
    const auto take = [&entries](const std::optional<std::string>& text, DesignField field) {
        const auto read = readNumber(text, field);
        if (const auto* problem = std::get_if<EntryProblem>(&read)) {
            entries.problems[field] = *problem;
            return std::optional<double>();
        }
        return std::optional<double>(std::get<double>(read));
    };
    if (sameDifferent) {
        input.model = texts.model;
        input.hits = take(texts.hits, DesignField::Hits);
        input.misses = take(texts.misses, DesignField::Misses);
        input.falseAlarms = take(texts.falseAlarms, DesignField::FalseAlarms);
        input.correctRejections = take(texts.correctRejections, DesignField::CorrectRejections);
    } else {
        const CorrectEntry correct = readCorrect(texts.correct);
        if (correct.problem)
            entries.problems[DesignField::Correct] = *correct.problem;
        input.correct = correct.count;
        input.proportionCorrect = correct.proportion;
        percent = correct.proportion.has_value();
        if (percent)
            entries.readAs[DesignField::Correct] = QStringLiteral("= %1").arg(shortest(*correct.proportion));
        if (given(texts.trials) || !percent) {
            input.trials = take(texts.trials, DesignField::Trials);
            if (!given(texts.trials))
                entries.problems[DesignField::Trials].message =
                    QObject::tr("trials: missing; give the number of trials with the number correct.");
        }
    }
    // Beside a percent correct the trials give only the standard error and
    // the interval; every other entry is needed by everything but chance.
    for (const auto& [field, problem] : entries.problems)
        if (field != DesignField::Confidence && !(field == DesignField::Trials && percent))
            return entries;

    analysis::DesignOutcome outcome;
    for (;;) {
        outcome = analysis::analyseDesign(input, options);
        const auto* problem = std::get_if<analysis::DesignProblem>(&outcome);
        if (!problem)
            break;
        const EntryProblem told{QString::fromStdString(problem->message)};
        if (problem->field == DesignField::Correction && entries.corrected) {
            // d′ waits for the trials the correction needs; the proportions are shown.
            entries.problems[DesignField::Correction] = told;
            entries.corrected = false;
            options.correction = analysis::Correction::None;
        } else if (problem->field == DesignField::Trials && percent && input.trials) {
            entries.problems[DesignField::Trials] = told;
            input.trials.reset();
        } else {
            entries.problems[entryOf(problem->field)] = told;
            return entries;
        }
    }

    analysis::DesignResult result = std::get<analysis::DesignResult>(std::move(outcome));
    if (!entries.corrected) {
        result.dPrime.reset();
        result.dPrimeSe.reset();
        result.dPrimeCi.reset();
        result.notes.clear(); // they speak of the uncorrected d′, which is not shown
    }
    if (!entries.intervals && result.dPrimeCi) {
        // An interval reaching below 0 is the subject of the last note.
        if (result.dPrimeCi->low < 0 && !result.notes.empty())
            result.notes.pop_back();
        result.dPrimeCi.reset();
    }
    entries.input = input;
    entries.result = std::move(result);
    return entries;
}

} // namespace varnelle::workbench
