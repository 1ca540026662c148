#include "cli/scores_command.h"

#include "analysis/files/header_binding.h"
#include "analysis/files/worker_threads.h"
#include "analysis/numbers/entry_reading.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/roc/cutoff_csv.h"
#include "analysis/roc/score_analysis.h"
#include "analysis/roc/score_exports.h"
#include "analysis/roc/score_file.h"
#include "analysis/roc/truth_values.h"
#include "cli/batch_command.h"
#include "cli/input_file.h"
#include "cli/output_file.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <new>
#include <ostream>
#include <thread>

namespace varnelle::cli {

ScoresCommand::ScoresCommand(CLI::App& parent)
    : app_(parent.add_subcommand("scores", "ROC analysis of scores in a CSV file: areas, intervals, cut-offs"))
{
    app_->footer("Each row is a case: its truth (1 or 0, true or false, yes or no; or --positive VALUE, and with\n"
                 "more than two values in the column --negative VALUES) and its scores. A row with an empty or\n"
                 "unreadable truth or score is left out, and a note says how many. With two --score columns,\n"
                 "the cases are the same for both and the areas are compared by the paired DeLong test, each\n"
                 "score in its own direction (--lower-is-positive COLUMN). Example (the aSAH data of pROC):\n"
                 "  varnelle-cli scores asah.csv --truth outcome --score s100b --score ndka --cutoffs cut.csv\n\n" +
        std::string(fileReadingHelp) + exitStatusHelp);
    // Not required here: a bare --lower-is-positive before FILE takes FILE
    // for its value, and run() gives it back.
    app_->add_option("FILE", file_, "The CSV file of cases, or - for standard input");
    const std::string columns = "Columns";
    app_->add_option_function<std::string>(
            "--truth", [this](const std::string& value) { truth_ = value; },
            "The column that says which cases have the condition")
        ->type_name("COLUMN")
        ->group(columns);
    app_->add_option("--score", scores_, "A column of scores; give it twice to compare two scores on the same cases")
        ->type_name("COLUMN")
        ->allow_extra_args(false)
        ->group(columns);
    app_->add_option_function<std::string>(
            "--positive", [this](const std::string& value) { positive_ = value; },
            "The truth value that means the condition; in a column of two values the other means its absence")
        ->type_name("VALUE")
        ->group(columns);
    app_->add_option("--negative", negatives_,
            "With --positive, the truth values that mean the absence of the condition (a comma list, or the option "
            "again); rows of any other value are left out")
        ->type_name("VALUES")
        ->allow_extra_args(false)
        ->group(columns);
    app_->add_option("--lower-is-positive", lowerIsPositive_,
            "Lower scores mean the condition (higher, by default): bare, for every score; or for the columns named "
            "(a comma list, or the option again)")
        ->type_name("[COLUMNS]")
        ->expected(0, 1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->group(columns);
    app_->add_option("--delimiter", delimiter_,
            "The file's separator: comma, semicolon or tab (found from the header line by default)")
        ->type_name("SEP")
        ->group(columns);
    decimalMark_.addTo(*app_, columns);
    const std::string analysis = "Analysis";
    options_.addTo(*app_, {false, true});
    app_->add_option_function<std::string>(
            "--base-rate", [this](const std::string& value) { baseRate_ = value; },
            "Base rate (prevalence) for the cut-off table's PPV and NPV, from 0 to 1")
        ->type_name("R")
        ->group(analysis);
    const std::string output = "Output";
    app_->add_option(
            "--cutoffs", cutoffs_, "Write every threshold's 2×2 measures to this CSV file, replaced only once complete")
        ->type_name("OUT.csv")
        ->group(output);
    output_.addTo(*app_);
}

std::variant<std::vector<analysis::ScoreDirection>, std::string> ScoresCommand::directions() const
{
    using analysis::ScoreDirection;
    std::vector<ScoreDirection> chosen(scores_.size(), ScoreDirection::HigherIsPositive);
    const bool bare =
        std::any_of(lowerIsPositive_.begin(), lowerIsPositive_.end(), [](const std::string& v) { return v.empty(); });
    const std::vector<std::string> named = analysis::splitValueList(lowerIsPositive_);
    if (bare && !named.empty())
        return "--lower-is-positive is given both bare, for every score, and with columns; give one or the other.";
    if (bare)
        chosen.assign(scores_.size(), ScoreDirection::LowerIsPositive);
    for (const std::string& name : named) {
        const auto found = std::find_if(scores_.begin(), scores_.end(),
            [&](const std::string& score) { return analysis::sameColumnName(score, name); });
        if (found == scores_.end()) {
            std::string message = "--lower-is-positive " + name + ": it names no --score column; the scores are ";
            for (std::size_t i = 0; i < scores_.size(); ++i) {
                if (i > 0)
                    message += " and ";
                message += scores_[i];
            }
            return message + ".";
        }
        chosen[static_cast<std::size_t>(found - scores_.begin())] = ScoreDirection::LowerIsPositive;
    }
    return chosen;
}

int ScoresCommand::run(const Streams& streams)
{
    // A bare --lower-is-positive just before FILE took FILE for its value.
    if (file_.empty()) {
        const auto taken = std::find_if(lowerIsPositive_.begin(), lowerIsPositive_.end(), [this](const std::string& v) {
            return !v.empty() && std::none_of(scores_.begin(), scores_.end(), [&](const std::string& score) {
                return analysis::sameColumnName(score, v);
            });
        });
        if (taken == lowerIsPositive_.end())
            return usageError(streams, "scores needs its FILE: give a path, or - for standard input.");
        file_ = *taken;
        taken->clear();
    }
    const auto digits = output_.digits();
    if (const auto* problem = std::get_if<std::string>(&digits))
        return usageError(streams, *problem);
    if (!truth_)
        return usageError(streams,
            "scores needs --truth COLUMN, the column that says which cases have the condition (1 or 0, true or "
            "false, yes or no, or the value of --positive).");
    if (scores_.empty())
        return usageError(
            streams, "scores needs --score COLUMN, the column of scores; give --score twice to compare two scores.");
    if (scores_.size() > 2)
        return usageError(streams,
            "--score is given " + std::to_string(scores_.size()) +
                " times; give one score column, or two to compare them.");
    const auto options = options_.read();
    if (const auto* problem = std::get_if<std::string>(&options))
        return usageError(streams, *problem);
    const auto& chosen = std::get<analysis::Options>(options);
    if (const auto problem = confidenceProblem(chosen.confidence))
        return usageError(streams, *problem);

    analysis::CutoffSettings cutoffSettings;
    cutoffSettings.options = chosen;
    if (baseRate_) {
        if (cutoffs_.empty())
            return usageError(
                streams, "--base-rate is for the cut-off table's PPV and NPV; give --cutoffs OUT.csv too.");
        const auto value =
            analysis::readEntryNumber(*baseRate_, analysis::EntryKind::Proportion, decimalMark_.typedStyle());
        const auto* number = std::get_if<analysis::EntryNumber>(&value);
        if (!number || !(number->value >= 0 && number->value <= 1))
            return usageError(streams, "--base-rate must be a number from 0 to 1, such as 0.32, or a percent.");
        cutoffSettings.baseRate = number->value;
    }
    if (cutoffs_ == "-")
        return usageError(streams, "--cutoffs needs a file name; standard output holds the report.");
    if (const auto replaced = outputNamesInput("--cutoffs", cutoffs_, {file_}, &streams.in == &std::cin))
        return usageError(streams, *replaced);

    analysis::ScoreFileSettings settings;
    settings.truth = *truth_;
    settings.scores = scores_;
    settings.positive = positive_;
    const auto mark = decimalMark_.read();
    if (const auto* problem = std::get_if<std::string>(&mark))
        return usageError(streams, *problem);
    settings.decimalMark = std::get<std::optional<analysis::DecimalMark>>(mark);
    settings.negatives = analysis::splitValueList(negatives_);
    if (!negatives_.empty() && settings.negatives.empty())
        return usageError(streams,
            "--negative needs the values that mean the absence of the condition, such as "
            "--negative 0,2.");
    if (!negatives_.empty() && !positive_)
        return usageError(streams,
            "--negative needs --positive: give the value that means the condition with "
            "--positive, and those that mean its absence with --negative.");
    const auto directions = this->directions();
    if (const auto* problem = std::get_if<std::string>(&directions))
        return usageError(streams, *problem);
    settings.directions = std::get<std::vector<analysis::ScoreDirection>>(directions);
    if (!delimiter_.empty()) {
        const auto separator = BatchFileOptions::separatorNamed(delimiter_);
        if (const auto* problem = std::get_if<std::string>(&separator))
            return usageError(streams, *problem);
        settings.separator = std::get<char>(separator);
    }

    InputFile input;
    std::string problem;
    if (!input.open(file_, streams.in, problem))
        return fileError(streams, problem);
    settings.bytes = input.size();
    // The table's file is opened first, so that a path that cannot be
    // written is found before the file is read.
    std::unique_ptr<OutputFile> table;
    if (!cutoffs_.empty()) {
        table = std::make_unique<OutputFile>(cutoffs_);
        if (!table->open(problem))
            return fileError(streams, problem);
    }

    // Millions of cases take memory: too little of it is said, not thrown.
    const auto analyseFile = [&]() -> int {
        auto read = analysis::readScoreFile(input.stream(), settings);
        if (input.stream().bad())
            return fileError(streams, "cannot read " + input.name() + ": the read failed part way.");
        if (const auto* wrong = std::get_if<analysis::ScoreFileProblem>(&read)) {
            if (wrong->usage)
                return usageError(streams, input.name() + ": " + wrong->message);
            return inputError(streams, input.name() + ": " + wrong->message);
        }
        const auto& file = std::get<analysis::ScoreFile>(read);
        const auto outcome = analysis::analyseScores(file, chosen.confidence);
        if (const auto* wrong = std::get_if<analysis::RocProblem>(&outcome))
            return inputError(streams, wrong->message);
        const auto& analysed = std::get<analysis::ScoreAnalysis>(outcome);

        if (table) {
            std::vector<analysis::LabelledScores> tables;
            for (std::size_t i = 0; i < file.scores.size(); ++i)
                tables.push_back({file.scoreColumns[i], &file.scores[i]});
            const unsigned threads = analysis::workerThreads();
            const auto written = analysis::writeCutoffCsv(tables, cutoffSettings, threads, table->stream());
            if (const auto* wrong = std::get_if<analysis::RocProblem>(&written))
                return usageError(streams, wrong->message);
            if (!table->commit(problem))
                return fileError(streams, problem);
            const auto rows = std::get<std::uint64_t>(written);
            say(streams,
                "wrote " + analysis::groupedNumber(rows) + (rows == 1 ? " threshold" : " thresholds") +
                    (tables.size() > 1 ? " of both scores" : "") + " to " + cutoffs_ + ".");
        }

        streams.out << (output_.json() ? analysis::scoreJson(analysed)
                                       : analysis::scoreReport(analysed, std::get<analysis::ReportDigits>(digits)));
        if (file.unreadable == 0)
            return exitSuccess;
        say(streams,
            analysis::rowsText(file.unreadable) + " could not be read and " + (file.unreadable == 1 ? "was" : "were") +
                " left out; the notes say which came first.");
        return exitInputError;
    };
    try {
        return analyseFile();
    } catch (const std::bad_alloc&) {
        return fileError(
            streams, "there is not enough memory to analyse " + input.name() + "; analyse a sample of its cases.");
    }
}

} // namespace varnelle::cli
