/*
 * Reads a delimited file of people into paired counts. After skipping leading blank records it
 * takes the header and binds the truth column and the two result columns by folded name. It then
 * classifies each data row and adds one to a cell of the with- or without-condition group. Rows
 * are left out when unreadable, of the wrong width, empty in a needed cell, holding a no-result
 * word, or holding a value the coding gives no class; each kind is counted and becomes a note
 * after the loop. A problem is returned instead when the header or options are unusable, a
 * column's coding fails, or no row could be counted.
 */
#include "analysis/paired/paired_file.h"

#include "analysis/files/csv_reader.h"
#include "analysis/files/header_binding.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/roc/score_file.h"
#include "analysis/roc/truth_values.h"

#include <algorithm>
#include <array>

namespace varnelle::analysis {

bool isNoResult(std::string_view text)
{
    // Trimmed and lower-cased first, so " Equivocal " matches too.
    const std::string value = lowerCase(trimmedText(text));
    return value == "indeterminate" || value == "equivocal" || value == "inconclusive" || value == "?" || value == ".";
}

std::variant<PairedFile, PairedFileProblem> readPairedFile(std::istream& in, const PairedFileSettings& settings)
{
    CsvReader reader(in, 1 << 20, settings.separator);
    CsvRecord record;
    // A record is blank when it was read cleanly and every field is an empty cell. Blank records
    // are skipped both before the header and among the data, and are not counted in rows.
    const auto blank = [](const CsvRecord& r) {
        return r.problem.empty() &&
            std::all_of(r.fields.begin(), r.fields.end(), [](const std::string& field) { return isEmptyCell(field); });
    };
    // Skips leading blank records; if the input ends before any other record, there is no header.
    do {
        if (!reader.next(record))
            return PairedFileProblem{"The file is empty; it needs a header row naming its columns.", true};
    } while (blank(record));
    if (!record.problem.empty())
        return PairedFileProblem{"The header row is malformed: " + record.problem, true};
    // Trailing empty header cells are dropped, but one cell is always kept; the header
    // "truth,a,b," gives a width of 3.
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
    // Filled in the order truth, test A, test B, and read later as columns[0], [1] and [2].
    std::size_t columns[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& [option, name] = named[i];
        // Each option is compared by folded name with those before it, so two options naming one
        // column are refused before binding.
        for (std::size_t j = 0; j < i; ++j)
            if (foldedHeaderName(named[j].second) == foldedHeaderName(name))
                return PairedFileProblem{std::string(named[j].first) + " and " + option + " both name the column " +
                        quotedForMessage(name) + "; give each its own column.",
                    true};
        // find yields either a problem message or an optional index; an empty index means the
        // header has no such column.
        auto found = binding.find({foldedHeaderName(name), {}});
        if (auto* problem = std::get_if<std::string>(&found))
            return PairedFileProblem{*problem, true};
        if (const auto column = std::get<std::optional<std::size_t>>(found)) {
            columns[i] = *column;
            continue;
        }
        std::string message = std::string(option) + " " + name + ": the file has no column " + quotedForMessage(name);
        // folded runs parallel to header, so the closest folded name's position gives back the
        // header's own spelling for the suggestion.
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
    std::uint64_t firstNoResultLine = 0;
    // Counts every unreadable row but keeps only the first one's message, using record.line at the
    // time of the call.
    const auto leaveOut = [&](std::string why) {
        if (file.unreadable++ == 0)
            firstUnreadable = "line " + std::to_string(record.line) + ": " + std::move(why);
    };
    const NumberStyle style{DecimalMark::Point, false}; // truth codes are whole numbers or words
    // The truth and each test's results, coded as a scores file's truth is.
    TruthColumn truths({settings.positive, settings.negatives}, style);
    // A and B get separate columns with the same coding, so each keeps its own tally for problem
    // and rowsLeftOut. Because their coding is the same, checking results[0]'s coding below covers
    // both.
    std::array<TruthColumn, 2> results{
        TruthColumn({settings.testPositive, settings.testNegatives}, style, resultWords()),
        TruthColumn({settings.testPositive, settings.testNegatives}, style, resultWords())};
    for (const TruthColumn* column : {&truths, &results[0]})
        if (auto problem = column->codingProblem())
            return PairedFileProblem{*problem, true};
    while (reader.next(record)) {
        if (blank(record))
            continue;
        ++file.rows;
        if (!record.problem.empty()) {
            leaveOut(record.problem);
            continue;
        }
        // Extra fields are dropped when they are all empty; a row of five fields whose last two
        // are empty is kept against a width of 3.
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
        // Empty cells are checked before no-result words, so a row with an empty truth and an
        // indeterminate result counts as missing.
        if (isEmptyCell(truthText) || emptyResult(aText) || emptyResult(bText)) {
            if (file.missing++ == 0)
                firstMissingLine = record.line;
            continue;
        }
        // No-result words are caught before the coding reads the cell, so they never count as an
        // unclassed value.
        if (isNoResult(aText) || isNoResult(bText)) {
            if (file.noResult++ == 0)
                firstNoResultLine = record.line;
            continue;
        }
        // A value the coding gives no class is left out, and refused or
        // noted with the column's values once every row is read.
        const TruthClass condition = truths.read(truthText);
        // The results are read only when the truth is classed, so the result columns' tallies see
        // only those rows.
        if (condition == TruthClass::Other)
            continue;
        const TruthClass a = results[0].read(aText);
        const TruthClass b = results[1].read(bText);
        if (a == TruthClass::Other || b == TruthClass::Other)
            continue;
        // A Condition truth goes to the with group, and any other class goes to the without group.
        PairedOutcomes& group = condition == TruthClass::Condition ? file.study.with : file.study.without;
        const bool positiveA = a == TruthClass::Condition;
        const bool positiveB = b == TruthClass::Condition;
        (positiveA ? (positiveB ? group.both : group.firstOnly) : (positiveB ? group.secondOnly : group.neither)) += 1;
    }

    // Coding problems are checked only after every row, truth first and then A and B; the first
    // one found is returned.
    if (auto problem = truths.problem(header[columns[0]]))
        return PairedFileProblem{*problem, true};
    for (std::size_t i = 0; i < 2; ++i)
        if (auto problem = results[i].problem(header[columns[i + 1]]))
            return PairedFileProblem{*problem, true};
    file.otherValues = truths.rowsLeftOut() + results[0].rowsLeftOut() + results[1].rowsLeftOut();
    for (const TruthColumn* column : {&truths, &results[0], &results[1]})
        if (auto note = column->leftOutNote())
            file.notes.push_back(std::move(*note));
    if (file.noResult > 0)
        file.notes.push_back(rowsText(file.noResult) +
            " with no test result (indeterminate, equivocal, inconclusive, ? or .), the first on line " +
            std::to_string(firstNoResultLine) + (file.noResult == 1 ? ", was" : ", were") + " left out.");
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
    // When nobody was counted, a file with no data rows gets its own message. Otherwise the
    // message names the most specific cause: an unreadable row first, then empty or no-result
    // rows, then a general pointer to the notes. These are data problems, not usage ones.
    if (file.study.with.total() + file.study.without.total() == 0) {
        if (file.rows == 0)
            return PairedFileProblem{"The file has a header but no rows of people.", false};
        return PairedFileProblem{"No row could be counted: " +
                (file.unreadable > 0 ? "the first that could not be read, " + firstUnreadable
                        : file.missing + file.noResult > 0
                        ? std::string("every row has an empty truth or result, or no test result.")
                        : std::string("every row was left out; the notes say why.")),
            false};
    }
    return file;
}

} // namespace varnelle::analysis
