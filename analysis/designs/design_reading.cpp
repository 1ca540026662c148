#include "analysis/designs/design_reading.h"

#include "analysis/designs/design_catalogue.h"

#include "analysis/files/header_binding.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/two_by_two/case_reading.h"

#include <utility>
#include <vector>

namespace varnelle::analysis {

namespace {

bool given(const std::optional<std::string>& text)
{
    return text && !isBlank(*text);
}

std::string quoted(const std::string& text)
{
    return quotedForMessage(text);
}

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

std::variant<DesignCase, DesignProblem> readDesignCase(const DesignTexts& texts, NumberStyle style)
{
    DesignCase input;
    if (!given(texts.design))
        return DesignProblem{DesignField::Design, "design: missing; give one of " + designIdList() + "."};
    const auto named = designFromName(*texts.design);
    if (!named) {
        std::string message = "design: " + quoted(*texts.design) + " is not a design; ";
        if (const auto closest = closestName(foldedHeaderName(*texts.design), knownDesignNames()))
            return DesignProblem{DesignField::Design, message + "did you mean " + *closest + "?"};
        return DesignProblem{DesignField::Design, message + "give one of " + designIdList() + "."};
    }
    input.design = named->design;

    const std::pair<const std::optional<std::string>*, std::optional<double>*> numbers[] = {
        {&texts.alternatives, &input.alternatives}, {&texts.correct, &input.correct}, {&texts.trials, &input.trials},
        {&texts.proportionCorrect, &input.proportionCorrect}, {&texts.hits, &input.hits},
        {&texts.misses, &input.misses}, {&texts.falseAlarms, &input.falseAlarms},
        {&texts.correctRejections, &input.correctRejections}};
    const DesignField fields[] = {DesignField::Alternatives, DesignField::Correct, DesignField::Trials,
        DesignField::ProportionCorrect, DesignField::Hits, DesignField::Misses, DesignField::FalseAlarms,
        DesignField::CorrectRejections};
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        const auto& [text, value] = numbers[i];
        if (!given(*text))
            continue;
        auto number = readNumberText(**text, style);
        if (const auto* why = std::get_if<std::string>(&number))
            return DesignProblem{fields[i], std::string(designFieldName(fields[i])) + ": " + *why};
        *value = std::get<double>(number);
    }

    if (named->alternatives) {
        if (input.alternatives && *input.alternatives != *named->alternatives)
            return DesignProblem{DesignField::Alternatives,
                "alternatives: " + quoted(*texts.alternatives) + " disagrees with the design " + quoted(*texts.design) +
                    "; give one or the other."};
        input.alternatives = *named->alternatives;
    }
    if (given(texts.model)) {
        input.model = modelFromName(*texts.model);
        if (!input.model)
            return DesignProblem{DesignField::Model,
                "model: " + quoted(*texts.model) + " is not a model; give independent or differencing."};
    }
    return input;
}

std::variant<DesignOptions, DesignProblem> readDesignOptions(const DesignOptionTexts& texts)
{
    DesignOptions options;
    const auto correction = correctionFromName(texts.correction);
    if (!correction)
        return DesignProblem{DesignField::Correction,
            "correction: " + quoted(texts.correction) + " is not a correction; give none, loglinear or half."};
    options.correction = *correction;
    auto confidence = readNumberText(texts.confidence);
    if (const auto* why = std::get_if<std::string>(&confidence))
        return DesignProblem{DesignField::Confidence, "confidence: " + *why};
    options.confidence = std::get<double>(confidence);
    return options;
}

} // namespace varnelle::analysis
