#include "analysis/numbers/number_reading.h"

#include "analysis/numbers/number_format.h"
#include "calculation/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace varnelle::analysis {

namespace {

// The text with its one comma made a point, if it has one comma and no point.
std::optional<std::string> commaAsPoint(std::string_view text)
{
    if (std::count(text.begin(), text.end(), ',') != 1 || text.find('.') != std::string_view::npos)
        return std::nullopt;
    std::string pointed(text);
    std::replace(pointed.begin(), pointed.end(), ',', '.');
    return pointed;
}

// The number a text stands for divided by 100, read with the point moved
// two places: "99.9" gives 0.999 itself, where 99.9 / 100 would give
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

// "32%" or "32 %" as 0.32, or nothing.
std::optional<double> percentValue(std::string_view text, NumberStyle style)
{
    if (text.empty() || text.back() != '%')
        return std::nullopt;
    const std::string_view number = trimmedText(text.substr(0, text.size() - 1));
    if (auto value = hundredth(number))
        return value;
    if (style.decimalComma)
        if (const auto pointed = commaAsPoint(number))
            return hundredth(*pointed);
    return std::nullopt;
}

} // namespace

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
    if (const auto value = parseNumber(text))
        return *value;
    const std::string_view bare = trimmedText(text);
    const auto pointed = commaAsPoint(bare);
    if (pointed && style.decimalComma)
        if (const auto value = parseNumber(*pointed))
            return *value;
    if (const auto proportion = percentValue(bare, style)) {
        if (style.percent)
            return *proportion;
        return quotedForMessage(bare) + " is not a number; give a proportion: " + shortestText(*proportion) + ".";
    }

    std::string message = quotedForMessage(bare) + " is not a number";
    if (pointed && parseNumber(*pointed))
        return message + "; use a point: " + *pointed + ".";
    return message + ".";
}

} // namespace varnelle::analysis
