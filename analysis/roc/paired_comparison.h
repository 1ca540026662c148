#pragma once

#include "analysis/roc/auc_estimate.h"
#include "analysis/roc/ranked_scores.h"
#include "analysis/roc/roc_problem.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace varnelle::analysis {

// Two scores measured on the same cases, compared by their areas.
struct PairedComparison {
    AucEstimate first;
    AucEstimate second;
    double difference = 0; // first area − second area
    std::optional<double> se; // DeLong, with the covariance of the two areas
    std::optional<Interval> ci; // difference ± z·se, within [−1, 1]
    std::optional<double> z; // difference / se
    std::optional<double> p; // two-sided
    std::vector<std::string> notes;
};

// DeLong, DeLong and Clarke-Pearson (1988): Var(A1 − A2) = S10/m + S01/n,
// where S10 and S01 are the sample variances of the differences of the
// cases' placements under the two scores, which holds both variances and
// the covariance term. The two columns must hold the same cases under the
// same case numbers. O(N) after the two sorts, with 4 bytes a case. The
// columns' names, when given, are for the areas' notes (see empiricalAuc()).
std::variant<PairedComparison, RocProblem> comparePaired(const RankedScores& first, const RankedScores& second,
    double confidence, std::string_view firstName = {}, std::string_view secondName = {});

} // namespace varnelle::analysis
