#pragma once

#include "analysis/roc/auc_estimate.h"
#include "analysis/roc/delong_accumulator.h"
#include "analysis/roc/ranked_scores.h"
#include "analysis/roc/roc_problem.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace varnelle::analysis {

// The area under one score's empirical ROC curve, with its DeLong standard
// error and the Wald interval at the confidence level (as R's pROC reports
// it). O(N) over the ranked cases. The notes name the column, when given,
// in the advice on the direction: for one of several columns.
std::variant<AucEstimate, RocProblem> empiricalAuc(
    const RankedScores& scores, double confidence, std::string_view column = {});

// What the notes call the two classes: scored cases, or the trials of a rating table.
enum class AucSubject {
    Scores,
    Ratings,
};

// The estimate from a finished accumulator, its interval and its notes.
// For scores, the direction chooses the wording of the ranking and the
// advice for an area below 0.5, which names the column when one is given.
AucEstimate aucEstimate(const DeLongAccumulator& accumulator, double positives, double negatives, double z,
    AucSubject subject, ScoreDirection direction = ScoreDirection::HigherIsPositive, std::string_view column = {});

// What to do for a score that runs the other way than its direction says:
// "if lower scores mean the condition, give --lower-is-positive", naming
// the column when one is given (for one column of several).
std::string reversalAdvice(ScoreDirection direction, std::string_view column = {});

// A confidence level outside (0, 1), as a problem.
std::optional<RocProblem> checkConfidence(double confidence);

} // namespace varnelle::analysis
