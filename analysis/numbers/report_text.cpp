#include "analysis/numbers/report_text.h"

#include "analysis/numbers/number_format.h"
#include "calculation/double_chars.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace varnelle::analysis {

std::string rounded(double value, ReportDigits digits)
{
    if (std::isinf(value))
        return value > 0 ? "∞" : "−∞";
    std::string text;
    if (digits.full) {
        text = shortestText(value == 0 ? 0.0 : value);
    } else {
        char buffer[400];
        const auto [end, ec] =
            doubleToChars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits.places);
        text = ec == std::errc() ? std::string(buffer, end) : shortestText(value);
        if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
            text.erase(0, 1); // a negative number that rounds to zero
    }
    if (digits.minus == MinusSign::True && !text.empty() && text.front() == '-')
        text.replace(0, 1, "−");
    return text;
}

std::string pValueText(double p, ReportDigits digits)
{
    std::string text = rounded(p, digits);
    if (digits.full || p == 0 || text.find_first_not_of("0.") != std::string::npos)
        return text;
    return "< " + rounded(std::pow(10.0, -digits.places), digits);
}

std::string roundedOrAbsent(const std::optional<double>& value, ReportDigits digits)
{
    return value ? rounded(*value, digits) : absentMark;
}

std::string intervalText(const std::optional<Interval>& interval, ReportDigits digits)
{
    if (!interval)
        return absentMark;
    return rounded(interval->low, digits) + " to " + rounded(interval->high, digits);
}

std::string pValueOrAbsent(const std::optional<double>& p, ReportDigits digits)
{
    return p ? pValueText(*p, digits) : absentMark;
}

std::string joinedNotes(const std::vector<std::string>& notes)
{
    std::string joined;
    for (const std::string& note : notes) {
        if (!joined.empty())
            joined += "; ";
        joined += note;
    }
    return joined;
}

std::string notesText(const std::vector<std::string>& notes)
{
    if (notes.empty())
        return {};
    std::string text = "\nNotes\n";
    for (const std::string& note : notes)
        text += "- " + note + "\n";
    return text;
}

std::string percentText(double proportion)
{
    char buffer[32];
    const auto [end, ec] =
        doubleToChars(buffer, buffer + sizeof buffer, proportion * 100, std::chars_format::general, 12);
    return ec == std::errc() ? std::string(buffer, end) : shortestText(proportion * 100);
}

std::size_t displayWidth(std::string_view text)
{
    std::size_t width = 0;
    for (const char c : text)
        width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return width;
}

std::string alignedTable(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::size_t> widths;
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (widths.size() <= i)
                widths.push_back(0);
            widths[i] = std::max(widths[i], displayWidth(row[i]));
        }
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            if (i + 1 < row.size())
                line.append(widths[i] - displayWidth(row[i]) + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line + "\n";
    }
    return text;
}

std::optional<long long> wholeNumber(double value)
{
    constexpr double wholeNumbersHeldExactly = 9007199254740992.0; // 2^53
    if (std::floor(value) != value || !(std::abs(value) < wholeNumbersHeldExactly))
        return std::nullopt;
    return static_cast<long long>(value);
}

std::string countText(double count)
{
    const auto whole = wholeNumber(count);
    return whole ? std::to_string(*whole) : shortestText(count);
}

std::string counted(double count, std::string_view singular, std::string_view plural)
{
    return countText(count) + " " + std::string(count == 1 ? singular : plural);
}

std::string capitalised(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

} // namespace varnelle::analysis
