#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace varnelle::analysis {

// Which mark separates a number's whole part from its fraction.
enum class DecimalMark {
    // As a person types into the program: a point, and no grouping mark but
    // a space; a comma is told apart in words ("use a point: 0.5").
    PointAsTyped,
    // A point, with a comma between groups of three digits: 12,000.5.
    Point,
    // A comma, with a point between groups of three digits: 12.000,5.
    Comma,
    // Not known: each number tells by its own marks, and one that could be
    // read either way (12.000, 1,234) is refused with both readings.
    FromCell,
    // As a person types on the command line: as PointAsTyped, but a number
    // that could be read either way (1.000, 1,234) is refused with both
    // readings and --decimal-mark.
    AsTyped,
};

// How numbers are written where they come from.
struct NumberStyle {
    DecimalMark decimalMark = DecimalMark::PointAsTyped;
    // "32%" or "95 %" means 0.32 or 0.95.
    bool percent = false;
};

// The decimal mark a number's own marks tell, if they tell one: two
// different marks (the last is decimal), one mark twice (a grouping mark,
// so the other is decimal), or one mark that cannot be a grouping mark
// (0,012  ,5  1,2345  12,5). A grouping mark stands between groups of
// exactly three digits after a leading group of one to three that is not a
// lone 0. `ambiguous` is set for a number that reads both ways (12.000).
struct MarkTold {
    std::optional<DecimalMark> mark; // Point or Comma
    bool ambiguous = false;
};
MarkTold decimalMarkTold(std::string_view text);

// Reads a number as a person typed it or a file holds it, with the decimal
// mark of the style, an optional sign and exponent, and spaces around it;
// any Unicode space counts as a space, and a space between groups of three
// digits groups them (12 000). Gives the value, or what is wrong and what to
// type, with the text quoted: "\"0,5\" is not a number; use a point: 0.5".
// Zero is always +0. A number beyond the range of a double reads as an
// infinity, which the range checks that follow refuse in words of their own.
std::variant<double, std::string> readNumberText(std::string_view text, NumberStyle style = {});

// The sentence that says a number reads two ways: "\"12.000\" could be
// 12000, with a point between thousands, or 12, with a decimal point".
std::string twoReadings(std::string_view text);

// The name of a mark in a message: "a decimal point", "a decimal comma".
std::string_view decimalMarkName(DecimalMark mark);

// "point" or "comma", as --decimal-mark takes them; none for another word.
std::optional<DecimalMark> decimalMarkNamed(std::string_view name);

// The style for a few values given together (a list of counts on the
// command line): the mark chosen, else the one the values tell, else
// AsTyped, so that an ambiguous value is refused and a comma told apart.
NumberStyle styleForValues(const std::vector<std::string_view>& texts, std::optional<DecimalMark> chosen);

// A FromCell style decided by the values of one case read together; any
// other style as it is.
NumberStyle styleDecidedBy(NumberStyle style, const std::vector<const std::optional<std::string>*>& texts);

// Text with every Unicode space (no-break, narrow, thin, figure…) made a plain space.
std::string withPlainSpaces(std::string_view text);

// Text without the spaces and tabs around it.
std::string_view trimmedText(std::string_view text);

// A number as a message shows it: shortest form, and one beyond the range
// of a double said in words.
std::string numberInMessage(double value);

// Text as a message quotes it: control characters shown as "?" so that
// nothing in a file can reach a terminal as a command, and long text cut short.
std::string quotedForMessage(std::string_view text);

} // namespace varnelle::analysis
