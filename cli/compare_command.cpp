#include "cli/compare_command.h"

#include "analysis/designs/d_prime_comparison.h"
#include "analysis/designs/design_exports.h"
#include "analysis/files/batch.h"
#include "analysis/files/csv_reader.h"
#include "analysis/files/file_numbers.h"
#include "analysis/files/header_binding.h"
#include "analysis/files/rewindable_input.h"
#include "analysis/numbers/entry_reading.h"
#include "analysis/numbers/number_reading.h"
#include "cli/analysis_options.h"
#include "cli/input_file.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <set>

namespace varnelle::cli {

namespace {

struct Estimates {
    std::vector<analysis::DPrimeEstimate> list;
    std::uint64_t skipped = 0; // rows without a d′ or its standard error
    std::uint64_t totals = 0; // totals rows, left out
    std::vector<std::size_t> totalsLines; // the first few
    std::string problem;
    bool valueProblem = false; // a d′ or standard error that cannot be used, not the options' form
};

Estimates fromLists(const std::string& dPrimes, const std::string& errors, const std::optional<std::string>& labels,
    std::optional<analysis::DecimalMark> decimalMark)
{
    Estimates estimates;
    const std::vector<std::string> d = splitList(dPrimes, true);
    const std::vector<std::string> se = splitList(errors, true);
    const std::vector<std::string> names = labels ? splitList(*labels, true) : std::vector<std::string>();
    if (d.size() != se.size()) {
        estimates.valueProblem = true;
        estimates.problem = "--d-prime gives " + std::to_string(d.size()) + " values and --se " +
            std::to_string(se.size()) + "; give a standard error for each d′.";
        return estimates;
    }
    if (labels && names.size() != d.size()) {
        estimates.problem =
            "--labels gives " + std::to_string(names.size()) + " names for " + std::to_string(d.size()) + " estimates.";
        return estimates;
    }
    // Each pair is named by its two labels, so a label given twice would name two estimates at once.
    std::set<std::string> seen;
    for (const std::string& name : names)
        if (!seen.insert(name).second) {
            estimates.problem =
                "--labels names " + analysis::quotedForMessage(name) + " twice; give each estimate a name of its own.";
            return estimates;
        }
    std::vector<std::string_view> texts(d.begin(), d.end());
    texts.insert(texts.end(), se.begin(), se.end());
    const analysis::NumberStyle style = analysis::styleForValues(texts, decimalMark);
    for (std::size_t i = 0; i < d.size(); ++i) {
        const auto value = analysis::readNumberText(d[i], style);
        const auto error = analysis::readNumberText(se[i], style);
        estimates.valueProblem = true;
        if (const auto* why = std::get_if<std::string>(&value)) {
            estimates.problem = "--d-prime: " + *why;
            return estimates;
        }
        if (const auto* why = std::get_if<std::string>(&error)) {
            estimates.problem = "--se: " + *why;
            return estimates;
        }
        estimates.valueProblem = false;
        estimates.list.push_back(
            {labels ? names[i] : std::to_string(i + 1), std::get<double>(value), std::get<double>(error)});
    }
    return estimates;
}

// The estimates of a file: its d_prime and d_prime_se columns, each row's
// label from a label column (the first named label, id, name, participant,
// subject, session, condition or group, or the one chosen), else its line
// number. A totals row, by its label, the note a batch wrote or its counts'
// sums, is left out.
Estimates fromFile(
    std::istream& in, const std::optional<std::string>& labelColumn, std::optional<analysis::DecimalMark> decimalMark)
{
    Estimates estimates;
    const analysis::InputColumn inputs[] = {{"d_prime", {"dprime", "d"}}, {"d_prime_se", {"se", "standard_error"}}};
    std::optional<std::size_t> columns[3];
    const analysis::HeaderCheck check = [&](const std::vector<std::string>& fields) {
        analysis::HeaderBinding header(fields, {});
        analysis::HeaderCandidate candidate;
        for (std::size_t i = 0; i < 2; ++i) {
            auto found = header.find(inputs[i]);
            if (const auto* problem = std::get_if<std::string>(&found)) {
                candidate.namesInputs = true;
                candidate.problem = *problem;
                return candidate;
            }
            columns[i] = std::get<std::optional<std::size_t>>(found);
        }
        candidate.namesInputs = columns[0] || columns[1];
        if (!columns[0] || !columns[1])
            candidate.problem = "The header must name the columns d_prime and d_prime_se, as a batch's output does.";
        return candidate;
    };
    analysis::RewindableInput input(in);
    std::optional<analysis::CsvReader> reader(std::in_place, input.stream(), 1 << 20, 0);
    auto found = analysis::findHeaderLine(*reader, check);
    if (const auto* problem = std::get_if<std::string>(&found)) {
        estimates.problem = *problem;
        return estimates;
    }
    const std::vector<std::string> header = std::get<analysis::HeaderLine>(found).record.fields;
    // The label: the column chosen, else the first of these names the file has.
    const std::vector<std::string> labelNames = labelColumn
        ? std::vector<std::string>{"label"}
        : std::vector<std::string>{"label", "id", "name", "participant", "subject", "session", "condition", "group"};
    // The label column chosen is read as an input of its own.
    std::vector<analysis::ColumnChoice> choices;
    if (labelColumn)
        choices.emplace_back("label", *labelColumn);
    analysis::HeaderBinding labels(header, choices);
    for (const std::string& name : labelNames) {
        const auto label = labels.find({name, {}});
        if (const auto* column = std::get_if<std::optional<std::size_t>>(&label); column && *column) {
            columns[2] = *column;
            break;
        }
    }
    if (labelColumn && !columns[2]) {
        estimates.problem = "--label-column: the file has no column " + analysis::quotedForMessage(*labelColumn) + ".";
        return estimates;
    }
    std::optional<std::size_t> notesColumn;
    for (std::size_t i = 0; i < header.size(); ++i)
        if (analysis::foldedHeaderName(header[i]) == "notes")
            notesColumn = i;
    analysis::TotalsRows totals = analysis::totalsRowsByNames(header, {*columns[0], *columns[1]});
    reader->expectFields(header.size());

    analysis::NumberStyle style{decimalMark.value_or(analysis::DecimalMark::Point), false};
    if (!decimalMark) {
        analysis::DecimalMarkFinder finder;
        analysis::lookForDecimalMark(*reader, finder, {*columns[0], *columns[1]}, header);
        const auto decided = finder.style();
        if (const auto* problem = std::get_if<std::string>(&decided)) {
            estimates.problem = *problem;
            return estimates;
        }
        style = std::get<analysis::NumberStyle>(decided);
        reader.emplace(input.rewind(), 1 << 20, 0);
        analysis::findHeaderLine(*reader, check);
        reader->expectFields(header.size());
    }

    analysis::CsvRecord record;
    while (reader->next(record)) {
        const auto field = [&](std::size_t column) -> std::string {
            return column < record.fields.size() ? record.fields[column] : std::string();
        };
        if (record.problem.empty() &&
            ((notesColumn && analysis::notesSayTotals(field(*notesColumn))) ||
                totals.check(record.fields, record.line, style))) {
            if (estimates.totalsLines.size() < 3)
                estimates.totalsLines.push_back(record.line);
            ++estimates.totals;
            continue;
        }
        const std::string d = field(*columns[0]);
        const std::string se = field(*columns[1]);
        if (!record.problem.empty() || analysis::isEmptyCell(d) || analysis::isEmptyCell(se)) {
            ++estimates.skipped;
            continue;
        }
        const auto value = analysis::readNumberText(d, style);
        const auto error = analysis::readNumberText(se, style);
        if (value.index() != 0 || error.index() != 0) {
            ++estimates.skipped;
            continue;
        }
        std::string label = columns[2] ? field(*columns[2]) : std::string();
        if (analysis::isEmptyCell(label))
            label = "line " + std::to_string(record.line);
        estimates.list.push_back({label, std::get<double>(value), std::get<double>(error)});
    }
    return estimates;
}

} // namespace

CompareCommand::CompareCommand(CLI::App& parent)
    : app_(parent.add_subcommand("compare", "Test whether several independent d′ differ (Marascuilo 1970)"))
{
    app_->footer("Examples:\n"
                 "  varnelle-cli compare --d-prime 1.2,1.9,0.8 --se 0.21,0.25,0.19 --labels quiet,loud,noise\n"
                 "  varnelle-cli compare results.csv --json\n\n"
                 "A file needs d_prime and d_prime_se columns, as varnelle-cli batch and design batch write them;\n"
                 "rows without either are left out and counted in a note.\n\n" +
        std::string(fileReadingHelp) + exitStatusHelp);
    app_->add_option("FILE", file_, "A CSV file with d_prime and d_prime_se columns, or - for standard input");
    app_->add_option_function<std::string>(
            "--d-prime", [this](const std::string& v) { dPrimes_ = v; }, "The d′ values, separated by commas")
        ->type_name("D1,D2,…");
    app_->add_option_function<std::string>(
            "--se", [this](const std::string& v) { standardErrors_ = v; }, "Their standard errors, in the same order")
        ->type_name("S1,S2,…");
    app_->add_option_function<std::string>(
            "--labels", [this](const std::string& v) { labels_ = v; }, "Names for the estimates, in the same order")
        ->type_name("A,B,…");
    app_->add_option_function<std::string>(
            "--label-column", [this](const std::string& v) { labelColumn_ = v; },
            "The file's column that names each estimate (label, id, name, participant, subject, session, condition "
            "or group by default)")
        ->type_name("NAME");
    app_->add_option("--confidence", confidence_, "Confidence level of the pairs' intervals")
        ->type_name("P")
        ->capture_default_str();
    decimalMark_.addTo(*app_, "Options");
    output_.addTo(*app_);
}

int CompareCommand::run(const Streams& streams)
{
    const auto digits = output_.digits();
    if (const auto* problem = std::get_if<std::string>(&digits))
        return usageError(streams, *problem);
    const auto read = analysis::readEntryNumber(confidence_, analysis::EntryKind::Proportion);
    if (read.index() != 0)
        return usageError(streams, "--confidence must be between 0 and 1, such as 0.95.");
    const double confidence = std::get<analysis::EntryNumber>(read).value;
    if (const auto problem = confidenceProblem(confidence))
        return usageError(streams, *problem);
    const bool lists = dPrimes_ || standardErrors_;
    if (lists && !file_.empty())
        return usageError(streams, "compare takes a file or --d-prime and --se, not both.");
    if (!lists && file_.empty())
        return usageError(streams, "compare needs a file with d_prime and d_prime_se columns, or --d-prime and --se.");
    if (lists && (!dPrimes_ || !standardErrors_))
        return usageError(streams, "give both --d-prime and --se, one standard error for each d′.");
    if (lists && labelColumn_)
        return usageError(streams, "--label-column is for a file; with lists, name them with --labels.");

    const auto mark = decimalMark_.read();
    if (const auto* problem = std::get_if<std::string>(&mark))
        return usageError(streams, *problem);
    const auto decimalMark = std::get<std::optional<analysis::DecimalMark>>(mark);
    Estimates estimates;
    InputFile input;
    if (lists) {
        estimates = fromLists(*dPrimes_, *standardErrors_, labels_, decimalMark);
        if (!estimates.problem.empty())
            return estimates.valueProblem ? inputError(streams, estimates.problem)
                                          : usageError(streams, estimates.problem);
    } else {
        std::string problem;
        if (labels_)
            return usageError(streams, "--labels is for lists; a file names its estimates in a label column.");
        if (!input.open(file_, streams.in, problem))
            return fileError(streams, problem);
        estimates = fromFile(input.stream(), labelColumn_, decimalMark);
        if (!estimates.problem.empty())
            return usageError(streams, input.name() + ": " + estimates.problem);
    }

    const auto outcome = analysis::compareDPrimes(estimates.list, confidence);
    if (const auto* problem = std::get_if<analysis::DesignProblem>(&outcome))
        return inputError(streams, problem->message);
    auto comparison = std::get<analysis::DPrimeComparison>(outcome);
    if (estimates.skipped > 0)
        comparison.notes.insert(comparison.notes.begin(),
            analysis::groupedNumber(estimates.skipped) + (estimates.skipped == 1 ? " row was" : " rows were") +
                " left out for want of a d′ or its standard error.");
    if (estimates.totals > 0)
        comparison.notes.insert(comparison.notes.begin(),
            std::string(estimates.totals == 1 ? "The row on " : "The rows on ") +
                analysis::linesText(estimates.totalsLines, estimates.totals) +
                (estimates.totals == 1 ? " holds totals, not a participant's estimate, and was"
                                       : " hold totals, not participants' estimates, and were") +
                " left out.");
    streams.out << (output_.json()
            ? analysis::comparisonJson(comparison)
            : analysis::comparisonReport(estimates.list, comparison, std::get<analysis::ReportDigits>(digits)));
    return exitSuccess;
}

} // namespace varnelle::cli
