#include "analysis/files/file_numbers.h"

#include "analysis/files/header_binding.h"

#include <algorithm>
#include <cmath>

namespace varnelle::analysis {

bool DecimalMarkFinder::look(std::string_view cell, std::size_t line, std::string_view column)
{
    if (mark_ || cell.find_first_of(".,") == std::string_view::npos)
        return mark_.has_value();
    const MarkTold told = decimalMarkTold(cell);
    if (told.mark)
        mark_ = told.mark;
    else if (told.ambiguous && firstAmbiguous_.empty())
        firstAmbiguous_ = "line " + std::to_string(line) + ", column " + quotedForMessage(column) + ": " +
            twoReadings(cell) +
            ", and no number in the file tells which mark is the decimal one; give --decimal-mark point or "
            "--decimal-mark comma.";
    return mark_.has_value();
}

std::variant<NumberStyle, std::string> DecimalMarkFinder::style() const
{
    if (mark_)
        return NumberStyle{*mark_, false};
    if (!firstAmbiguous_.empty())
        return firstAmbiguous_;
    // No number has a mark: any reading is the same.
    return NumberStyle{DecimalMark::Point, false};
}

void lookForDecimalMark(CsvReader& reader, DecimalMarkFinder& finder, const std::vector<std::size_t>& columns,
    const std::vector<std::string>& header)
{
    CsvRecord record;
    while (!finder.decided() && reader.next(record)) {
        if (!record.problem.empty())
            continue;
        for (const std::size_t column : columns)
            if (column < record.fields.size() && column < header.size() &&
                finder.look(record.fields[column], record.line, header[column]))
                break;
    }
}

std::variant<HeaderLine, std::string> findHeaderLine(CsvReader& reader, const HeaderCheck& check)
{
    std::optional<std::string> firstProblem;
    std::vector<std::size_t> passed;
    HeaderLine header;
    CsvRecord& record = header.record;
    while (reader.next(record)) {
        const bool blank = record.problem.empty() &&
            std::all_of(
                record.fields.begin(), record.fields.end(), [](const std::string& f) { return isEmptyCell(f); });
        if (blank)
            continue;
        if (record.line > headerSearchLines)
            break;
        if (!record.problem.empty()) {
            if (!firstProblem)
                firstProblem = "The header row is malformed: " + record.problem;
            passed.push_back(record.line);
            reader.findSeparatorAgain();
            continue;
        }
        // Empty cells past the last name: a spreadsheet's, not columns.
        while (record.fields.size() > 1 && isEmptyCell(record.fields.back()))
            record.fields.pop_back();
        HeaderCandidate candidate = check(record.fields);
        if (candidate.namesInputs) {
            if (candidate.problem)
                return *candidate.problem;
            if (!passed.empty())
                header.passedOver = "Line " + std::to_string(record.line) + " was taken as the header; " +
                    (passed.size() == 1 ? "line " + std::to_string(passed[0]) + " above it was"
                                        : "lines " + std::to_string(passed.front()) + "–" +
                                std::to_string(passed.back()) + " above it were") +
                    " passed over.";
            return header;
        }
        if (!firstProblem)
            firstProblem = candidate.problem.value_or("The header names none of the inputs.");
        passed.push_back(record.line);
        // A title line has no separator to go by; the next line is looked at afresh.
        reader.findSeparatorAgain();
    }
    if (!reader.encodingProblem().empty())
        return reader.encodingProblem();
    return firstProblem.value_or("The file is empty; it needs a header row naming its columns.");
}

TotalsRows::TotalsRows(std::vector<std::size_t> labelColumns, std::vector<std::size_t> countColumns)
    : labelColumns_(std::move(labelColumns))
    , countColumns_(std::move(countColumns))
{
}

bool TotalsRows::isTotalsLabel(std::string_view text)
{
    if (text.size() > 24)
        return false;
    std::string label(trimmedText(withPlainSpaces(text)));
    if (!label.empty() && label.back() == ':')
        label = std::string(trimmedText(label.substr(0, label.size() - 1)));
    for (char& c : label)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return label == "total" || label == "totals" || label == "sum" || label == "summe" || label == "gesamt" ||
        label == "\xCE\xA3" || label == "\xE2\x88\x91"; // Σ, and the n-ary summation sign
}

std::optional<std::string> TotalsRows::check(
    const std::vector<std::string>& fields, std::size_t line, NumberStyle style)
{
    std::optional<std::string> label;
    for (const std::size_t column : labelColumns_)
        if (column < fields.size() && isTotalsLabel(fields[column])) {
            label = std::string(trimmedText(fields[column]));
            break;
        }

    bool counted = !countColumns_.empty();
    counts_.clear();
    for (const std::size_t column : countColumns_) {
        if (column >= fields.size() || isEmptyCell(fields[column])) {
            counted = false;
            break;
        }
        const auto value = readNumberText(fields[column], style);
        const double* number = std::get_if<double>(&value);
        if (!number || !std::isfinite(*number)) {
            counted = false;
            break;
        }
        counts_.push_back(*number);
    }
    const bool sums = counted && rowsSummed_ >= 2 && counts_ == sums_;
    if (label || sums) {
        std::string note = label ? "a totals row (" + quotedForMessage(*label) + ")" : "";
        if (sums)
            note += (label ? ", " : "") + std::string("the sum of rows ") + std::to_string(firstLine_) + "–" +
                std::to_string(lastLine_);
        else if (counted)
            note += ", whose counts are not the sums of the rows above it";
        sums_.clear();
        rowsSummed_ = 0;
        firstLine_ = 0;
        return note + ", not a participant";
    }
    if (!counted)
        return std::nullopt;
    if (sums_.empty())
        sums_.assign(counts_.size(), 0.0);
    for (std::size_t i = 0; i < counts_.size(); ++i)
        sums_[i] += counts_[i];
    // Rows of zeros sum to nothing: two of them and a third are no totals.
    if (std::any_of(counts_.begin(), counts_.end(), [](double count) { return count != 0; }))
        ++rowsSummed_;
    if (firstLine_ == 0)
        firstLine_ = line;
    lastLine_ = line;
    return std::nullopt;
}

TotalsRows totalsRowsByNames(const std::vector<std::string>& header, const std::vector<std::size_t>& readColumns)
{
    std::vector<std::string> folded;
    folded.reserve(header.size());
    for (const std::string& name : header)
        folded.push_back(foldedHeaderName(name));
    const auto columnsNamed = [&](const std::vector<std::string>& names) {
        std::vector<std::size_t> columns;
        for (const std::string& name : names) {
            const auto at = std::find(folded.begin(), folded.end(), name);
            if (at == folded.end())
                return std::vector<std::size_t>();
            columns.push_back(static_cast<std::size_t>(at - folded.begin()));
        }
        return columns;
    };
    std::vector<std::size_t> counts = columnsNamed({"hits", "misses", "false_alarms", "correct_rejections"});
    if (counts.empty())
        counts = columnsNamed({"correct", "trials"});
    if (counts.empty())
        for (std::size_t k = 1;; ++k) {
            const auto category = columnsNamed({"signal_" + std::to_string(k), "noise_" + std::to_string(k)});
            if (category.empty())
                break;
            counts.insert(counts.end(), category.begin(), category.end());
        }
    std::vector<std::size_t> labels;
    for (std::size_t i = 0; i < header.size(); ++i)
        if (std::find(readColumns.begin(), readColumns.end(), i) == readColumns.end() &&
            std::find(counts.begin(), counts.end(), i) == counts.end())
            labels.push_back(i);
    return {std::move(labels), std::move(counts)};
}

bool notesSayTotals(std::string_view notes)
{
    return notes.find(", not a participant") != std::string_view::npos;
}

std::string linesText(const std::vector<std::size_t>& lines, std::uint64_t count)
{
    std::string text = count == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += i + 1 == lines.size() && count == lines.size() ? " and " : ", ";
        text += std::to_string(lines[i]);
    }
    if (count > lines.size())
        text += " and " + groupedNumber(count - lines.size()) + " more";
    return text;
}

} // namespace varnelle::analysis
