#pragma once

#include "analysis/files/csv_reader.h"
#include "analysis/numbers/number_reading.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace varnelle::analysis {

// Finds the one decimal mark of a file's numbers from its cells: the first
// number whose own marks tell (0,012  1.234,5  1.234.567) decides for the
// whole file. A number that reads both ways (12.000, 1,234) is kept, so
// that a file where nothing tells is refused before any row is read.
class DecimalMarkFinder {
public:
    // Looks at a cell of a number column; true once the mark is known.
    bool look(std::string_view cell, std::size_t line, std::string_view column);
    bool decided() const { return mark_.has_value(); }
    // The style the file's numbers are read with, or why they cannot be read:
    // the first ambiguous number, by line and column, with both readings.
    std::variant<NumberStyle, std::string> style() const;

private:
    std::optional<DecimalMark> mark_;
    std::string firstAmbiguous_;
};

// Looks at the number columns of every record the reader gives until the
// mark is decided or the input ends.
void lookForDecimalMark(CsvReader& reader, DecimalMarkFinder& finder, const std::vector<std::size_t>& columns,
    const std::vector<std::string>& header);

// What a line that might be the header is.
struct HeaderCandidate {
    bool namesInputs = false; // it names at least one of the inputs
    std::optional<std::string> problem; // why it cannot serve as the header
};
using HeaderCheck = std::function<HeaderCandidate(const std::vector<std::string>& fields)>;

struct HeaderLine {
    CsvRecord record; // its empty cells past the last name taken off
    std::string passedOver; // a sentence naming the lines above it, or empty
};

// The most lines looked through for the header.
inline constexpr std::size_t headerSearchLines = 20;

// Reads up to the header: the first line, within the first 20, that the
// check finds naming the inputs; title lines, a units line and blank lines
// above it are passed over. A line that names some inputs but cannot serve
// stops the search with its problem; where no line names any, the problem
// is the first line's.
std::variant<HeaderLine, std::string> findHeaderLine(CsvReader& reader, const HeaderCheck& check);

// Totals rows: a row whose label says Total, Totals, Sum, Summe, Gesamt or Σ
// (in a text column that is not an input), or whose counts are the sums of
// the rows above it, since the start or the last totals row. Rows are given
// in order.
class TotalsRows {
public:
    TotalsRows(std::vector<std::size_t> labelColumns, std::vector<std::size_t> countColumns);

    // The note that marks a totals row ("the sum of rows 2–9, not a
    // participant"), or nothing for a participant's row.
    std::optional<std::string> check(const std::vector<std::string>& fields, std::size_t line, NumberStyle style);

    // Whether a label says the row holds totals.
    static bool isTotalsLabel(std::string_view text);

private:
    std::vector<std::size_t> labelColumns_;
    std::vector<std::size_t> countColumns_;
    std::vector<double> sums_;
    std::vector<double> counts_;
    std::size_t rowsSummed_ = 0; // rows with a count above zero
    std::size_t firstLine_ = 0;
    std::size_t lastLine_ = 0;
};

// The totals rows of a file that a batch wrote or that holds counts: its
// count columns found by name (hits, misses, false_alarms and
// correct_rejections; correct and trials; signal_K and noise_K), and labels
// looked for in every column that is neither read nor a count.
TotalsRows totalsRowsByNames(const std::vector<std::string>& header, const std::vector<std::size_t>& readColumns);

// Whether a note says its row holds totals, as TotalsRows's notes do.
bool notesSayTotals(std::string_view notes);

// "line 12", "lines 12 and 30", "lines 12, 30 and 41 and 3 more": where a few of many rows are.
std::string linesText(const std::vector<std::size_t>& lines, std::uint64_t count);

} // namespace varnelle::analysis
