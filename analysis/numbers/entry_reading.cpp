#include "analysis/numbers/entry_reading.h"

#include "analysis/numbers/number_format.h"
#include "analysis/numbers/whole_count.h"

#include <cmath>

namespace varnelle::analysis {

namespace {

// "32 %" with a no-break space (U+00A0) or a narrow no-break space (U+202F)
// before the sign, as word processors and French typing put it, made "32 %".
std::string plainSpaceBeforePercent(std::string text)
{
    for (const std::string_view space : {std::string_view("\xC2\xA0"), std::string_view("\xE2\x80\xAF")})
        for (std::size_t at = text.find(space); at != std::string::npos; at = text.find(space, at))
            text.replace(at, space.size(), " ");
    return text;
}

std::string shortest(double value)
{
    return shortestText(value);
}

Entry problem(std::string message, bool missing = false)
{
    return {std::nullopt, EntryProblem{std::move(message), missing}, {}};
}

Entry missing(std::string_view name, std::string_view advice)
{
    std::string message(name);
    message += advice.empty() ? ": missing." : ": missing; " + std::string(advice);
    return problem(std::move(message), true);
}

} // namespace

std::string percentAsTyped(std::string_view text)
{
    const std::string plain = withPlainSpaces(text);
    std::string_view number = trimmedText(plain);
    if (!number.empty() && number.back() == '%')
        number.remove_suffix(1);
    return std::string(trimmedText(number));
}

bool isGiven(const std::optional<std::string>& text)
{
    return text && text->find_first_not_of(" \t") != std::string::npos;
}

std::variant<EntryNumber, std::string> readEntryNumber(std::string_view text, EntryKind kind, NumberStyle style)
{
    const std::string_view bare = trimmedText(text);
    const bool percent = !bare.empty() && bare.back() == '%';
    if (percent && kind == EntryKind::Count)
        return quotedForMessage(bare) + " is a percent, but a count is a whole number of trials.";
    style.percent = kind == EntryKind::Proportion;
    const std::string typed = percent ? plainSpaceBeforePercent(std::string(bare)) : std::string(bare);
    auto read = readNumberText(typed, style);
    if (std::holds_alternative<std::string>(read))
        read = readNumberText(bare, style); // the message quotes the text as typed
    if (const auto* message = std::get_if<std::string>(&read))
        return *message;
    const double value = std::get<double>(read);
    return EntryNumber{value == 0 ? 0.0 : value, percent};
}

Entry readProportionEntry(const std::optional<std::string>& text, const ProportionRule& rule)
{
    const std::string name(rule.name);
    if (!isGiven(text))
        return rule.required ? missing(rule.name, rule.missingAdvice) : Entry{};
    const auto read = readEntryNumber(*text, EntryKind::Proportion);
    if (const auto* why = std::get_if<std::string>(&read))
        return problem(name + ": " + *why);
    const auto [value, percent] = std::get<EntryNumber>(read);

    if (std::isinf(value))
        return problem(name + ": the number is too large; give a proportion from 0 to 1, such as 0.42.");
    const bool inRange = rule.open ? value > 0 && value < 1 : value >= 0 && value <= 1;
    if (inRange)
        return {value, std::nullopt, percent ? "= " + shortest(value) : std::string()};
    if (!percent && value > 1 && value < 100) {
        // The proportion read from the text as a percent: 99.9 gives 0.999, not 99.9 / 100.
        const auto asPercent = readEntryNumber(std::string(trimmedText(*text)) + "%", EntryKind::Proportion);
        const double proportion =
            std::holds_alternative<EntryNumber>(asPercent) ? std::get<EntryNumber>(asPercent).value : value / 100;
        return problem(std::string(rule.subject) + " is a proportion; did you mean " + shortest(value) + " % (" +
            shortest(proportion) + ")?");
    }
    // A percent's number as typed, not 100 times the proportion read from it (100.09999999999999).
    const std::string shown = percent ? percentAsTyped(*text) + " %" : shortest(value);
    const std::string range = percent ? "0 and 100 %" : "0 and 1";
    if (rule.open)
        return problem(name + ": " + shown + " is not between " + range + "; use a level such as " +
            (percent ? "95 %" : "0.95") + ".");
    return problem(name + ": " + shown + " is not between " + range + ".");
}

Entry readCountEntry(
    const std::optional<std::string>& text, std::string_view name, double least, std::string_view missingAdvice)
{
    if (!isGiven(text))
        return missing(name, missingAdvice);
    const auto read = readEntryNumber(*text, EntryKind::Count);
    if (const auto* why = std::get_if<std::string>(&read))
        return problem(std::string(name) + ": " + *why);
    const double value = std::get<EntryNumber>(read).value;
    if (const auto wrong = wholeCountProblem(value, least))
        return problem(std::string(name) + ": " + *wrong);
    return {value, std::nullopt, {}};
}

} // namespace varnelle::analysis
