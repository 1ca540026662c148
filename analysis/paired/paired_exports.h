#pragma once

#include "analysis/files/result_format.h"
#include "analysis/numbers/report_text.h"
#include "analysis/paired/paired_analysis.h"

#include <optional>
#include <string>
#include <vector>

namespace varnelle::analysis {

class RowWriter;

// One JSON object: input (with and without, each {both, a_only, b_only,
// neither}), confidence, interval and base_rate (the one the predictive
// values used), then sensitivity_a, sensitivity_b, specificity_a,
// specificity_b (each with _ci), sensitivity_difference and
// specificity_difference (each with _ci), mcnemar_sensitivity and
// mcnemar_specificity ({chi_square, p, exact_p, mid_p}), relative_sensitivity,
// relative_specificity, relative_ppv, relative_npv (each with _ci), kappa and
// notes. An absent value is null; intervals are [low, high], an open end null.
std::string pairedJson(const PairedAnalysis& analysis);

// The result columns of a batch of paired studies: the JSON's keys after
// its input, an interval as _low and _high and each McNemar test as four
// columns (mcnemar_sensitivity_chi_square, _p, _exact_p, _mid_p).
const std::vector<std::string>& pairedResultColumns();

// This analysis in those columns; absent values empty, notes joined by "; ".
void writePairedCells(RowWriter& row, const PairedAnalysis& analysis);

// One measure of the paired analysis as a table shows it: its name, value
// and interval, and how the interval is found (empty where it has none).
struct PairedMeasureRow {
    std::string name;
    std::optional<double> value;
    std::optional<Interval> interval;
    std::string intervalMethod;
    bool comparison = false; // of A against B, rather than one test's own
};

// Each test's sensitivity and specificity, then the comparisons of A
// against B as the report names them: the differences, the relative
// measures and kappa.
std::vector<PairedMeasureRow> pairedMeasureRows(const PairedAnalysis& analysis);

// McNemar's tests of the sensitivities and of the specificities, named as the report names them.
struct PairedTestRow {
    std::string name;
    std::optional<PairedTest> test;
};
std::vector<PairedTestRow> pairedTestRows(const PairedAnalysis& analysis);

// The CSV that varnelle-cli paired batch writes for a file of one row of
// these counts (with_both … without_neither, and base_rate where one was
// given): the input columns, pairedResultColumns() and an empty error.
std::string pairedCsv(const PairedAnalysis& analysis);

// The report, the CSV or the JSON of the analysis.
std::string pairedExport(const PairedAnalysis& analysis, ResultFormat format);

// The readable report: the counts, each test's sensitivity and specificity,
// the comparisons with their intervals, McNemar's tests and the notes.
std::string pairedReport(const PairedAnalysis& analysis, ReportDigits digits = {});

} // namespace varnelle::analysis
