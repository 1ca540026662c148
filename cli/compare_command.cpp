#include "cli/compare_command.h"

#include "analysis/designs/d_prime_comparison.h"
#include "analysis/designs/design_exports.h"
#include "analysis/files/batch.h"
#include "analysis/files/csv_reader.h"
#include "analysis/files/header_binding.h"
#include "analysis/numbers/entry_reading.h"
#include "analysis/numbers/number_reading.h"
#include "cli/analysis_options.h"
#include "cli/input_file.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace varnelle::cli {

namespace {

struct Estimates {
    std::vector<analysis::DPrimeEstimate> list;
    std::uint64_t skipped = 0; // rows without a d′ or its standard error
    std::string problem;
};

Estimates fromLists(const std::string& dPrimes, const std::string& errors, const std::optional<std::string>& labels)
{
    Estimates estimates;
    const std::vector<std::string> d = splitList(dPrimes, true);
    const std::vector<std::string> se = splitList(errors, true);
    const std::vector<std::string> names = labels ? splitList(*labels, true) : std::vector<std::string>();
    if (d.size() != se.size()) {
        estimates.problem = "--d-prime gives " + std::to_string(d.size()) + " values and --se " +
            std::to_string(se.size()) + "; give a standard error for each d′.";
        return estimates;
    }
    if (labels && names.size() != d.size()) {
        estimates.problem =
            "--labels gives " + std::to_string(names.size()) + " names for " + std::to_string(d.size()) + " estimates.";
        return estimates;
    }
    for (std::size_t i = 0; i < d.size(); ++i) {
        const auto value = analysis::readNumberText(d[i]);
        const auto error = analysis::readNumberText(se[i]);
        if (const auto* why = std::get_if<std::string>(&value)) {
            estimates.problem = "--d-prime: " + *why;
            return estimates;
        }
        if (const auto* why = std::get_if<std::string>(&error)) {
            estimates.problem = "--se: " + *why;
            return estimates;
        }
        estimates.list.push_back(
            {labels ? names[i] : std::to_string(i + 1), std::get<double>(value), std::get<double>(error)});
    }
    return estimates;
}

// The estimates of a file: its d_prime and d_prime_se columns, each row's
// label from a label column (the first named label, id, name, participant,
// subject, session, condition or group, or the one chosen), else its line number.
Estimates fromFile(std::istream& in, const std::optional<std::string>& labelColumn)
{
    Estimates estimates;
    analysis::CsvReader reader(in, 1 << 20, 0);
    auto headerRow = analysis::readHeaderRow(reader);
    if (const auto* problem = std::get_if<std::string>(&headerRow)) {
        estimates.problem = *problem;
        return estimates;
    }
    // The label column chosen is read as an input of its own.
    std::vector<analysis::ColumnChoice> choices;
    if (labelColumn)
        choices.emplace_back("label", *labelColumn);
    analysis::HeaderBinding header(std::get<std::vector<std::string>>(headerRow), choices);
    std::optional<std::size_t> columns[3];
    const analysis::InputColumn inputs[] = {{"d_prime", {"dprime", "d"}}, {"d_prime_se", {"se", "standard_error"}}};
    for (std::size_t i = 0; i < 2; ++i) {
        auto found = header.find(inputs[i]);
        if (const auto* problem = std::get_if<std::string>(&found)) {
            estimates.problem = *problem;
            return estimates;
        }
        columns[i] = std::get<std::optional<std::size_t>>(found);
    }
    // The label: the column chosen, else the first of these names the file has.
    const std::vector<std::string> labelNames = labelColumn
        ? std::vector<std::string>{"label"}
        : std::vector<std::string>{"label", "id", "name", "participant", "subject", "session", "condition", "group"};
    for (const std::string& name : labelNames) {
        const auto found = header.find({name, {}});
        if (const auto* column = std::get_if<std::optional<std::size_t>>(&found); column && *column) {
            columns[2] = *column;
            break;
        }
    }
    if (!columns[0] || !columns[1]) {
        estimates.problem = "The header must name the columns d_prime and d_prime_se, as a batch's output does.";
        return estimates;
    }
    if (labelColumn && !columns[2]) {
        estimates.problem = "--label-column: the file has no column " + analysis::quotedForMessage(*labelColumn) + ".";
        return estimates;
    }
    const analysis::NumberStyle style{reader.separator() != ',', false};
    analysis::CsvRecord record;
    while (reader.next(record)) {
        const auto field = [&](std::size_t column) -> std::string {
            return column < record.fields.size() ? record.fields[column] : std::string();
        };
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
        std::string(exitStatusHelp));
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

    Estimates estimates;
    InputFile input;
    if (lists) {
        estimates = fromLists(*dPrimes_, *standardErrors_, labels_);
        if (!estimates.problem.empty())
            return usageError(streams, estimates.problem);
    } else {
        std::string problem;
        if (labels_)
            return usageError(streams, "--labels is for lists; a file names its estimates in a label column.");
        if (!input.open(file_, streams.in, problem))
            return fileError(streams, problem);
        estimates = fromFile(input.stream(), labelColumn_);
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
    streams.out << (output_.json()
            ? analysis::comparisonJson(comparison)
            : analysis::comparisonReport(estimates.list, comparison, std::get<analysis::ReportDigits>(digits)));
    return exitSuccess;
}

} // namespace varnelle::cli
