#pragma once

#include "analysis/numbers/number_reading.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace varnelle::analysis {

// What the first rows of a scores file suggest before it is read whole: its
// columns as the header names them (a title line above the header passed
// over), each column's cells in those rows, the column most likely to hold
// the truth and the first that scores the cases.
struct ScoreFilePreview {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> sample; // by column
    std::size_t truth = 0;
    std::size_t score = 1;
};

// Reads the header and up to sampleRows rows; the problem, in a sentence
// that names the file, where it has no header of two columns or more.
inline constexpr int previewRows = 2000;
std::variant<ScoreFilePreview, std::string> previewScoreFile(std::istream& in, std::string_view fileName);

// The values a truth column's cells hold, in the order a list offers them,
// and the one that plainly means the condition ("malignant", "case"), if
// the column is not coded 1 and 0, true and false or yes and no. Never one
// by its place in the file, which may as well be the other class.
struct TruthChoices {
    std::vector<std::string> values;
    std::optional<std::string> conditionValue;
};
TruthChoices truthChoices(const std::vector<std::string>& cells, NumberStyle style = {DecimalMark::FromCell, false});

} // namespace varnelle::analysis
