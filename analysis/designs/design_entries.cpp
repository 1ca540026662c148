#include "analysis/designs/design_entries.h"

#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/design_reading.h"
#include "analysis/numbers/entry_reading.h"
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/report_text.h"
#include "analysis/two_by_two/case_reading.h"

namespace varnelle::analysis {

namespace {

// The entry that shows a problem: a proportion correct is typed as the number correct.
DesignField entryOf(DesignField field)
{
    return field == DesignField::ProportionCorrect ? DesignField::Correct : field;
}

void missing(DesignEntryAnalysis& entries, DesignField field, const std::string& advice = {})
{
    entries.problems[field] =
        EntryProblem{std::string(designFieldName(field)) + ": missing" + (advice.empty() ? "." : "; " + advice), true};
}

// The texts as the one reader of design cases takes them: only the entries the design shows.
DesignTexts readable(const DesignEntryTexts& texts, const DesignEntry& design)
{
    DesignTexts read;
    read.design = std::string(design.id);
    if (design.takesAlternatives)
        read.alternatives = texts.alternatives;
    if (design.takesModel) {
        read.model = modelName(texts.model);
        read.hits = texts.hits;
        read.misses = texts.misses;
        read.falseAlarms = texts.falseAlarms;
        read.correctRejections = texts.correctRejections;
    } else {
        read.correct = texts.correct;
        read.trials = texts.trials;
    }
    return read;
}

} // namespace

DesignEntryAnalysis analyseDesignEntries(const DesignEntryTexts& texts)
{
    DesignEntryAnalysis entries;
    entries.design = texts.design;
    const DesignEntry& design = designEntry(texts.design);
    if (design.takesModel)
        entries.model = texts.model;

    DesignOptions options;
    options.correction = correctionFromName(texts.correction).value_or(Correction::None);
    const Entry confidence = readProportionEntry(texts.confidence, confidenceEntry);
    if (confidence.problem) {
        entries.problems[DesignField::Confidence] = *confidence.problem;
        entries.intervals = false; // d′ and its standard error are found at any level
    } else {
        options.confidence = *confidence.value;
    }
    if (!confidence.readAs.empty())
        entries.readAs[DesignField::Confidence] = confidence.readAs;

    // Every entry read on its own, so that every bad one is marked.
    const DesignFields read = readDesignFields(readable(texts, design));
    for (const DesignProblem& problem : read.problems)
        entries.problems.try_emplace(entryOf(problem.field), EntryProblem{problem.message});
    DesignCase input = read.input;
    input.alternatives.reset();

    if (design.takesAlternatives) {
        // The alternatives, checked as the analysis checks them.
        if (!isGiven(texts.alternatives)) {
            missing(entries, DesignField::Alternatives,
                "m-AFC needs the number of alternatives, a whole number of 2 or more.");
        } else if (read.input.alternatives && !entries.problems.count(DesignField::Alternatives)) {
            const auto checked = plannedProportionCorrect(design.design, read.input.alternatives, std::nullopt, 0);
            if (const auto* problem = std::get_if<DesignProblem>(&checked))
                entries.problems[DesignField::Alternatives] = EntryProblem{problem->message};
            else
                entries.alternatives = static_cast<int>(*read.input.alternatives);
        }
        if (entries.alternatives)
            input.alternatives = *entries.alternatives;
    }
    if (!design.takesAlternatives || entries.alternatives)
        entries.chance = designChance(design.design, entries.alternatives);

    const bool percent = read.percentCorrect;
    if (design.takesModel) {
        const std::pair<DesignField, const std::optional<std::string>*> counts[] = {{DesignField::Hits, &texts.hits},
            {DesignField::Misses, &texts.misses}, {DesignField::FalseAlarms, &texts.falseAlarms},
            {DesignField::CorrectRejections, &texts.correctRejections}};
        for (const auto& [field, text] : counts)
            if (!isGiven(*text))
                missing(entries, field);
    } else if (!isGiven(texts.correct)) {
        missing(
            entries, DesignField::Correct, "give the number answered correctly, or the percent correct such as 80 %.");
    } else if (percent && input.proportionCorrect) {
        const double value = *input.proportionCorrect;
        if (!(value >= 0 && value <= 1))
            entries.problems[DesignField::Correct] =
                EntryProblem{"correct: " + percentAsTyped(*texts.correct) + " % is not between 0 and 100 %."};
        else
            entries.readAs[DesignField::Correct] = "= " + shortestText(value);
    } else if (input.correct && *input.correct > 0 && *input.correct < 1) {
        // A bare fraction of one is a proportion written without its percent.
        entries.problems[DesignField::Correct] = EntryProblem{"correct: " + shortestText(*input.correct) +
            " is not a whole number of trials; for a proportion correct, type the percent: " +
            percentText(*input.correct) + " %."};
    }
    if (!design.takesModel && !percent && !isGiven(texts.trials))
        missing(entries, DesignField::Trials, "give the number of trials with the number correct.");

    // Beside a percent correct the trials give only the standard error and
    // the interval; every other entry is needed by everything but chance.
    for (const auto& [field, problem] : entries.problems)
        if (field != DesignField::Confidence && !(field == DesignField::Trials && percent))
            return entries;
    if (entries.problems.count(DesignField::Trials))
        input.trials.reset();

    DesignParts wanted;
    wanted.interval = entries.intervals;
    for (;;) {
        auto outcome = analyseDesign(input, options, wanted);
        if (auto* result = std::get_if<DesignResult>(&outcome)) {
            entries.input = input;
            entries.result = std::move(*result);
            return entries;
        }
        const DesignProblem& problem = std::get<DesignProblem>(outcome);
        const EntryProblem told{problem.message};
        if (problem.field == DesignField::Correction && entries.corrected) {
            // d′ waits for the trials the correction needs; the proportions are shown.
            entries.problems[DesignField::Correction] = told;
            entries.corrected = false;
            options.correction = Correction::None;
            wanted.dPrime = false;
        } else if (problem.field == DesignField::Trials && percent && input.trials) {
            entries.problems[DesignField::Trials] = told;
            input.trials.reset();
        } else {
            entries.problems[entryOf(problem.field)] = told;
            return entries;
        }
    }
}

} // namespace varnelle::analysis
