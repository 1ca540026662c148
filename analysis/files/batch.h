#pragma once

#include "analysis/files/header_binding.h"
#include "analysis/files/table_writer.h"
#include "analysis/numbers/number_reading.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace varnelle::analysis {

// What one row of a batch came to.
struct RowOutcome {
    std::string error; // why the row could not be analysed; empty when it was
    int tally = -1; // a reason the kind counts for its closing summary, or -1
};

// How one row is read: the file's number style, and the note that marks a
// totals row ("the sum of rows 2–9, not a participant"), which the kind puts
// first among the row's notes; empty for a participant's row.
struct RowReading {
    NumberStyle style;
    std::string_view note;
};

// One kind of batch file: 2×2 cases, rating tables, designs. It finds its
// columns in the header and analyses each row into its result columns. A
// kind is used from several threads at once once bound: analyseRow() must
// only read the kind.
class BatchKind {
public:
    virtual ~BatchKind() = default;

    // The inputs it can read, for matching the header and for --column.
    virtual std::vector<InputColumn> inputs() const = 0;
    // Finds its columns; the problem when the header cannot serve.
    virtual std::optional<std::string> bind(HeaderBinding& header) = 0;
    // Its result columns, in order.
    virtual const std::vector<std::string>& resultColumns() const = 0;
    // Notes that hold for every row alike (the correction used, say), said
    // once before the first row instead of on every row.
    virtual std::vector<std::string> openingNotes() const { return {}; }
    // The columns it reads as numbers, once bound: their cells decide the
    // file's decimal mark.
    virtual std::vector<std::size_t> numberColumns() const = 0;
    // The columns of counts, once bound, by which a totals row is told from
    // its sums; none for a kind without counts.
    virtual std::vector<std::size_t> countColumns() const { return {}; }
    // Analyses one row: writes its result cells, all or none, and says how it went.
    virtual RowOutcome analyseRow(
        const std::vector<std::string>& fields, const RowReading& reading, RowWriter& row) const = 0;
    // Sentences for the closing summary from the counts of each tally.
    virtual std::vector<std::string> closingNotes(const std::vector<std::uint64_t>& tallies) const = 0;
};

// The text of a row's cell in a column the kind found, or nothing when the
// column is absent or the cell empty (blank, NA and the like).
std::optional<std::string> cellText(const std::vector<std::string>& fields, const std::optional<std::size_t>& column);

// "1 row has", "1,212 rows have": the start of a closing note.
std::string rowsHave(std::uint64_t rows);

// How a batch file is read and its results written.
struct BatchSettings {
    char separator = 0; // ',', ';' or '\t'; 0: found from the header line
    TableFormat format = TableFormat::Csv;
    std::optional<std::vector<std::string>> columns; // the result columns to write; all if not given
    std::vector<ColumnChoice> choices; // --column NAME=HEADER
    std::optional<DecimalMark> decimalMark; // --decimal-mark; found from the cells if not given
};

// Told once the header is read, before any row: sentences for standard error.
using BatchStart = std::function<void(const std::vector<std::string>& lines)>;
// Told now and then how far the run has got: bytes read and rows written.
using BatchProgress = std::function<void(std::uint64_t bytes, std::uint64_t rows)>;

struct BatchSummary {
    std::uint64_t rows = 0; // rows read and written, one output row each
    std::uint64_t errors = 0; // rows with a message in the error column
    std::uint64_t emptyRows = 0; // rows with every field empty, skipped
    std::uint64_t totalsRows = 0; // totals rows, written with a note and in no other count
    std::vector<std::uint64_t> tallies; // the kind's counts, by tally
    std::vector<std::string> closing; // sentences for the end: the kind's, and the file's encoding
};

// Reads a batch file and writes the input columns, the result columns and an
// error column: one output row for each input row, in order. Columns are
// named so that none appears twice (see outputColumnNames()). A row that
// cannot be analysed gets its message in the error column and the run goes
// on. The header is the first line, within the first 20, that names the
// inputs. The decimal mark of the numbers is the one given, or found from
// the number columns' cells before any row is written (an input that cannot
// be sought back is copied to a temporary file as it is looked through).
// A totals row is written with a note and left out of the summary's counts.
// Returns the problem instead if the file has no usable header, a setting
// does not fit it, or a number could be read two ways and none tells which.
std::variant<BatchSummary, std::string> runBatch(std::istream& in, std::ostream& out, BatchKind& kind,
    const BatchSettings& settings, const BatchStart& start = {}, const BatchProgress& progress = {});

// The table runBatch() writes for a file of one row whose cells are these
// texts under these names, from a result already found: the input columns,
// the result columns written by writeResults (as the kind's analyseRow()
// writes them), and an empty error column. So that an export of one case
// is byte for byte the batch's, without analysing it again.
std::string oneRowTable(const std::vector<std::pair<std::string, std::string>>& inputs,
    const std::vector<std::string>& resultColumns, const std::function<void(RowWriter&)>& writeResults,
    TableFormat format = TableFormat::Csv);

// The output's column names: the input's names as they are, then the
// results', then "error". A name that would appear a second time, compared
// folded, gets the first free suffix of "_2", "_3"…, so that the program's
// own output, read again, keeps every column apart.
std::vector<std::string> outputColumnNames(
    const std::vector<std::string>& inputs, const std::vector<std::string>& results);

} // namespace varnelle::analysis
