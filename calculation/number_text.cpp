#include "calculation/number_text.h"

#include "calculation/double_chars.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace varnelle {

std::string formatNumber(double value)
{
    if (value == 0.0)
        return "0";

    // to_chars with a precision follows printf's %g in the "C" locale.
    char buffer[64];
    const auto [end, ec] = doubleToChars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (ec != std::errc())
        return {};
    std::string text(buffer, end);
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Length of a run of digits starting at pos.
std::size_t digitRun(std::string_view text, std::size_t pos)
{
    std::size_t n = 0;
    while (pos + n < text.size() && isDigit(text[pos + n]))
        ++n;
    return n;
}

// True when text is exactly: digits with at most one point, at least one
// digit, then an optional exponent.
bool isPlainNumber(std::string_view text)
{
    std::size_t pos = 0;
    const std::size_t whole = digitRun(text, pos);
    pos += whole;
    std::size_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        fraction = digitRun(text, pos);
        pos += fraction;
    }
    if (whole + fraction == 0)
        return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            ++pos;
        const std::size_t exponent = digitRun(text, pos);
        if (exponent == 0)
            return false;
        pos += exponent;
    }
    return pos == text.size();
}

// What a plain number too large or too small for a double reads as:
// infinity or zero, judged by the decimal exponent of its leading digit.
double beyondRange(std::string_view text)
{
    const std::size_t ePos = text.find_first_of("eE");
    long long exponent = 0;
    if (ePos != std::string_view::npos) {
        std::string_view digits = text.substr(ePos + 1);
        const bool negativeExponent = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
            digits.remove_prefix(1);
        for (const char c : digits) {
            exponent = exponent * 10 + (c - '0');
            if (exponent > 100000000) // far beyond any double already
                break;
        }
        if (negativeExponent)
            exponent = -exponent;
    }

    const std::string_view mantissa = text.substr(0, ePos);
    const std::size_t point = mantissa.find('.');
    const std::size_t wholeDigits = point == std::string_view::npos ? mantissa.size() : point;
    const std::size_t firstNonZero = mantissa.find_first_not_of("0.");
    long long leading = 0; // digits before the point, or minus the zeros after it
    if (firstNonZero != std::string_view::npos)
        leading = firstNonZero < wholeDigits ? static_cast<long long>(wholeDigits - firstNonZero)
                                             : -static_cast<long long>(firstNonZero - wholeDigits);
    return exponent + leading > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

} // namespace

std::optional<double> parseNumber(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);

    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!isPlainNumber(text))
        return std::nullopt;

    double magnitude = 0.0;
    const auto [end, ec] = doubleFromChars(text.data(), text.data() + text.size(), magnitude);
    if (ec == std::errc::result_out_of_range)
        magnitude = beyondRange(text);
    else if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return negative ? -magnitude : magnitude;
}

} // namespace varnelle
