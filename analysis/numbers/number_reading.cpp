#include "analysis/numbers/number_reading.h"

#include "analysis/numbers/number_format.h"
#include "calculation/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace varnelle::analysis {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char markChar(DecimalMark mark)
{
    return mark == DecimalMark::Comma ? ',' : '.';
}

DecimalMark markOf(char c)
{
    return c == ',' ? DecimalMark::Comma : DecimalMark::Point;
}

char otherMark(char c)
{
    return c == ',' ? '.' : ',';
}

// A number's text cut into its sign, mantissa and exponent, with a percent
// sign noted; not `valid` when the mantissa holds anything but digits,
// points, commas and spaces.
struct NumberParts {
    bool valid = false;
    bool negative = false;
    bool percent = false;
    std::string_view mantissa;
    std::string_view exponent; // with its "e"
};

NumberParts partsOf(std::string_view bare)
{
    NumberParts parts;
    if (!bare.empty() && bare.back() == '%') {
        parts.percent = true;
        bare = trimmedText(bare.substr(0, bare.size() - 1));
    }
    if (!bare.empty() && (bare.front() == '+' || bare.front() == '-')) {
        parts.negative = bare.front() == '-';
        bare.remove_prefix(1);
    }
    const std::size_t e = bare.find_first_of("eE");
    parts.mantissa = bare.substr(0, e);
    if (e != std::string_view::npos)
        parts.exponent = bare.substr(e);
    parts.valid = std::all_of(parts.mantissa.begin(), parts.mantissa.end(),
                      [](char c) { return isDigit(c) || c == '.' || c == ',' || c == ' '; }) &&
        std::any_of(parts.mantissa.begin(), parts.mantissa.end(), isDigit);
    return parts;
}

// Whether the digits before a grouping mark start a grouped number: one to
// three of them, and not a lone 0.
bool leadingGroup(std::string_view digits)
{
    return !digits.empty() && digits.size() <= 3 && digits != "0" && std::all_of(digits.begin(), digits.end(), isDigit);
}

// The whole part's digits without their grouping mark (a mark, or spaces),
// or nothing when the groups are not of three digits.
std::optional<std::string> ungrouped(std::string_view whole, char grouping)
{
    if (whole.find_first_of(std::string{grouping, ' '}) == std::string_view::npos)
        return std::all_of(whole.begin(), whole.end(), isDigit) ? std::optional(std::string(whole)) : std::nullopt;
    // One kind of grouping mark in a number: a mark or spaces.
    const char used = whole.find(grouping) != std::string_view::npos ? grouping : ' ';
    if (used == grouping && whole.find(' ') != std::string_view::npos)
        return std::nullopt;
    std::string digits;
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const std::size_t end = std::min(whole.find(used, start), whole.size());
        const std::string_view group = whole.substr(start, end - start);
        if (first ? !leadingGroup(group) : group.size() != 3 || !std::all_of(group.begin(), group.end(), isDigit))
            return std::nullopt;
        digits += group;
        first = false;
        if (end == whole.size())
            return digits;
        start = end + 1;
    }
}

// The number a plain text stands for divided by 100, read with the point
// moved two places: "99.9" gives 0.999 itself, where 99.9 / 100 would give
// 0.9990000000000001.
std::optional<double> hundredth(std::string_view number)
{
    const auto value = parseNumber(number);
    if (!value)
        return std::nullopt;
    std::string shifted(number);
    long long exponent = 0;
    if (const std::size_t e = shifted.find_first_of("eE"); e != std::string::npos) {
        const char* first = shifted.data() + e + 1;
        const char* last = shifted.data() + shifted.size();
        if (first != last && *first == '+')
            ++first;
        const auto [end, ec] = std::from_chars(first, last, exponent);
        constexpr long long farBeyondAnyDouble = 100000;
        if (ec != std::errc() || end != last || std::abs(exponent) > farBeyondAnyDouble)
            return *value / 100; // 0 or infinite either way
        shifted.resize(e);
    }
    if (const auto moved = parseNumber(shifted + "e" + std::to_string(exponent - 2)))
        return moved;
    return *value / 100;
}

// The number with this decimal mark, or nothing when the text does not fit it.
// A percent's number is given as its proportion unless `asWritten`.
std::optional<double> valueWith(const NumberParts& parts, char decimal, bool asWritten = false)
{
    const char grouping = otherMark(decimal);
    const std::string_view mantissa = parts.mantissa;
    const std::size_t point = mantissa.find(decimal);
    if (point != std::string_view::npos && mantissa.find(decimal, point + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view whole = mantissa.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    if (!std::all_of(fraction.begin(), fraction.end(), isDigit))
        return std::nullopt;
    const auto digits = ungrouped(whole, grouping);
    if (!digits || (digits->empty() && fraction.empty()))
        return std::nullopt;
    std::string plain = parts.negative ? "-" : "";
    plain += *digits;
    if (point != std::string_view::npos)
        plain += "." + std::string(fraction);
    plain += parts.exponent;
    const auto value = parts.percent && !asWritten ? hundredth(plain) : parseNumber(plain);
    if (value && *value == 0)
        return 0.0; // "-0" is 0, so that no report shows "-0 hits"
    return value;
}

std::string groupingAdvice(char decimal)
{
    return decimal == ',' ? "with a decimal comma, a point may only stand between groups of three digits, as in 12.000"
                          : "with a decimal point, a comma may only stand between groups of three digits, as in 12,000";
}

} // namespace

std::string withPlainSpaces(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = [&](std::size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0; };
        const unsigned char c = byte(i);
        const unsigned char second = byte(i + 1);
        const unsigned char third = byte(i + 2);
        // The no-break space; the Ogham space mark; en quad to hair space and
        // the narrow no-break space; the medium mathematical space; the
        // ideographic space.
        const bool threeByteSpace = (c == 0xE1 && second == 0x9A && third == 0x80) ||
            (c == 0xE2 && second == 0x80 && ((third >= 0x80 && third <= 0x8A) || third == 0xAF)) ||
            (c == 0xE2 && second == 0x81 && third == 0x9F) || (c == 0xE3 && second == 0x80 && third == 0x80);
        const std::size_t length = c == 0xC2 && second == 0xA0 ? 2 : threeByteSpace ? 3 : 0;
        if (length == 0) {
            plain += static_cast<char>(c);
            continue;
        }
        plain += ' ';
        i += length - 1;
    }
    return plain;
}

MarkTold decimalMarkTold(std::string_view text)
{
    if (text.find_first_of(".,") == std::string_view::npos)
        return {};
    const std::string plain = withPlainSpaces(text);
    const NumberParts parts = partsOf(trimmedText(plain));
    if (!parts.valid)
        return {};
    const std::string_view mantissa = parts.mantissa;
    const auto points = std::count(mantissa.begin(), mantissa.end(), '.');
    const auto commas = std::count(mantissa.begin(), mantissa.end(), ',');
    if (points == 0 && commas == 0)
        return {};
    if (points > 0 && commas > 0) {
        const char last = mantissa[mantissa.find_last_of(".,")];
        if ((last == '.' ? points : commas) != 1 || !valueWith(parts, last))
            return {}; // no number with either mark
        return {markOf(last), false};
    }
    const char mark = points > 0 ? '.' : ',';
    if ((points > 0 ? points : commas) > 1) {
        // Only grouping, if the groups are of three digits: a date such as 12.03.2024 tells nothing.
        if (!valueWith(parts, otherMark(mark)))
            return {};
        return {markOf(otherMark(mark)), false};
    }
    const std::size_t at = mantissa.find(mark);
    const bool couldGroup = mantissa.find(' ') == std::string_view::npos && leadingGroup(mantissa.substr(0, at)) &&
        mantissa.size() - at - 1 == 3 &&
        std::all_of(mantissa.begin() + static_cast<std::ptrdiff_t>(at) + 1, mantissa.end(), isDigit);
    if (couldGroup)
        return {std::nullopt, true};
    return {markOf(mark), false};
}

std::string_view decimalMarkName(DecimalMark mark)
{
    return mark == DecimalMark::Comma ? "a decimal comma" : "a decimal point";
}

std::optional<DecimalMark> decimalMarkNamed(std::string_view name)
{
    std::string lower(trimmedText(name));
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "point" || lower == ".")
        return DecimalMark::Point;
    if (lower == "comma" || lower == ",")
        return DecimalMark::Comma;
    return std::nullopt;
}

NumberStyle styleForValues(const std::vector<std::string_view>& texts, std::optional<DecimalMark> chosen)
{
    if (chosen)
        return {*chosen, false};
    std::optional<DecimalMark> mark;
    for (const std::string_view text : texts)
        if (const MarkTold told = decimalMarkTold(text); told.mark) {
            if (mark && *mark != *told.mark)
                return {DecimalMark::AsTyped, false}; // both marks: the program's own rule says which is wrong
            mark = told.mark;
        }
    return {mark.value_or(DecimalMark::AsTyped), false};
}

namespace {

// An ambiguous number's two readings: with its mark between thousands, and as the decimal mark.
struct TwoValues {
    std::string grouped;
    std::string decimal;
    std::string markName; // "point" or "comma"
};

TwoValues twoValues(std::string_view bare)
{
    const NumberParts parts = partsOf(bare);
    const char mark = parts.mantissa.find('.') != std::string_view::npos ? '.' : ',';
    const auto shown = [&](std::optional<double> value) {
        return value ? numberInMessage(*value * (parts.percent ? 0.01 : 1)) : std::string("?");
    };
    return {shown(valueWith(parts, otherMark(mark), true)), shown(valueWith(parts, mark, true)),
        mark == '.' ? "point" : "comma"};
}

} // namespace

NumberStyle styleDecidedBy(NumberStyle style, const std::vector<const std::optional<std::string>*>& texts)
{
    if (style.decimalMark != DecimalMark::FromCell)
        return style;
    std::vector<std::string_view> given;
    for (const auto* text : texts)
        if (*text)
            given.emplace_back(**text);
    style.decimalMark = styleForValues(given, std::nullopt).decimalMark;
    return style;
}

std::string twoReadings(std::string_view text)
{
    const std::string plain = withPlainSpaces(text);
    const std::string_view bare = trimmedText(plain);
    const TwoValues values = twoValues(bare);
    return quotedForMessage(bare) + " could be " + values.grouped + ", with a " + values.markName +
        " between thousands, or " + values.decimal + ", with a decimal " + values.markName;
}

std::string_view trimmedText(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string numberInMessage(double value)
{
    if (std::isnan(value))
        return "a value that is not a number";
    if (std::isinf(value))
        return value > 0 ? "a number too large to hold" : "a negative number too large to hold";
    return shortestText(value);
}

std::string quotedForMessage(std::string_view text)
{
    constexpr std::size_t longest = 40;
    std::string shown(text.substr(0, longest));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    // A UTF-8 character cut in two at the end is dropped whole.
    while (shown.size() < text.size() && !shown.empty() && (static_cast<unsigned char>(shown.back()) & 0x80) != 0) {
        const bool lead = (static_cast<unsigned char>(shown.back()) & 0xC0) == 0xC0;
        shown.pop_back();
        if (lead)
            break;
    }
    if (text.size() > longest)
        shown += "…";
    return "\"" + shown + "\"";
}

std::variant<double, std::string> readNumberText(std::string_view text, NumberStyle style)
{
    const DecimalMark mark = style.decimalMark;
    // Most cells have no mark but a decimal point, if that: read at once.
    const bool plainAscii = std::none_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
    if (plainAscii && text.find(',') == std::string_view::npos &&
        (mark == DecimalMark::Point || mark == DecimalMark::PointAsTyped || text.find('.') == std::string_view::npos))
        if (const auto value = parseNumber(text))
            return *value == 0 ? 0.0 : *value;

    const std::string plain = plainAscii ? std::string(text) : withPlainSpaces(text);
    const std::string_view bare = trimmedText(plain);
    const NumberParts parts = partsOf(bare);
    const std::string quoted = quotedForMessage(bare);
    if (!parts.valid)
        return quoted + " is not a number.";

    const auto finish = [&](double value) -> std::variant<double, std::string> {
        if (!parts.percent)
            return value;
        if (style.percent)
            return value;
        return quoted + " is not a number; give a proportion: " + shortestText(value) + ".";
    };
    const MarkTold told = decimalMarkTold(bare);
    if (mark == DecimalMark::AsTyped && told.ambiguous)
        return twoReadings(bare) + "; give --decimal-mark point or --decimal-mark comma.";
    if (mark == DecimalMark::PointAsTyped || mark == DecimalMark::AsTyped) {
        if (parts.mantissa.find(',') == std::string_view::npos) {
            if (const auto value = valueWith(parts, '.'))
                return finish(*value);
            if (told.mark == DecimalMark::Comma)
                if (const auto value = valueWith(parts, ',', true))
                    return quoted + " is not a number; write it without grouping points: " + shortestText(*value) +
                        (parts.percent ? "%" : "") + ".";
            return quoted + " is not a number.";
        }
        // A comma, as the program does not read it: said, not guessed.
        if (told.ambiguous) {
            const TwoValues values = twoValues(bare);
            return quoted + " is not a number: it could be " + values.grouped +
                ", with a comma between thousands, or " + values.decimal + ", with a decimal comma; write " +
                values.grouped + " or " + values.decimal + ".";
        }
        const char decimal = told.mark == DecimalMark::Point ? '.' : ',';
        if (const auto value = valueWith(parts, decimal, true))
            return quoted + " is not a number; " +
                (decimal == ',' ? "use a point: " : "write it without grouping commas: ") + shortestText(*value) +
                (parts.percent ? "%" : "") + ".";
        return quoted + " is not a number.";
    }

    char decimal = markChar(mark);
    if (mark == DecimalMark::FromCell) {
        if (told.ambiguous)
            return twoReadings(bare) + "; give --decimal-mark point or --decimal-mark comma.";
        decimal = told.mark ? markChar(*told.mark) : '.';
    }
    if (const auto value = valueWith(parts, decimal))
        return finish(*value);
    if (told.mark && *told.mark != markOf(decimal))
        return quoted + " is not a number with " + std::string(decimalMarkName(markOf(decimal))) +
            ", the mark this file's numbers use; " + groupingAdvice(decimal) + ".";
    if (parts.mantissa.find(otherMark(decimal)) != std::string_view::npos)
        return quoted + " is not a number: " + groupingAdvice(decimal) + ".";
    return quoted + " is not a number.";
}

} // namespace varnelle::analysis
