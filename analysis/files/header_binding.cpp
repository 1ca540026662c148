#include "analysis/files/header_binding.h"

#include "analysis/numbers/number_reading.h"

#include <algorithm>
#include <cctype>

namespace varnelle::analysis {

namespace {

std::string squeezed(std::string_view folded)
{
    std::string text;
    for (const char c : folded)
        if (c != '_')
            text += c;
    return text;
}

std::size_t editDistance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// A name with a trailing "_2", "_3"… taken off: the program's own columns
// renamed beside a column of the same name.
std::string_view withoutNumberSuffix(std::string_view name)
{
    const std::size_t underscore = name.rfind('_');
    if (underscore == std::string_view::npos || underscore + 1 == name.size())
        return name;
    for (std::size_t i = underscore + 1; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return name;
    return name.substr(0, underscore);
}

} // namespace

std::string foldedHeaderName(std::string_view name)
{
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
    std::string folded;
    folded.reserve(name.size());
    for (const char c : name) {
        if (c == ' ' || c == '-' || c == '\t')
            folded += '_';
        else
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

HeaderBinding::HeaderBinding(std::vector<std::string> header, std::vector<ColumnChoice> choices)
    : header_(std::move(header))
    , choices_(std::move(choices))
{
    for (const std::string& name : header_) {
        folded_.push_back(foldedHeaderName(name));
        squeezed_.push_back(squeezed(folded_.back()));
    }
}

std::variant<std::optional<std::size_t>, std::string> HeaderBinding::find(const InputColumn& input)
{
    for (const auto& [name, column] : choices_) {
        if (foldedHeaderName(name) != input.name)
            continue;
        const std::string wanted = foldedHeaderName(column);
        for (std::size_t i = 0; i < header_.size(); ++i)
            if (header_[i] == column || folded_[i] == wanted) {
                found_.emplace_back(input.name, i);
                return std::optional<std::size_t>(i);
            }
        std::string problem = "--column ";
        problem += name;
        problem += "=";
        problem += column;
        problem += ": the file has no column ";
        problem += quotedForMessage(column);
        problem += ".";
        return problem;
    }

    std::vector<std::string> names{input.name};
    names.insert(names.end(), input.aliases.begin(), input.aliases.end());
    std::optional<std::size_t> match;
    for (std::size_t i = 0; i < header_.size(); ++i) {
        const bool fits = std::any_of(names.begin(), names.end(),
            [&](const std::string& name) { return folded_[i] == name || squeezed_[i] == squeezed(name); });
        if (!fits || reads(i))
            continue; // or claimed by an input looked for earlier
        if (match)
            return "The header names " + input.name + " twice, in columns " + std::to_string(*match + 1) + " (" +
                quotedForMessage(header_[*match]) + ") and " + std::to_string(i + 1) + " (" +
                quotedForMessage(header_[i]) + "); keep one, or choose with --column " + input.name + "=NAME.";
        match = i;
    }
    if (match)
        found_.emplace_back(input.name, *match);
    return match;
}

bool HeaderBinding::chosen(const std::string& input) const
{
    return std::any_of(choices_.begin(), choices_.end(),
        [&](const ColumnChoice& choice) { return foldedHeaderName(choice.first) == input; });
}

void HeaderBinding::release(std::size_t column)
{
    released_.push_back(column);
    found_.erase(
        std::remove_if(found_.begin(), found_.end(), [&](const auto& found) { return found.second == column; }),
        found_.end());
}

bool HeaderBinding::reads(std::size_t column) const
{
    return std::any_of(found_.begin(), found_.end(), [&](const auto& found) { return found.second == column; });
}

std::optional<std::string> HeaderBinding::unusedChoice(const std::vector<InputColumn>& inputs) const
{
    std::vector<std::string> names;
    names.reserve(inputs.size());
    for (const InputColumn& input : inputs)
        names.push_back(input.name);
    for (const auto& [name, column] : choices_) {
        if (std::find(names.begin(), names.end(), foldedHeaderName(name)) != names.end())
            continue;
        std::string problem = "--column ";
        problem += name;
        problem += "=";
        problem += column;
        problem += ": ";
        problem += quotedForMessage(name);
        problem += " is not an input of this file";
        if (const auto closest = closestName(foldedHeaderName(name), names))
            problem += "; did you mean " + *closest + "?";
        else
            problem += "; the inputs are " +
                [&] {
                    std::string list;
                    for (const std::string& each : names)
                        list += (list.empty() ? "" : ", ") + each;
                    return list;
                }() +
                ".";
        return problem;
    }
    return std::nullopt;
}

std::vector<std::string> HeaderBinding::report(
    const std::vector<InputColumn>& inputs, const std::vector<std::string>& ownColumns) const
{
    std::vector<std::string> lines;
    std::string reading = "reads";
    for (std::size_t i = 0; i < found_.size(); ++i)
        reading +=
            std::string(i == 0 ? " " : ", ") + found_[i].first + " from " + quotedForMessage(header_[found_[i].second]);
    lines.push_back(reading + ".");

    std::string passing;
    std::vector<std::string> warnings;
    for (std::size_t i = 0; i < header_.size(); ++i) {
        if (reads(i))
            continue;
        passing += (passing.empty() ? "" : ", ") + quotedForMessage(header_[i]);
        if (std::find(ownColumns.begin(), ownColumns.end(), withoutNumberSuffix(folded_[i])) != ownColumns.end() ||
            std::find(released_.begin(), released_.end(), i) != released_.end())
            continue; // the program's own, or told of by the kind
        for (const InputColumn& input : inputs) {
            std::vector<std::string> names{input.name};
            names.insert(names.end(), input.aliases.begin(), input.aliases.end());
            const bool looksLike = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                const std::string other = squeezed(name);
                const std::string& mine = squeezed_[i];
                if (mine.size() < 3 || other.size() < 3)
                    return false;
                return editDistance(mine, other) <= (other.size() >= 6 ? 2u : 1u) ||
                    (other.size() >= 5 && mine.find(other) != std::string::npos);
            });
            if (!looksLike)
                continue;
            warnings.push_back("warning: the column " + quotedForMessage(header_[i]) +
                " passes through unread, though it looks "
                "like " +
                input.name + "; if it is, give --column " + input.name + "=\"" + header_[i] + "\".");
            break;
        }
    }
    if (!passing.empty())
        lines.push_back("passes through " + passing + ".");
    lines.insert(lines.end(), warnings.begin(), warnings.end());
    return lines;
}

std::optional<std::string> closestName(std::string_view word, const std::vector<std::string>& candidates)
{
    std::optional<std::string> best;
    std::size_t bestDistance = 0;
    for (const std::string& candidate : candidates) {
        const std::size_t distance = editDistance(word, candidate);
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    if (!best || bestDistance > std::max<std::size_t>(2, std::min(word.size(), best->size()) / 3))
        return std::nullopt;
    return best;
}

std::string groupedNumber(unsigned long long value)
{
    std::string digits = std::to_string(value);
    for (std::size_t i = digits.size(); i > 3; i -= 3)
        digits.insert(i - 3, ",");
    return digits;
}

std::string rowsText(unsigned long long rows)
{
    return groupedNumber(rows) + (rows == 1 ? " row" : " rows");
}

} // namespace varnelle::analysis
