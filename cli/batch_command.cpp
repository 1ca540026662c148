#include "cli/batch_command.h"

#include "analysis/files/header_binding.h"
#include "analysis/numbers/choice_names.h"
#include "analysis/numbers/entry_reading.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/two_by_two/result_exports.h"
#include "analysis/two_by_two/two_by_two_batch.h"
#include "cli/help_lists.h"
#include "cli/input_file.h"
#include "cli/output_file.h"
#include "cli/progress_bar.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <ostream>

namespace varnelle::cli {

void BatchFileOptions::addTo(CLI::App& app)
{
    app.add_option("FILE", file_, "The CSV file, or - for standard input")->required();
    const std::string output = "Output";
    app.add_option("-o,--output", output_,
           "Write the results here (- for standard output, the default); a file is replaced only once complete")
        ->type_name("OUT")
        ->group(output);
    app.add_option("--format", format_, "The output's form: csv, tsv or jsonl (one JSON object a line)")
        ->type_name("FORM")
        ->capture_default_str()
        ->group(output);
    app.add_option("--columns", columns_,
           "The result columns to write, separated by commas (all by default); input columns always pass through")
        ->type_name("LIST")
        ->group(output);
    app.add_flag("-q,--quiet", quiet_, "Say nothing on standard error but errors")->group(output);
    const std::string input = "Input file";
    app.add_option("--delimiter", delimiter_,
           "The file's separator: comma, semicolon or tab (found from the header line by default)")
        ->type_name("SEP")
        ->group(input);
    app.add_option("--column", choices_, "Read the input NAME from the column HEADER; may be given for each input")
        ->type_name("NAME=HEADER")
        ->allow_extra_args(false) // one choice an option, so that FILE after it stays FILE
        ->group(input);
    decimalMark_.addTo(app, input);
}

std::variant<char, std::string> BatchFileOptions::separatorNamed(const std::string& name)
{
    const std::string folded = analysis::foldedHeaderName(name);
    if (folded == "comma" || name == ",")
        return ',';
    if (folded == "semicolon" || name == ";")
        return ';';
    if (folded == "tab" || name == "\t" || name == "\\t")
        return '\t';
    return analysis::unknownChoice("--delimiter", name, {"comma", "semicolon", "tab"});
}

std::variant<analysis::BatchSettings, std::string> BatchFileOptions::settings() const
{
    analysis::BatchSettings settings;
    if (!delimiter_.empty()) {
        const auto separator = separatorNamed(delimiter_);
        if (const auto* problem = std::get_if<std::string>(&separator))
            return *problem;
        settings.separator = std::get<char>(separator);
    }
    const auto format = analysis::tableFormatFromName(analysis::foldedHeaderName(format_));
    if (!format)
        return analysis::unknownChoice("--format", format_, {"csv", "tsv", "jsonl"});
    settings.format = *format;
    const auto mark = decimalMark_.read();
    if (const auto* problem = std::get_if<std::string>(&mark))
        return *problem;
    settings.decimalMark = std::get<std::optional<analysis::DecimalMark>>(mark);
    if (!columns_.empty())
        settings.columns = splitList(columns_, false);
    for (const std::string& choice : choices_) {
        const std::size_t equals = choice.find('=');
        if (equals == std::string::npos || equals == 0 || equals + 1 == choice.size())
            return "--column " + choice +
                ": give the input and the file's column as NAME=HEADER, such as "
                "--column hits=Treffer.";
        settings.choices.emplace_back(choice.substr(0, equals), choice.substr(equals + 1));
    }
    return settings;
}

int BatchFileOptions::run(analysis::BatchKind& kind, const Streams& streams) const
{
    const auto settings = this->settings();
    if (const auto* problem = std::get_if<std::string>(&settings))
        return usageError(streams, *problem);

    if (const auto replaced = outputNamesInput("-o", output_, {file_}, &streams.in == &std::cin))
        return usageError(streams, *replaced);
    InputFile input;
    std::string problem;
    if (!input.open(file_, streams.in, problem))
        return fileError(streams, problem);

    std::unique_ptr<OutputFile> outputFile;
    std::ostream* out = &streams.out;
    if (!output_.empty() && output_ != "-") {
        outputFile = std::make_unique<OutputFile>(output_);
        if (!outputFile->open(problem))
            return fileError(streams, problem);
        out = &outputFile->stream();
    }

    ProgressBar progress(streams.err, input.size());
    const auto start = [&](const std::vector<std::string>& lines) {
        if (!quiet_)
            for (const std::string& line : lines)
                say(streams, line);
    };
    const auto outcome = analysis::runBatch(input.stream(), *out, kind, std::get<analysis::BatchSettings>(settings),
        start,
        streams.showProgress
            ? analysis::BatchProgress([&](std::uint64_t bytes, std::uint64_t rows) { progress.update(bytes, rows); })
            : analysis::BatchProgress());
    progress.finish();
    if (const auto* wrong = std::get_if<std::string>(&outcome)) {
        // An output that stopped taking rows is told as any write that failed, with the system's reason.
        if (!*out) {
            if (outputFile && !outputFile->commit(problem))
                return fileError(streams, problem);
            if (std::string reason; !outputFile && !flushed(*out, reason))
                return fileError(streams, "cannot write the results to standard output: " + reason);
        }
        return usageError(streams, input.name() + ": " + *wrong);
    }
    if (input.stream().bad())
        return fileError(streams, "cannot read " + input.name() + ": the read failed part way.");
    if (outputFile) {
        if (!outputFile->commit(problem))
            return fileError(streams, problem);
    } else if (std::string reason; !flushed(*out, reason)) {
        return fileError(streams, "cannot write the results to standard output: " + reason);
    }

    const auto& summary = std::get<analysis::BatchSummary>(outcome);
    if (!quiet_) {
        // A totals row is written, but is no participant's: it is in none of the counts.
        const std::uint64_t rows = summary.rows - summary.totalsRows;
        std::string line = analysis::rowsText(rows) + " read: " + analysis::groupedNumber(rows - summary.errors) +
            " computed, " + analysis::groupedNumber(summary.errors) + " with errors";
        if (summary.totalsRows > 0)
            line += "; " + analysis::groupedNumber(summary.totalsRows) +
                (summary.totalsRows == 1 ? " totals row" : " totals rows") + " written apart";
        if (summary.emptyRows > 0)
            line += "; " + analysis::rowsText(summary.emptyRows) + " with every field empty skipped";
        say(streams, line + ".");
        for (const std::string& note : summary.closing)
            say(streams, note);
    }
    if (summary.errors == 0)
        return exitSuccess;
    say(streams,
        analysis::groupedNumber(summary.errors) + " of " + analysis::rowsText(summary.rows - summary.totalsRows) +
            " could not be analysed; the error column says why.");
    return exitInputError;
}

BatchCommand::BatchCommand(CLI::App& parent)
    : app_(parent.add_subcommand("batch", "Analyse every row of a CSV file of 2×2 cases; see the manual page"))
{
    app_->footer("The header names the columns, in any order, letter case and spacing: hits, misses,\n"
                 "false_alarms, correct_rejections (or tp, fn, fp, tn), or hit_rate, false_alarm_rate with\n"
                 "optional signal_trials, noise_trials; and an optional base_rate (or prevalence), else\n"
                 "--base-rate. Every other column passes through. The output holds the input columns, one\n"
                 "column for each measure and an error column, one row for each input row, in order.\n" +
        resultColumnsHelp(analysis::resultColumnNames()) + "\n" + fileReadingHelp + exitStatusHelp);
    file_.addTo(*app_);
    app_->add_option_function<std::string>(
            "--base-rate", [this](const std::string& value) { baseRate_ = value; },
            "Base rate (prevalence) for rows without a base_rate of their own, from 0 to 1")
        ->type_name("R")
        ->group("Analysis");
    options_.addTo(*app_, {});
}

int BatchCommand::run(const Streams& streams)
{
    const auto options = options_.read();
    if (const auto* problem = std::get_if<std::string>(&options))
        return usageError(streams, *problem);
    const auto& chosen = std::get<analysis::Options>(options);
    if (const auto problem = confidenceProblem(chosen.confidence))
        return usageError(streams, *problem);
    if (baseRate_) {
        const auto value =
            analysis::readEntryNumber(*baseRate_, analysis::EntryKind::Proportion, file_.decimalMark().typedStyle());
        const auto* number = std::get_if<analysis::EntryNumber>(&value);
        if (!number || !(number->value >= 0 && number->value <= 1))
            return usageError(streams, "--base-rate must be a number from 0 to 1, such as 0.32, or a percent.");
    }
    analysis::TwoByTwoBatch kind(chosen, baseRate_);
    return file_.run(kind, streams);
}

} // namespace varnelle::cli
