#pragma once

#include "analysis/numbers/report_text.h"
#include "analysis/paired/paired_analysis.h"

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

// The readable report: the counts, each test's sensitivity and specificity,
// the comparisons with their intervals, McNemar's tests and the notes.
std::string pairedReport(const PairedAnalysis& analysis, ReportDigits digits = {});

} // namespace varnelle::analysis
