#include "analysis/roc/score_file_preview.h"

#include "analysis/files/csv_reader.h"
#include "analysis/files/file_numbers.h"
#include "analysis/files/header_binding.h"
#include "analysis/roc/truth_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace varnelle::analysis {

namespace {

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

bool isTruthWord(std::string_view cell)
{
    static constexpr std::array<std::string_view, 8> words{"1", "0", "1.0", "0.0", "true", "false", "yes", "no"};
    const std::string word = lowered(trimmed(cell));
    return std::find(words.begin(), words.end(), word) != words.end();
}

bool isNumber(std::string_view cell)
{
    // Each cell by its own marks: a number that reads two ways is not counted.
    return std::holds_alternative<double>(readNumberText(cell, {DecimalMark::FromCell, false}));
}

// The column most likely to hold the truth: by its name, or else the first
// that holds only truth values.
std::size_t likelyTruth(const std::vector<std::string>& names, const std::vector<std::vector<std::string>>& sample)
{
    static constexpr std::array<std::string_view, 14> known{"truth", "outcome", "label", "class", "status", "disease",
        "diagnosis", "condition", "target", "y", "gold", "reference", "actual", "response"};
    for (const std::string_view name : known)
        for (std::size_t column = 0; column < names.size(); ++column)
            if (foldedHeaderName(names[column]) == name)
                return column;
    for (std::size_t column = 0; column < names.size(); ++column) {
        const auto& cells = sample[column];
        if (!cells.empty() && std::all_of(cells.begin(), cells.end(), [](const std::string& cell) {
                return isEmptyCell(cell) || isTruthWord(cell);
            }))
            return column;
    }
    return 0;
}

// A column that numbers the rows or the people rather than scoring them.
bool numbersRows(const std::string& name, const std::vector<std::string>& cells)
{
    static constexpr std::array<std::string_view, 7> names{
        "id", "index", "row", "case", "patient", "subject", "participant"};
    if (name.empty() || std::find(names.begin(), names.end(), foldedHeaderName(name)) != names.end())
        return true;
    std::optional<long long> last;
    for (const std::string& cell : cells) {
        const std::string text = trimmed(cell);
        long long number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || (last && number <= *last))
            return false;
        last = number;
    }
    return cells.size() > 2;
}

bool numeric(const std::vector<std::string>& cells)
{
    const auto numbers =
        std::count_if(cells.begin(), cells.end(), [](const std::string& cell) { return isNumber(cell); });
    return static_cast<std::size_t>(numbers) * 2 > cells.size();
}

} // namespace

std::variant<ScoreFilePreview, std::string> previewScoreFile(std::istream& in, std::string_view fileName)
{
    const std::string name(fileName);
    const std::string singleColumn = name +
        " has a single column; it needs a truth column and a column of scores, separated by commas, semicolons or "
        "tabs.";
    CsvReader reader(in, 1 << 20, 0);
    // The header is the first line of two columns or more: a title line above it is passed over.
    const auto found = findHeaderLine(reader, [](const std::vector<std::string>& fields) {
        return HeaderCandidate{fields.size() >= 2, std::nullopt};
    });
    if (const auto* problem = std::get_if<std::string>(&found)) {
        if (*problem == "The header names none of the inputs.")
            return singleColumn;
        if (problem->rfind("The file is empty", 0) == 0)
            return name + " is empty; it needs a header row naming its columns.";
        return name + ": " + *problem;
    }
    CsvRecord record = std::get<HeaderLine>(found).record;
    ScoreFilePreview preview;
    for (const std::string& field : record.fields)
        preview.columns.push_back(trimmed(field));
    if (preview.columns.size() < 2)
        return singleColumn;
    preview.sample.resize(preview.columns.size());
    for (int row = 0; row < previewRows && reader.next(record); ++row)
        if (record.problem.empty())
            for (std::size_t column = 0; column < preview.sample.size() && column < record.fields.size(); ++column)
                preview.sample[column].push_back(record.fields[column]);

    preview.truth = likelyTruth(preview.columns, preview.sample);
    // Not a row number, as pandas and R write first, nor a patient's.
    std::optional<std::size_t> score;
    for (std::size_t column = 0; column < preview.columns.size() && !score; ++column) {
        const auto& cells = preview.sample[column];
        if (column != preview.truth && numeric(cells) && !numbersRows(preview.columns[column], cells))
            score = column;
    }
    preview.score = score.value_or(preview.truth == 0 ? 1 : 0);
    return preview;
}

TruthChoices truthChoices(const std::vector<std::string>& cells, NumberStyle style)
{
    // The library's reading of the values, so that a list offers what the command line asks for.
    TruthColumn truths({}, style);
    for (const std::string& cell : cells)
        if (!isEmptyCell(cell))
            truths.read(cell);
    TruthChoices choices;
    for (const TruthValue& value : inListOrder(truths.values()))
        choices.values.push_back(value.text);
    if (!truths.conventional())
        choices.conditionValue = truths.conditionWord();
    return choices;
}

} // namespace varnelle::analysis
