#pragma once

#include "analysis/roc/auc_estimate.h"
#include "analysis/roc/binormal_fits.h"
#include "analysis/roc/rating_table.h"
#include "analysis/roc/roc_problem.h"

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace varnelle::analysis {

// A point of the empirical ROC curve.
struct RocPoint {
    double falseAlarmRate = 0;
    double hitRate = 0;
};

// Everything found from one rating table. A fit the table does not allow
// is absent, and a note says why and what would help.
struct RatingAnalysis {
    std::size_t categoriesGiven = 0;
    std::size_t categories = 0; // after merging those empty in both rows
    // One per cut-off between neighbouring categories, the strictest ("yes"
    // only for the top category) first.
    std::vector<RocPoint> points;
    AucEstimate empirical; // the ratings as scores with ties; its notes are among the notes below
    std::optional<UnequalVarianceFit> unequalVariance;
    std::optional<EqualVarianceFit> equalVariance;
    std::optional<GoodnessOfFit> equalVsUnequal; // the likelihood-ratio test, 1 df
    std::vector<std::string> notes;
};

// The most categories a rating table takes. The binormal fits' iterations
// grow with the categories, so a table's time grows with their square (0.07 s
// at 1,000, 1.5 s at 4,000); a scale of more is read as scores.
inline constexpr std::size_t largestCategories = 1000;

// The empirical ROC and area of a rating table and its binormal fits, at a
// confidence level for the intervals. A problem for a table that cannot be
// read as one: rows of different lengths, fewer than two categories, a
// count that is negative or not whole, a row without trials, more than
// largestCategories. Pure: tables
// may be analysed on any number of threads at once.
std::variant<RatingAnalysis, RocProblem> analyseRatings(const RatingTable& table, double confidence = 0.95);

} // namespace varnelle::analysis
