#pragma once

#include "analysis/designs/d_prime_comparison.h"
#include "analysis/designs/design_analysis.h"
#include "analysis/files/result_format.h"
#include "analysis/numbers/report_text.h"

#include <string>

namespace varnelle::analysis {

class RowWriter;

// One design case as JSON: what produced it (input, correction, confidence),
// then design, alternatives (m-AFC only), model (same–different only),
// proportion_correct, chance, d_prime, d_prime_se, d_prime_ci and notes. An
// absent value is null.
std::string designJson(const DesignCase& input, const DesignResult& result);

// The result columns of a batch of design cases: correction, confidence,
// observed_proportion_correct, used_proportion_correct, chance, d_prime,
// d_prime_se, d_prime_ci_low, d_prime_ci_high, notes.
const std::vector<std::string>& designResultColumns();
// A result in those columns; absent values empty, notes joined by "; ".
void writeDesignCells(RowWriter& row, const DesignResult& result);

// The table `varnelle-cli design batch` writes for a file of this one case,
// from its result already found: the case's columns as read, the result
// columns and an empty error column.
std::string designCsv(const DesignCase& input, const DesignResult& result);

// The case in an export format: designReport() at the report's default
// digits, designJson() or designCsv().
std::string designExport(const DesignCase& input, const DesignResult& result, ResultFormat format);

// The same as a readable report, rounded as asked.
std::string designReport(const DesignCase& input, const DesignResult& result, ReportDigits digits);

// The proportion correct a design gives at a chosen d′, for planning.
struct PlannedDesign {
    Design design = Design::TwoAfc;
    std::optional<int> alternatives;
    std::optional<SameDifferentModel> model;
    double dPrime = 0;
    Proportion proportionCorrect;
    double chance = 0;
};
std::string plannedJson(const PlannedDesign& planned);
std::string plannedReport(const PlannedDesign& planned, ReportDigits digits);

// A comparison of d′ values: chi_square, df, p, weighted_mean,
// weighted_mean_se, pairs (first, second, difference, se, ci), notes.
std::string comparisonJson(const DPrimeComparison& comparison);
std::string comparisonReport(
    const std::vector<DPrimeEstimate>& estimates, const DPrimeComparison& comparison, ReportDigits digits);

} // namespace varnelle::analysis
