#pragma once

#include "analysis/roc/cutoff_table.h"

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <variant>

namespace varnelle::analysis {

// The cut-off table as CSV: threshold, the four counts (true_positives,
// false_negatives, false_positives, true_negatives), sensitivity and
// specificity each with _ci_low and _ci_high, lr_positive, lr_negative,
// youden_j, and ppv and npv when there is a base rate. No line break.
std::string cutoffCsvHeader(bool predictiveValues);

// One row in those columns, numbers in shortest round-trip form, an absent
// value as an empty field, ending in CR LF.
void appendCutoffCsvRow(std::string& out, const CutoffTableRow& row, bool predictiveValues);
void appendCutoffCsvRow(std::string& out, const CutoffRow& row, bool predictiveValues);

// The header and every row, worked out and formatted on `threads` threads and
// written in order as they are ready: a table of any length in little memory.
// Each row is led by a column "direction" that holds "higher" or "lower",
// which end of the score's scale a threshold calls positive. Returns the
// number of rows, or the problem with the settings (nothing is written then).
std::variant<std::uint64_t, RocProblem> writeCutoffCsv(
    const RankedScores& scores, const CutoffSettings& settings, unsigned threads, std::ostream& out);

// One score's table in a file of several: the name its rows carry.
struct LabelledScores {
    std::string label;
    const RankedScores* scores = nullptr;
};

// The tables of several scores in one file, one after the other, each row
// led by a column "score" that holds its score's label, then "direction"; a
// single table is written as above, without the "score" column. Returns the
// number of rows.
std::variant<std::uint64_t, RocProblem> writeCutoffCsv(
    std::span<const LabelledScores> tables, const CutoffSettings& settings, unsigned threads, std::ostream& out);

} // namespace varnelle::analysis
