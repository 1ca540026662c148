#pragma once

#include "analysis/files/result_format.h"
#include "analysis/numbers/report_text.h"
#include "analysis/roc/rating_analysis.h"
#include "analysis/roc/rating_table.h"

#include <string>
#include <vector>

namespace varnelle::analysis {

class RowWriter;

// One JSON object: categories (those analysed, after merging any empty in
// both rows), points ([false alarm rate, hit rate] pairs, strictest cut-off
// first), auc, auc_se, auc_ci, and the objects unequal_variance (a, b, a_se,
// b_se, az, az_se, az_ci, d_a, d_a_se, criteria, g2, df, p), equal_variance
// (d_prime, d_prime_se, criteria, g2, df, p) and equal_vs_unequal (g2, df,
// p), then notes. An absent value, or a fit the table does not allow, is
// null; numbers are in shortest round-trip form; intervals are [low, high].
std::string ratingJson(const RatingAnalysis& analysis);

// The result columns of a batch of rating tables: the JSON's numbers, an
// interval as _low and _high, the unequal-variance fit's under uv_, the
// equal-variance fit's under ev_ and their comparison under ev_vs_uv_, then
// notes: categories, auc, auc_se, auc_ci_low, auc_ci_high, uv_a, uv_b,
// uv_a_se, uv_b_se, uv_az, uv_az_se, uv_az_ci_low, uv_az_ci_high, uv_d_a,
// uv_d_a_se, uv_g2, uv_df, uv_p, ev_d_prime, ev_d_prime_se, ev_g2, ev_df,
// ev_p, ev_vs_uv_g2, ev_vs_uv_df, ev_vs_uv_p, notes.
const std::vector<std::string>& ratingResultColumns();

// This analysis in those columns; absent values empty, notes joined by "; ".
void writeRatingCells(RowWriter& row, const RatingAnalysis& analysis);

// The table `varnelle-cli ratings batch` writes for a file of this one
// table, from its analysis already found: the counts signal_1 … noise_K, the
// result columns and an empty error column.
std::string ratingCsv(const RatingTable& table, const RatingAnalysis& analysis);

// The table in an export format: ratingReport() at the report's default
// digits, ratingJson() or ratingCsv().
std::string ratingExport(
    const RatingTable& table, const RatingAnalysis& analysis, double confidence, ResultFormat format);

// The readable report: the table, the ROC points, the empirical area and
// both fits with their intervals, and the notes, numbers rounded to the
// digits asked for.
std::string ratingReport(
    const RatingTable& table, const RatingAnalysis& analysis, double confidence, ReportDigits digits = {});

} // namespace varnelle::analysis
