#pragma once

#include "analysis/numbers/number_reading.h"
#include "analysis/roc/ranked_scores.h"
#include "analysis/roc/score_direction.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace varnelle::analysis {

// How a file of scored cases is read: a truth column and one or more score
// columns, found by name as a batch finds its columns (letter case, spaces
// and hyphens folded, underscores optional).
struct ScoreFileSettings {
    std::string truth;
    std::vector<std::string> scores;
    // The truth value that means the condition, every other value meaning
    // its absence; without it the truth is 1 or 0, true or false, yes or no.
    std::optional<std::string> positive;
    ScoreDirection direction = ScoreDirection::HigherIsPositive;
    char separator = 0; // ',', ';' or '\t'; 0: found from the header line
    std::optional<DecimalMark> decimalMark; // found from the score columns' cells if not given
    std::optional<std::uint64_t> bytes; // the file's size, when known, to reserve room for its cases
};

// The cases of a file, each score column ranked, all on the same cases: a
// row whose truth or any score is empty or cannot be read is left out of
// every column.
struct ScoreFile {
    std::string truthColumn; // as the header names it
    std::vector<std::string> scoreColumns;
    std::vector<RankedScores> scores; // in the order of the settings' columns
    std::uint64_t rows = 0; // rows of the file, empty ones aside
    std::uint64_t missing = 0; // rows left out for an empty truth or score
    std::uint64_t unreadable = 0; // rows left out for a truth or score that is not one
    std::vector<std::string> notes; // the rows left out, the file's encoding
};

// Why a file cannot be analysed. A problem of use (the file is empty, a
// column is not in it) is told apart from data that cannot give an ROC
// curve (no cases of one class).
struct ScoreFileProblem {
    std::string message;
    bool usage = false;
};

// Reads the file row by row, each case kept in 12 bytes a score column, and
// ranks the columns, on a thread each. Memory that runs out is std::bad_alloc.
std::variant<ScoreFile, ScoreFileProblem> readScoreFile(std::istream& in, const ScoreFileSettings& settings);

// A truth cell's class: with the condition or without, or none for a value
// that is not one of the truth values (the positive value, if given, is
// compared with letter case folded, or as a number).
std::optional<bool> readTruth(std::string_view text, const std::optional<std::string>& positive, NumberStyle style);

} // namespace varnelle::analysis
