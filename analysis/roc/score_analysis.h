#pragma once

#include "analysis/roc/auc_estimate.h"
#include "analysis/roc/cutoff_table.h"
#include "analysis/roc/paired_comparison.h"
#include "analysis/roc/roc_problem.h"
#include "analysis/roc/score_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace varnelle::analysis {

// One score column's area and its threshold of largest Youden's J: none
// for an area of 0.5 or below, where the score ranks the cases no better
// than chance in its direction.
struct ScoreColumnResult {
    std::string column;
    ScoreDirection direction = ScoreDirection::HigherIsPositive;
    AucEstimate auc;
    std::optional<YoudenCutoff> youden;
};

// Everything found from a file of scored cases.
struct ScoreAnalysis {
    std::string truthColumn;
    std::uint64_t positives = 0; // cases with the condition
    std::uint64_t negatives = 0;
    double confidence = 0.95;
    std::vector<ScoreColumnResult> columns;
    std::optional<PairedComparison> comparison; // the first column against the second, with two
    // The file's notes (rows left out), each area's notes with its column's
    // name before them, and the comparison's (areas on opposite sides of 0.5
    // among them).
    std::vector<std::string> notes;
};

// The areas with their DeLong intervals, each column's best threshold and,
// with two columns, their paired DeLong comparison, at the confidence level.
std::variant<ScoreAnalysis, RocProblem> analyseScores(const ScoreFile& file, double confidence);

} // namespace varnelle::analysis
