#pragma once

#include "analysis/numbers/interval.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace varnelle::analysis {

struct RatingAnalysis;

// One measure of the ROC analysis of a rating table or of scores, as the
// report, the workbench's tables and tooltips and its help page name and
// explain it: "AUC (empirical)", "a (unequal variance)", "G²", ...
struct RocMeasureText {
    std::string_view name;
    std::string_view definition; // one line
    std::string_view source;
    std::string_view intervalMethod; // empty for a measure without an interval
};

// Every ROC measure, in the order of the help page.
std::span<const RocMeasureText> rocMeasureTexts();

// The measure a row of a table names: by its name, or by its name before a
// comma ("AUC (empirical), s100b"); nullptr for one it does not know.
const RocMeasureText* rocMeasureText(std::string_view name);

// A row of the table of a rating table's measures: the empirical area, then
// a, b, A_z and d_a of the unequal-variance fit and d′ of the equal-variance
// one, each absent where its fit is.
struct RatingMeasureRow {
    std::string_view name;
    std::optional<double> value;
    std::optional<Interval> interval;
    std::optional<double> standardError;
};
std::vector<RatingMeasureRow> ratingMeasureRows(const RatingAnalysis& analysis);

} // namespace varnelle::analysis
