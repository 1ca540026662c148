#include "analysis/paired/paired_file.h"

#include "analysis/files/csv_reader.h"
#include "analysis/files/header_binding.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/roc/score_file.h"

#include <algorithm>

namespace varnelle::analysis {

std::optional<bool> readTestResult(std::string_view text, const std::optional<std::string>& positive)
{
    const std::string value = lowerCase(trimmedText(text));
    if (value != "-" && isEmptyCell(value))
        return std::nullopt;
    if (positive)
        return value == lowerCase(trimmedText(*positive));
    for (const auto& [yes, no] :
        {std::pair{"positive", "negative"}, std::pair{"pos", "neg"}, std::pair{"+", "-"}, std::pair{"+", "−"}}) {
        if (value == yes)
            return true;
        if (value == no)
            return false;
    }
    return readTruth(value, std::nullopt, {});
}

std::variant<PairedFile, PairedFileProblem> readPairedFile(std::istream& in, const PairedFileSettings& settings)
{
    CsvReader reader(in, 1 << 20, settings.separator);
    CsvRecord record;
    const auto blank = [](const CsvRecord& r) {
        return r.problem.empty() &&
            std::all_of(r.fields.begin(), r.fields.end(), [](const std::string& field) { return isEmptyCell(field); });
    };
    do {
        if (!reader.next(record))
            return PairedFileProblem{"The file is empty; it needs a header row naming its columns.", true};
    } while (blank(record));
    if (!record.problem.empty())
        return PairedFileProblem{"The header row is malformed: " + record.problem, true};
    while (record.fields.size() > 1 && isEmptyCell(record.fields.back()))
        record.fields.pop_back();
    const std::vector<std::string> header = record.fields;
    const std::size_t width = header.size();

    // Each option's column, by the header's folded names.
    HeaderBinding binding(header, {});
    std::vector<std::string> folded;
    folded.reserve(header.size());
    for (const std::string& name : header)
        folded.push_back(foldedHeaderName(name));
    const std::pair<const char*, std::string> named[] = {
        {"--truth", settings.truth}, {"--test-a", settings.testA}, {"--test-b", settings.testB}};
    std::size_t columns[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& [option, name] = named[i];
        for (std::size_t j = 0; j < i; ++j)
            if (foldedHeaderName(named[j].second) == foldedHeaderName(name))
                return PairedFileProblem{std::string(named[j].first) + " and " + option + " both name the column " +
                        quotedForMessage(name) + "; give each its own column.",
                    true};
        auto found = binding.find({foldedHeaderName(name), {}});
        if (auto* problem = std::get_if<std::string>(&found))
            return PairedFileProblem{*problem, true};
        if (const auto column = std::get<std::optional<std::size_t>>(found)) {
            columns[i] = *column;
            continue;
        }
        std::string message = std::string(option) + " " + name + ": the file has no column " + quotedForMessage(name);
        if (const auto closest = closestName(foldedHeaderName(name), folded))
            message += "; did you mean " +
                header[static_cast<std::size_t>(std::find(folded.begin(), folded.end(), *closest) - folded.begin())] +
                "?";
        else if (width == 1 && header[0].find_first_of(";\t") != std::string::npos)
            message += ". Its columns seem to be separated by semicolons or tabs; leave out --delimiter, or give the "
                       "one the file uses.";
        else
            message += ".";
        return PairedFileProblem{message, true};
    }
    reader.expectFields(width);

    PairedFile file;
    std::string firstUnreadable;
    std::uint64_t firstMissingLine = 0;
    const auto leaveOut = [&](std::string why) {
        if (file.unreadable++ == 0)
            firstUnreadable = "line " + std::to_string(record.line) + ": " + std::move(why);
    };
    const NumberStyle style{DecimalMark::Point, false}; // truth codes are whole numbers or words
    while (reader.next(record)) {
        if (blank(record))
            continue;
        ++file.rows;
        if (!record.problem.empty()) {
            leaveOut(record.problem);
            continue;
        }
        if (record.fields.size() > width &&
            std::all_of(record.fields.begin() + static_cast<std::ptrdiff_t>(width), record.fields.end(),
                [](const std::string& field) { return isEmptyCell(field); }))
            record.fields.resize(width);
        if (record.fields.size() != width) {
            leaveOut("it has " + std::to_string(record.fields.size()) + " fields but the header has " +
                std::to_string(width) + ".");
            continue;
        }
        const std::string& truthText = record.fields[columns[0]];
        const std::string& aText = record.fields[columns[1]];
        const std::string& bText = record.fields[columns[2]];
        // A lone "-" is empty elsewhere, but in a result column it is a negative test.
        const auto emptyResult = [](const std::string& text) { return trimmedText(text) != "-" && isEmptyCell(text); };
        if (isEmptyCell(truthText) || emptyResult(aText) || emptyResult(bText)) {
            if (file.missing++ == 0)
                firstMissingLine = record.line;
            continue;
        }
        const auto condition = readTruth(truthText, settings.positive, style);
        if (!condition) {
            leaveOut(header[columns[0]] + ": " + quotedForMessage(trimmedText(truthText)) +
                " is not 1 or 0, true or false, yes or no; --positive names the value that means the condition.");
            continue;
        }
        const auto a = readTestResult(aText, settings.testPositive);
        const auto b = readTestResult(bText, settings.testPositive);
        if (!a || !b) {
            leaveOut(header[columns[a ? 2 : 1]] + ": " + quotedForMessage(trimmedText(a ? bText : aText)) +
                " is not a test result (1 or 0, positive or negative, yes or no); --test-positive names the result "
                "that means a positive test.");
            continue;
        }
        PairedOutcomes& group = *condition ? file.study.with : file.study.without;
        (*a ? (*b ? group.both : group.firstOnly) : (*b ? group.secondOnly : group.neither)) += 1;
    }

    if (file.missing > 0)
        file.notes.push_back(rowsText(file.missing) +
            " with an empty truth or result (NA and the like), the first on line " + std::to_string(firstMissingLine) +
            (file.missing == 1 ? ", was" : ", were") + " left out.");
    if (file.unreadable > 0)
        file.notes.push_back(rowsText(file.unreadable) + " that could not be read " +
            (file.unreadable == 1 ? "was" : "were") + " left out; the first, " + firstUnreadable);
    if (const std::size_t line = reader.firstWindows1252Line())
        file.notes.push_back(
            "Line " + std::to_string(line) + " and any like it were not UTF-8, so they were read as Windows-1252.");
    if (file.study.with.total() + file.study.without.total() == 0) {
        if (file.rows == 0)
            return PairedFileProblem{"The file has a header but no rows of people.", false};
        return PairedFileProblem{"No row could be counted: " +
                (file.unreadable > 0 ? "the first that could not be read, " + firstUnreadable
                                     : std::string("every row has an empty truth or result.")),
            false};
    }
    return file;
}

} // namespace varnelle::analysis
