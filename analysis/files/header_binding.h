#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace varnelle::analysis {

// A header name as the program compares it: letter case folded, spaces
// around it trimmed, spaces and hyphens inside read as underscores.
// "False Alarms" and "false-alarms" are both "false_alarms".
std::string foldedHeaderName(std::string_view name);
// The text in lower case, byte by byte: only ASCII letters change.
std::string lowerCase(std::string_view text);

// An input a batch reads, by its name in the documentation and the other
// names people give its column.
struct InputColumn {
    std::string name; // "false_alarms"
    std::vector<std::string> aliases; // "fp", "false_positives"
};

// A --column NAME=HEADER choice: the input NAME is read from the column HEADER.
using ColumnChoice = std::pair<std::string, std::string>;

// Which column of a file's header feeds which input. A column is found by a
// choice the user made, else by its name or an alias, compared folded and
// also with the underscores dropped, so that "BaseRate" is base_rate. Every
// column no input claims passes through.
class HeaderBinding {
public:
    HeaderBinding(std::vector<std::string> header, std::vector<ColumnChoice> choices);

    // The column of an input, none if the header lacks it, or the problem
    // when two columns fit or the user's choice names no column.
    std::variant<std::optional<std::size_t>, std::string> find(const InputColumn& input);

    const std::vector<std::string>& header() const { return header_; }
    // Whether a --column choice names the input.
    bool chosen(const std::string& input) const;
    // Gives a column found for an input back, so that it passes through.
    void release(std::size_t column);
    bool reads(std::size_t column) const;
    // The inputs found, each with its column, in the order they were looked for.
    const std::vector<std::pair<std::string, std::size_t>>& found() const { return found_; }

    // A problem with the user's choices once every input has been looked
    // for: a NAME that is no input of this kind of file.
    std::optional<std::string> unusedChoice(const std::vector<InputColumn>& inputs) const;

    // Sentences for standard error: which column feeds which input, which
    // pass through, and a warning for each passing column whose name looks
    // like an input's (columns named in ownColumns, the program's own
    // results, are not warned of).
    std::vector<std::string> report(
        const std::vector<InputColumn>& inputs, const std::vector<std::string>& ownColumns) const;

private:
    std::vector<std::string> header_;
    std::vector<std::string> folded_;
    std::vector<std::string> squeezed_;
    std::vector<ColumnChoice> choices_;
    std::vector<std::pair<std::string, std::size_t>> found_;
    std::vector<std::size_t> released_;
};

// The closest of the candidates to a word a person mistyped, if any is close.
std::optional<std::string> closestName(std::string_view word, const std::vector<std::string>& candidates);

// A number with thousands separated by commas: 1,212.
std::string groupedNumber(unsigned long long value);
// "1 row", "12,000 rows".
std::string rowsText(unsigned long long rows);

} // namespace varnelle::analysis
