#pragma once

#include "analysis/numbers/report_text.h"
#include "analysis/roc/score_analysis.h"

#include <string>

namespace varnelle::analysis {

// One JSON object: n_positive, n_negative, scores (one object a column:
// column, direction, auc, auc_se, auc_ci, youden {threshold, sensitivity,
// specificity, youden_j} or null for an area of 0.5 or below), with two
// columns comparison (auc_difference, se, ci, z, p), then notes. An absent
// value is null; numbers are in shortest round-trip form; intervals are
// [low, high].
std::string scoreJson(const ScoreAnalysis& analysis);

// The readable report: the cases, each column's area and best threshold,
// the comparison and the notes, numbers rounded to the digits asked for
// (thresholds, which are scores of the file, in full).
std::string scoreReport(const ScoreAnalysis& analysis, ReportDigits digits = {});

} // namespace varnelle::analysis
