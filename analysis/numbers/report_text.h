#pragma once

#include "analysis/numbers/interval.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnelle::analysis {

// The sign a negative number is written with. A report, like every file a
// program may read back, keeps the ASCII hyphen-minus; what a person only
// reads (the workbench's tables and pictures) has the true minus sign, U+2212.
enum class MinusSign { Hyphen, True };

// How many decimal places a readable text gives its numbers, and its minus sign.
struct ReportDigits {
    int places = 4;
    bool full = false; // shortest round-trip form instead
    MinusSign minus = MinusSign::Hyphen;
};

// The digits of the workbench's tables and pictures: four places, the true
// minus sign; and of their tooltips, every digit.
inline constexpr ReportDigits displayDigits{4, false, MinusSign::True};
inline constexpr ReportDigits displayFullDigits{0, true, MinusSign::True};

// A number as a report or a table shows it: rounded to the places asked for
// (an exact tie to the even digit), or in shortest round-trip form; infinity
// as "∞" and "−∞". A value that rounds to zero is "0.0000", never "-0.0000".
std::string rounded(double value, ReportDigits digits);

// A p value as a report shows it: rounded as rounded() rounds, and one too
// small to show at those digits as "< 0.0001".
std::string pValueText(double p, ReportDigits digits);

// What a report shows for a measure that is absent.
inline constexpr const char* absentMark = "—";

// A value rounded, or the absent mark.
std::string roundedOrAbsent(const std::optional<double>& value, ReportDigits digits);

// "0.6501 to 3.4675", "1.4305 to ∞", or the absent mark.
std::string intervalText(const std::optional<Interval>& interval, ReportDigits digits);

// A p value as pValueText() writes it, or the absent mark.
std::string pValueOrAbsent(const std::optional<double>& p, ReportDigits digits);

// The notes of a row of a table, joined by "; ".
std::string joinedNotes(const std::vector<std::string>& notes);

// "\nNotes\n- …\n- …\n", or nothing when there are none.
std::string notesText(const std::vector<std::string>& notes);

// 0.95 as "95": twelve significant digits hide the binary representation.
std::string percentText(double proportion);

// Characters as a terminal shows them: UTF-8 continuation bytes take no room.
std::size_t displayWidth(std::string_view text);

// Columns padded to their widest cell, two spaces apart, no trailing spaces,
// each row on a line of its own.
std::string alignedTable(const std::vector<std::vector<std::string>>& rows);

// A count as a count: "1000000000", never "1e+09"; a count that is not
// whole (one implied by a proportion) in its shortest text, "6.5".
std::string countText(double count);
// The value as a whole number, when it is one that a double holds exactly.
std::optional<long long> wholeNumber(double value);

// The text with its first letter, if a lower-case ASCII one, in upper case.
std::string capitalised(std::string text);

// "1 row", "3 rows": a count with the word that agrees with it.
std::string counted(double count, std::string_view singular, std::string_view plural);

} // namespace varnelle::analysis
