#include "analysis/roc/score_file.h"

#include "analysis/files/csv_reader.h"
#include "analysis/files/file_numbers.h"
#include "analysis/files/header_binding.h"
#include "analysis/files/rewindable_input.h"
#include "analysis/files/worker_threads.h"
#include "analysis/roc/ranked_scores_builder.h"
#include "analysis/roc/truth_values.h"
#include "calculation/number_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>
#include <thread>

namespace varnelle::analysis {

namespace {

bool sameFolded(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// A column name folded, and without its underscores, as the header binding compares them.
std::string squeezedName(const std::string& name)
{
    std::string folded = foldedHeaderName(name);
    folded.erase(std::remove(folded.begin(), folded.end(), '_'), folded.end());
    return folded;
}

std::optional<double> numberIn(std::string_view text, NumberStyle style)
{
    const auto value = readNumberText(text, style);
    if (const auto* number = std::get_if<double>(&value))
        return *number;
    return std::nullopt;
}

// "the columns "a", "b" and "c""
std::string columnList(const std::vector<std::string>& header)
{
    constexpr std::size_t shown = 8;
    std::string list;
    for (std::size_t i = 0; i < header.size() && i < shown; ++i) {
        if (i > 0)
            list += i + 1 == header.size() ? " and " : ", ";
        list += quotedForMessage(header[i]);
    }
    if (header.size() > shown)
        list += " and " + std::to_string(header.size() - shown) + " more";
    return (header.size() == 1 ? "the column " : "the columns ") + list;
}

// The column of a name the user gave, or what is wrong.
std::variant<std::size_t, ScoreFileProblem> columnOf(
    HeaderBinding& binding, const std::string& name, const char* option)
{
    const std::string folded = foldedHeaderName(name);
    auto found = binding.find({folded, {}});
    if (auto* problem = std::get_if<std::string>(&found))
        return ScoreFileProblem{*problem, true};
    if (const auto column = std::get<std::optional<std::size_t>>(found))
        return *column;
    std::string message = std::string(option) + " " + name + ": the file has no column " + quotedForMessage(name);
    std::vector<std::string> folds;
    for (const std::string& each : binding.header())
        folds.push_back(foldedHeaderName(each));
    if (const auto closest = closestName(folded, folds)) {
        const auto at = static_cast<std::size_t>(std::find(folds.begin(), folds.end(), *closest) - folds.begin());
        return ScoreFileProblem{message + "; did you mean " + binding.header()[at] + "?", true};
    }
    return ScoreFileProblem{message + "; it has " + columnList(binding.header()) + ".", true};
}

// Ranks every column, each on a thread of its own where threads can be had.
std::vector<std::variant<RankedScores, RocProblem>> finishAll(std::vector<RankedScoresBuilder>& builders)
{
    std::vector<std::optional<std::variant<RankedScores, RocProblem>>> finished(builders.size());
    {
        std::vector<std::jthread> threads;
        const std::size_t threadsToStart = workerThreads() - 1;
        for (std::size_t i = 1; i < builders.size() && threads.size() < threadsToStart; ++i) {
            try {
                threads.emplace_back([&, i] { finished[i] = builders[i].finish(); });
            } catch (const std::system_error&) {
                break; // this thread does the rest
            }
        }
        finished[0] = builders[0].finish();
        for (std::size_t i = 1 + threads.size(); i < builders.size(); ++i)
            finished[i] = builders[i].finish();
    }
    std::vector<std::variant<RankedScores, RocProblem>> ranked;
    ranked.reserve(finished.size());
    for (auto& each : finished)
        ranked.push_back(std::move(*each));
    return ranked;
}

} // namespace

bool sameColumnName(const std::string& first, const std::string& second)
{
    return squeezedName(first) == squeezedName(second);
}

std::optional<bool> readTruth(std::string_view text, const std::optional<std::string>& positive, NumberStyle style)
{
    const std::string_view value = trimmedText(text);
    if (!positive && (value == "1" || value == "0"))
        return value == "1";
    if (isEmptyCell(value))
        return std::nullopt;
    if (positive) {
        const std::string_view wanted = trimmedText(*positive);
        if (sameFolded(value, wanted))
            return true;
        const auto number = numberIn(value, style);
        const auto wantedNumber = numberIn(wanted, style);
        return number && wantedNumber && *number == *wantedNumber;
    }
    for (const auto& [yes, no] : {std::pair{"true", "false"}, std::pair{"yes", "no"}}) {
        if (sameFolded(value, yes))
            return true;
        if (sameFolded(value, no))
            return false;
    }
    // 1.0 and 0.0, as a column of numbers with gaps is written.
    if (const auto number = numberIn(value, style); number && (*number == 1 || *number == 0))
        return *number == 1;
    return std::nullopt;
}

namespace {

// The truth and score columns of a header, or why it has not got them.
struct ScoreColumns {
    std::size_t truth = 0;
    std::vector<std::size_t> scores;
};

std::variant<ScoreColumns, ScoreFileProblem> scoreColumns(
    const std::vector<std::string>& header, const ScoreFileSettings& settings)
{
    HeaderBinding binding(header, {});
    const auto truthFound = columnOf(binding, settings.truth, "--truth");
    if (const auto* problem = std::get_if<ScoreFileProblem>(&truthFound)) {
        if (header.size() == 1 && header[0].find_first_of(";\t") != std::string::npos)
            return ScoreFileProblem{problem->message +
                    " Its columns seem to be separated by semicolons or tabs; leave out --delimiter, or give the one "
                    "the file uses.",
                true};
        return *problem;
    }
    ScoreColumns columns;
    columns.truth = std::get<std::size_t>(truthFound);
    for (const std::string& name : settings.scores) {
        const auto found = columnOf(binding, name, "--score");
        if (const auto* problem = std::get_if<ScoreFileProblem>(&found))
            return *problem;
        columns.scores.push_back(std::get<std::size_t>(found));
    }
    if (columns.scores.empty())
        return ScoreFileProblem{"Give the score column with --score.", true};
    return columns;
}

// The header is the first line that names the truth or a score column.
HeaderCheck scoreHeaderCheck(const ScoreFileSettings& settings)
{
    return [&settings](const std::vector<std::string>& fields) {
        HeaderCandidate candidate;
        const auto columns = scoreColumns(fields, settings);
        if (const auto* problem = std::get_if<ScoreFileProblem>(&columns))
            candidate.problem = problem->message;
        std::vector<std::string> names{settings.truth};
        names.insert(names.end(), settings.scores.begin(), settings.scores.end());
        HeaderBinding binding(fields, {});
        for (const std::string& name : names) {
            const auto column = binding.find({foldedHeaderName(name), {}});
            const auto* found = std::get_if<std::optional<std::size_t>>(&column);
            candidate.namesInputs = candidate.namesInputs || !found || found->has_value();
        }
        return candidate;
    };
}

} // namespace

std::variant<ScoreFile, ScoreFileProblem> readScoreFile(std::istream& in, const ScoreFileSettings& settings)
{
    // Two names for one column would bind it once and then miss it.
    std::vector<std::pair<std::string, std::string>> named{{"--truth", settings.truth}};
    for (const std::string& score : settings.scores)
        named.emplace_back("--score", score);
    for (std::size_t i = 0; i < named.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (squeezedName(named[i].second) == squeezedName(named[j].second))
                return ScoreFileProblem{named[j].first + " " + named[j].second + " and " + named[i].first + " " +
                        named[i].second + " name the same column; give each column once.",
                    true};

    RewindableInput input(in);
    std::optional<CsvReader> reader(std::in_place, input.stream(), 1 << 20, settings.separator);
    auto found = findHeaderLine(*reader, scoreHeaderCheck(settings));
    if (const auto* problem = std::get_if<std::string>(&found))
        return ScoreFileProblem{*problem, true};
    CsvRecord record = std::get<HeaderLine>(found).record;
    const auto columns = std::get<ScoreColumns>(scoreColumns(record.fields, settings));
    const std::size_t width = record.fields.size();
    const std::size_t truth = columns.truth;
    const std::vector<std::size_t>& scores = columns.scores;
    ScoreFile file;
    file.truthColumn = record.fields[truth];
    for (const std::size_t column : scores)
        file.scoreColumns.push_back(record.fields[column]);
    if (!std::get<HeaderLine>(found).passedOver.empty())
        file.notes.push_back(std::get<HeaderLine>(found).passedOver);
    reader->expectFields(width);

    NumberStyle style{settings.decimalMark.value_or(DecimalMark::Point), false};
    if (!settings.decimalMark) {
        // The scores' decimal mark is found before any case is kept, and the file read again from its start.
        DecimalMarkFinder finder;
        lookForDecimalMark(*reader, finder, scores, record.fields);
        const auto decided = finder.style();
        if (const auto* problem = std::get_if<std::string>(&decided))
            return ScoreFileProblem{*problem, true};
        style = std::get<NumberStyle>(decided);
        reader.emplace(input.rewind(), 1 << 20, settings.separator);
        found = findHeaderLine(*reader, scoreHeaderCheck(settings));
        if (const auto* problem = std::get_if<std::string>(&found))
            return ScoreFileProblem{*problem, true};
        reader->expectFields(width);
    }

    const auto blank = [](const CsvRecord& r) {
        return r.problem.empty() &&
            std::all_of(r.fields.begin(), r.fields.end(), [](const std::string& field) { return isEmptyCell(field); });
    };
    std::vector<RankedScoresBuilder> builders;
    for (std::size_t i = 0; i < scores.size(); ++i)
        builders.emplace_back(
            i < settings.directions.size() ? settings.directions[i] : ScoreDirection::HigherIsPositive);
    std::vector<double> values(scores.size());
    std::string firstUnreadable;
    std::uint64_t firstMissingLine = 0;
    TruthColumn truths({settings.positive, settings.negatives}, style);
    if (auto problem = truths.codingProblem())
        return ScoreFileProblem{*problem, true};
    constexpr std::uint64_t sampleRows = 1 << 16; // rows read before the file's size says how many to expect
    const auto leaveOut = [&](std::string why) {
        ++file.unreadable;
        if (firstUnreadable.empty())
            firstUnreadable = "line " + std::to_string(record.line) + ": " + std::move(why);
    };
    while (reader->next(record)) {
        if (blank(record))
            continue;
        ++file.rows;
        if (file.rows == sampleRows && settings.bytes && reader->bytesRead() > 0) {
            const double perByte = static_cast<double>(file.rows) / static_cast<double>(reader->bytesRead());
            const auto expected = static_cast<std::size_t>(perByte * static_cast<double>(*settings.bytes) * 1.05);
            for (RankedScoresBuilder& builder : builders)
                builder.reserve(expected);
        }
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

        const std::string& truthText = record.fields[truth];
        bool missing = isEmptyCell(truthText);
        bool condition = false;
        if (!missing) {
            const TruthClass truth = truths.read(truthText);
            if (truth == TruthClass::Other)
                continue; // refused or noted, with the column's values, once every row is read
            condition = truth == TruthClass::Condition;
        }
        std::string unreadable;
        for (std::size_t i = 0; i < scores.size() && unreadable.empty(); ++i) {
            const std::string& text = record.fields[scores[i]];
            if (isEmptyCell(text)) {
                missing = true;
                continue;
            }
            const auto value = readNumberText(text, style);
            if (const auto* problem = std::get_if<std::string>(&value))
                unreadable = file.scoreColumns[i] + ": " + *problem;
            else if (!std::isfinite(std::get<double>(value)))
                unreadable = file.scoreColumns[i] + ": " + quotedForMessage(trimmedText(text)) +
                    " is too large to hold; every score must be a finite number.";
            else
                values[i] = std::get<double>(value);
        }
        if (!unreadable.empty()) {
            leaveOut(std::move(unreadable));
            continue;
        }
        if (missing) {
            if (file.missing++ == 0)
                firstMissingLine = record.line;
            continue;
        }
        for (std::size_t i = 0; i < builders.size(); ++i)
            if (auto problem = builders[i].add(condition, values[i]))
                return ScoreFileProblem{problem->message, false};
    }

    if (auto problem = truths.problem(file.truthColumn))
        return ScoreFileProblem{*problem, true};
    file.otherTruth = truths.rowsLeftOut();
    if (auto note = truths.leftOutNote())
        file.notes.push_back(std::move(*note));
    if (file.missing > 0)
        file.notes.push_back(rowsText(file.missing) +
            " with an empty truth or score (NA and the like), the first on line " + std::to_string(firstMissingLine) +
            (file.missing == 1 ? ", was" : ", were") + " left out.");
    if (file.unreadable > 0)
        file.notes.push_back(rowsText(file.unreadable) + " that could not be read " +
            (file.unreadable == 1 ? "was" : "were") + " left out; the first, " + firstUnreadable);
    if (reader->wasUtf16())
        file.notes.emplace_back("The file was UTF-16.");
    if (const std::size_t line = reader->firstWindows1252Line())
        file.notes.push_back(
            "Line " + std::to_string(line) + " and any like it were not UTF-8, so they were read as Windows-1252.");

    auto ranked = finishAll(builders);
    for (auto& each : ranked) {
        if (auto* problem = std::get_if<RocProblem>(&each)) {
            std::string message = problem->message;
            if (file.rows == 0)
                return ScoreFileProblem{"The file has a header but no rows of cases.", false};
            if (file.missing + file.unreadable > 0) {
                const std::uint64_t left = file.missing + file.unreadable;
                message += " " + groupedNumber(left) + " of the " + rowsText(file.rows) +
                    (left == 1 ? " was" : " were") + " left out for an empty or unreadable truth or score.";
            }
            if (!truths.values().empty())
                message += " " + truths.valuesText(file.truthColumn);
            return ScoreFileProblem{message, false};
        }
        file.scores.push_back(std::move(std::get<RankedScores>(each)));
    }
    return file;
}

} // namespace varnelle::analysis
