#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varnelle {

// A double as the report prints it: fifteen significant digits in the manner
// of C's "%.15G", whatever the locale. Trailing zeros and a bare point are
// dropped, the exponent is written with a capital E and at least two digits
// (1E-05, 1.5E+20), and a zero of either sign prints as "0".
std::string formatNumber(double value);

// Reads a rate as typed: optional spaces or tabs around an optional sign,
// digits with at most one point (".5", "5.", "0.42"), and an optional
// exponent ("2E-1"). The point is the decimal separator in every locale.
// Anything else ("", ".", "1,5", "inf", "0x1p-2", a line break) is not a
// number. Magnitudes beyond the range of a double read as infinity, and
// ones below it as zero, both with their sign.
std::optional<double> parseNumber(std::string_view text);

} // namespace varnelle
