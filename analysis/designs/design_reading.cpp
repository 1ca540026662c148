#include "analysis/designs/design_reading.h"

#include "analysis/designs/design_catalogue.h"
#include "analysis/numbers/choice_names.h"

#include "analysis/files/header_binding.h"
#include "analysis/numbers/entry_reading.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/two_by_two/case_reading.h"

#include <tuple>
#include <utility>
#include <vector>

namespace varnelle::analysis {

namespace {

// Every name a design answers to, for the nearest to a mistyped one.
const std::vector<std::string>& knownDesignNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const DesignEntry& entry : designCatalogue()) {
            all.emplace_back(entry.id);
            all.insert(all.end(), entry.spellings.begin(), entry.spellings.end());
        }
        return all;
    }();
    return names;
}

} // namespace

DesignFields readDesignFields(const DesignTexts& texts, NumberStyle style)
{
    DesignFields read;
    DesignCase& input = read.input;
    const auto fail = [&read](DesignField field, std::string message) {
        read.problems.push_back({field, std::move(message)});
    };
    if (!isGiven(texts.design)) {
        fail(DesignField::Design, "design: missing; give one of " + designIdList() + ".");
        return read;
    }
    const auto named = designFromName(*texts.design);
    if (!named) {
        std::string message = "design: " + quotedForMessage(*texts.design) + " is not a design; ";
        if (const auto closest = closestName(foldedHeaderName(*texts.design), knownDesignNames()))
            fail(DesignField::Design, message + "did you mean " + *closest + "?");
        else
            fail(DesignField::Design, message + "give one of " + designIdList() + ".");
        return read;
    }
    input.design = named->design;

    // The number correct may be a percent: the proportion correct. Every
    // other count is a count, and the proportion correct a proportion.
    using enum EntryKind;
    const std::tuple<const std::optional<std::string>*, std::optional<double>*, DesignField, EntryKind> numbers[] = {
        {&texts.alternatives, &input.alternatives, DesignField::Alternatives, Count},
        {&texts.correct, &input.correct, DesignField::Correct, Proportion},
        {&texts.trials, &input.trials, DesignField::Trials, Count},
        {&texts.proportionCorrect, &input.proportionCorrect, DesignField::ProportionCorrect, Proportion},
        {&texts.hits, &input.hits, DesignField::Hits, Count},
        {&texts.misses, &input.misses, DesignField::Misses, Count},
        {&texts.falseAlarms, &input.falseAlarms, DesignField::FalseAlarms, Count},
        {&texts.correctRejections, &input.correctRejections, DesignField::CorrectRejections, Count}};
    std::vector<const std::optional<std::string>*> numberTexts;
    for (const auto& number : numbers)
        numberTexts.push_back(std::get<0>(number));
    style = styleDecidedBy(style, numberTexts);
    for (const auto& [text, value, field, kind] : numbers) {
        if (!isGiven(*text))
            continue;
        const auto number = readEntryNumber(**text, kind, style);
        if (const auto* why = std::get_if<std::string>(&number)) {
            fail(field, std::string(designFieldName(field)) + ": " + *why);
            continue;
        }
        const auto [typed, percent] = std::get<EntryNumber>(number);
        if (field == DesignField::Correct && percent) {
            read.percentCorrect = true;
            if (isGiven(texts.proportionCorrect))
                fail(DesignField::ProportionCorrect, "Give correct and trials, or a proportion correct, not both.");
            input.proportionCorrect = typed;
            continue;
        }
        if (!(field == DesignField::ProportionCorrect && read.percentCorrect))
            *value = typed;
    }

    if (named->alternatives) {
        if (input.alternatives && *input.alternatives != *named->alternatives)
            fail(DesignField::Alternatives,
                "alternatives: " + quotedForMessage(*texts.alternatives) + " disagrees with the design " +
                    quotedForMessage(*texts.design) + "; give one or the other.");
        input.alternatives = *named->alternatives;
    }
    if (isGiven(texts.model)) {
        input.model = modelFromName(*texts.model);
        if (!input.model)
            fail(DesignField::Model, unknownChoice("model", *texts.model, {"independent", "differencing"}));
    }
    return read;
}

std::variant<DesignCase, DesignProblem> readDesignCase(const DesignTexts& texts, NumberStyle style)
{
    DesignFields read = readDesignFields(texts, style);
    if (!read.problems.empty())
        return read.problems.front();
    return read.input;
}

std::variant<DesignOptions, DesignProblem> readDesignOptions(const DesignOptionTexts& texts)
{
    DesignOptions options;
    const auto correction = correctionFromName(texts.correction);
    if (!correction)
        return DesignProblem{DesignField::Correction,
            "correction: " + quotedForMessage(texts.correction) +
                " is not a correction; give none, loglinear or half."};
    options.correction = *correction;
    auto confidence = readEntryNumber(texts.confidence, EntryKind::Proportion);
    if (const auto* why = std::get_if<std::string>(&confidence))
        return DesignProblem{DesignField::Confidence, "confidence: " + *why};
    options.confidence = std::get<EntryNumber>(confidence).value;
    return options;
}

} // namespace varnelle::analysis
