#include "analysis/two_by_two/case_reading.h"

#include "analysis/files/header_binding.h"
#include "analysis/numbers/choice_names.h"
#include "analysis/numbers/entry_reading.h"
#include "analysis/numbers/number_reading.h"

#include <array>

namespace varnelle::analysis {

namespace {

struct Number {
    std::optional<double> value;
    std::optional<InputProblem> problem;
};

// A proportion may be given as a percent; a count never is.
Number readNumber(const std::optional<std::string>& text, Field field, bool required, NumberStyle style, EntryKind kind)
{
    if (!isGiven(text)) {
        if (required)
            return {std::nullopt,
                InputProblem{field, std::string(fieldName(field)) + ": missing.", InputProblem::Kind::Missing}};
        return {};
    }
    auto value = readEntryNumber(*text, kind, style);
    if (const auto* number = std::get_if<EntryNumber>(&value))
        return {number->value, std::nullopt};
    return {std::nullopt, InputProblem{field, std::string(fieldName(field)) + ": " + std::get<std::string>(value)}};
}

// A value that cannot be read before one that is missing: a wrong value is
// never reported as missing.
std::optional<InputProblem> firstProblem(const std::array<Number, 4>& numbers)
{
    for (const bool missing : {false, true})
        for (const Number& number : numbers)
            if (number.problem && (number.problem->kind == InputProblem::Kind::Missing) == missing)
                return number.problem;
    return std::nullopt;
}

} // namespace

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

std::variant<CaseInput, InputProblem> readCase(const CaseTexts& texts, NumberStyle style)
{
    using Kind = CaseTexts::Kind;
    const bool counts = texts.kind == Kind::Counts ||
        (texts.kind == Kind::Either &&
            (isGiven(texts.hits) || isGiven(texts.misses) || isGiven(texts.falseAlarms) ||
                isGiven(texts.correctRejections)));
    const bool rates = texts.kind == Kind::Rates ||
        (texts.kind == Kind::Either &&
            (isGiven(texts.hitRate) || isGiven(texts.falseAlarmRate) || isGiven(texts.signalTrials) ||
                isGiven(texts.noiseTrials)));
    if (counts && rates)
        return InputProblem{Field::Whole, "Give counts or rates, not both.", InputProblem::Kind::Conflict};
    if (!counts && !rates)
        return InputProblem{Field::Whole,
            "Give counts (hits, misses, false alarms, correct rejections) or rates "
            "(hit rate, false alarm rate).",
            InputProblem::Kind::Missing};

    CaseInput input;
    style = styleDecidedBy(style,
        {&texts.hits, &texts.misses, &texts.falseAlarms, &texts.correctRejections, &texts.hitRate,
            &texts.falseAlarmRate, &texts.signalTrials, &texts.noiseTrials, &texts.baseRate});
    using enum EntryKind;
    const Number baseRate = readNumber(texts.baseRate, Field::BaseRate, false, style, Proportion);
    if (counts) {
        const std::array<Number, 4> cells{readNumber(texts.hits, Field::Hits, true, style, Count),
            readNumber(texts.misses, Field::Misses, true, style, Count),
            readNumber(texts.falseAlarms, Field::FalseAlarms, true, style, Count),
            readNumber(texts.correctRejections, Field::CorrectRejections, true, style, Count)};
        if (const auto problem = firstProblem(cells))
            return *problem;
        input.observations = Counts{*cells[0].value, *cells[1].value, *cells[2].value, *cells[3].value};
    } else {
        const std::array<Number, 4> values{readNumber(texts.hitRate, Field::HitRate, true, style, Proportion),
            readNumber(texts.falseAlarmRate, Field::FalseAlarmRate, true, style, Proportion),
            readNumber(texts.signalTrials, Field::SignalTrials, false, style, Count),
            readNumber(texts.noiseTrials, Field::NoiseTrials, false, style, Count)};
        if (const auto problem = firstProblem(values))
            return *problem;
        input.observations = Rates{*values[0].value, *values[1].value, values[2].value, values[3].value};
    }
    if (baseRate.problem)
        return *baseRate.problem;
    input.baseRate = baseRate.value;
    return input;
}

std::optional<Correction> correctionFromName(std::string_view name)
{
    const std::string lower = lowerCase(name);
    if (lower == "none")
        return Correction::None;
    if (lower == "loglinear")
        return Correction::LogLinear;
    if (lower == "half")
        return Correction::Half;
    return std::nullopt;
}

std::optional<IntervalMethod> intervalMethodFromName(std::string_view name)
{
    const std::string lower = lowerCase(name);
    if (lower == "wilson")
        return IntervalMethod::Wilson;
    if (lower == "exact")
        return IntervalMethod::Exact;
    return std::nullopt;
}

std::variant<Options, InputProblem> readOptions(const OptionTexts& texts, NumberStyle style)
{
    Options options;
    const auto correction = correctionFromName(texts.correction);
    if (!correction)
        return InputProblem{
            Field::Correction, unknownChoice("correction", texts.correction, {"none", "loglinear", "half"})};
    options.correction = *correction;

    const auto interval = intervalMethodFromName(texts.interval);
    if (!interval)
        return InputProblem{
            Field::IntervalMethod, unknownChoice("interval method", texts.interval, {"wilson", "exact"})};
    options.interval = *interval;

    const Number confidence = readNumber(texts.confidence, Field::Confidence, true, style, EntryKind::Proportion);
    if (confidence.problem)
        return *confidence.problem;
    options.confidence = *confidence.value;
    return options;
}

} // namespace varnelle::analysis
