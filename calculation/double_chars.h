#pragma once

// std::to_chars and std::from_chars of a double where the standard library
// has them (libstdc++ does), and the same text by fmt and strtod (after an
// exact fast path) where it has not: libc++ 14, the WebAssembly build's,
// converts only whole numbers.

#include <charconv>
#include <system_error>

#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#define FMT_HEADER_ONLY
#include <fmt/format.h>
#endif

namespace varnelle {

namespace double_chars {

// A plain decimal (digits, an optional point, an optional exponent, an
// optional leading minus) whose significant digits make a whole number below
// 2^53 and whose power of ten is at most 22 either way, read without a
// strtod: the digits and the power of ten are both exact doubles, so one
// multiplication or division rounds once, correctly (Clinger 1990, "How to
// read floating point numbers accurately"). False, and value untouched, for
// any other text, which the caller reads the slow way. The WebAssembly
// build's strtod works in a 128-bit long double done in software; most
// numbers of a file take this path instead.
inline bool readExactDecimal(const char* first, const char* last, double& value)
{
    constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr unsigned long long exactLimit = 1ULL << 53;
    const char* p = first;
    const bool negative = p != last && *p == '-';
    p += negative;
    unsigned long long digits = 0;
    long long exponent = 0;
    bool any = false;
    const auto take = [&](char c) {
        if (digits >= exactLimit / 10 + 1)
            return false;
        digits = digits * 10 + static_cast<unsigned long long>(c - '0');
        return true;
    };
    for (; p != last && *p >= '0' && *p <= '9'; ++p, any = true)
        if (!take(*p))
            return false;
    if (p != last && *p == '.')
        for (++p; p != last && *p >= '0' && *p <= '9'; ++p, any = true, --exponent)
            if (!take(*p))
                return false;
    if (!any)
        return false;
    if (p != last && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negativeExponent = p != last && *p == '-';
        if (p != last && (*p == '-' || *p == '+'))
            ++p;
        if (p == last)
            return false;
        long long written = 0;
        for (; p != last && *p >= '0' && *p <= '9'; ++p)
            if ((written = written * 10 + (*p - '0')) > 1000)
                return false;
        exponent += negativeExponent ? -written : written;
    }
    if (p != last || digits >= exactLimit || exponent < -22 || exponent > 22)
        return false;
    const auto whole = static_cast<double>(digits);
    const double magnitude = exponent < 0 ? whole / powers[-exponent] : whole * powers[exponent];
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace double_chars

#if defined(__cpp_lib_to_chars)

inline std::to_chars_result doubleToChars(char* first, char* last, double value)
{
    return std::to_chars(first, last, value);
}

inline std::to_chars_result doubleToChars(
    char* first, char* last, double value, std::chars_format format, int precision)
{
    return std::to_chars(first, last, value, format, precision);
}

inline std::from_chars_result doubleFromChars(const char* first, const char* last, double& value)
{
    return std::from_chars(first, last, value, std::chars_format::general);
}

#else

namespace double_chars {

inline std::to_chars_result copied(char* first, char* last, std::string_view text)
{
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// What std::to_chars writes for the values that are not plain numbers.
inline std::string_view special(double value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    return std::signbit(value) ? "-0" : "0";
}

} // namespace double_chars

// Only where the shortest form is the value's whole digits (zeros, whole
// numbers written in full) or not a number at all: the caller writes the
// rest from fmt's own shortest digits.
inline std::to_chars_result doubleToChars(char* first, char* last, double value)
{
    if (!std::isfinite(value) || value == 0)
        return double_chars::copied(first, last, double_chars::special(value));
    return double_chars::copied(first, last, fmt::format("{:.0f}", value));
}

inline std::to_chars_result doubleToChars(
    char* first, char* last, double value, std::chars_format format, int precision)
{
    if (!std::isfinite(value))
        return double_chars::copied(first, last, double_chars::special(value));
    // fmt's fixed and general forms are printf's, as std::to_chars's are.
    return double_chars::copied(first, last,
        format == std::chars_format::fixed ? fmt::format("{:.{}f}", value, precision)
                                           : fmt::format("{:.{}g}", value, precision));
}

inline std::from_chars_result doubleFromChars(const char* first, const char* last, double& value)
{
    if (double_chars::readExactDecimal(first, last, value))
        return {last, std::errc()};
    // std::from_chars takes no space, no plus sign, no hexadecimal and no words.
    const char* start = first + (first != last && *first == '-');
    if (start == last || !(std::isdigit(static_cast<unsigned char>(*start)) || *start == '.'))
        return {first, std::errc::invalid_argument};
    for (const char* p = start; p != last; ++p)
        if (*p == 'x' || *p == 'X')
            return {first, std::errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    // A value beyond the range of a double is out of range, as from_chars says; a tiny one that is not zero is a value.
    if (errno == ERANGE && (std::isinf(read) || read == 0))
        return {ptr, std::errc::result_out_of_range};
    value = read;
    return {ptr, std::errc()};
}

#endif

} // namespace varnelle
