#include "cli/paired_command.h"

#include "analysis/files/header_binding.h"
#include "analysis/numbers/entry_reading.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/paired/paired_exports.h"
#include "analysis/paired/paired_file.h"
#include "analysis/roc/truth_values.h"
#include "cli/batch_command.h"
#include "cli/input_file.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace varnelle::cli {

namespace {

// The four counts of --with or --without: "36,12,2,0" or "36 12 2 0".
std::variant<analysis::PairedOutcomes, std::string> outcomesOf(const char* option, const std::string& text)
{
    std::vector<std::string> items;
    for (std::string& item : splitList(text, true)) {
        std::size_t at = 0;
        while ((at = item.find_first_not_of(" \t", at)) != std::string::npos) {
            const std::size_t end = std::min(item.find_first_of(" \t", at), item.size());
            items.push_back(item.substr(at, end - at));
            at = end;
        }
        if (item.find_first_not_of(" \t") == std::string::npos)
            items.emplace_back();
    }
    const std::string example = std::string(" such as ") + option + " 36,12,2,0.";
    if (items.size() != 4)
        return std::string(option) + " has " + std::to_string(items.size()) +
            (items.size() == 1 ? " count" : " counts") +
            "; give four: positive on both tests, on A only, on B only and on neither," + example;
    double counts[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        if (items[i].empty())
            return std::string(option) + ": count " + std::to_string(i + 1) + " is empty; give 0 where there is none," +
                example;
        const auto value = analysis::readNumberText(items[i]);
        if (const auto* problem = std::get_if<std::string>(&value))
            return std::string(option) + ": " + *problem;
        counts[i] = std::get<double>(value);
    }
    return analysis::PairedOutcomes{counts[0], counts[1], counts[2], counts[3]};
}

} // namespace

std::variant<std::optional<double>, std::string> baseRateOption(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    const auto value = analysis::readEntryNumber(*text, analysis::EntryKind::Proportion);
    const auto* number = std::get_if<analysis::EntryNumber>(&value);
    if (!number || !(number->value >= 0 && number->value <= 1))
        return std::string("--base-rate must be a number from 0 to 1, such as 0.32, or a percent.");
    return number->value;
}

PairedCommand::PairedCommand(CLI::App& parent)
    : app_(parent.add_subcommand("paired",
          "Two binary tests on the same people: each test's sensitivity and "
          "specificity, their differences and ratios, McNemar's tests"))
{
    app_->footer("Give the counts of positive results among those with the condition (--with) and those without\n"
                 "(--without), each as BOTH,A_ONLY,B_ONLY,NEITHER: positive on both tests, on test A only, on test B\n"
                 "only, on neither. Or give a CSV file of people with --truth, --test-a and --test-b: the truth is\n"
                 "read as scores reads it (1 or 0, true or false, yes or no; or --positive VALUE, and with more than\n"
                 "two values --negative VALUES), the results the same way (also positive or negative, pos or neg,\n"
                 "+ or −; or --test-positive and --test-negative). A result of indeterminate, equivocal,\n"
                 "inconclusive, ? or . leaves its row out, counted in a note.\n\n"
                 "It reports each test's sensitivity and specificity with intervals; the differences A − B with\n"
                 "Newcombe's (1998) interval for paired proportions (method 10) and McNemar's test (the χ² without\n"
                 "continuity correction, the exact binomial p and the mid-p); the relative sensitivity and\n"
                 "specificity (A / B) with log intervals; the relative PPV and NPV (Moskowitz and Pepe 2006) at the\n"
                 "sample's base rate or --base-rate; and Cohen's kappa between the tests.\n\n"
                 "Examples:\n"
                 "  varnelle-cli paired --with 36,12,2,0 --without 1,3,6,40\n"
                 "  varnelle-cli paired people.csv --truth disease --test-a ct --test-b mri --positive yes\n"
                 "  varnelle-cli paired batch studies.csv -o results.csv\n\n" +
        std::string(exitStatusHelp));
    app_->add_option("FILE", file_, "A CSV file of people, one a row (- for standard input), instead of the counts");
    const std::string counts = "Counts";
    // One argument each, so that a FILE after them stays FILE.
    app_->add_option_function<std::string>(
            "--with", [this](const std::string& value) { with_ = value; },
            "Positive results among those with the condition: both, A only, B only, neither")
        ->type_name("BOTH,A_ONLY,B_ONLY,NEITHER")
        ->group(counts);
    app_->add_option_function<std::string>(
            "--without", [this](const std::string& value) { without_ = value; },
            "The same among those without the condition")
        ->type_name("BOTH,A_ONLY,B_ONLY,NEITHER")
        ->group(counts);
    const std::string columns = "File of people";
    const auto text = [&](const char* name, std::optional<std::string>& target, const char* help, const char* type) {
        app_->add_option_function<std::string>(
                name, [&target](const std::string& value) { target = value; }, help)
            ->type_name(type)
            ->group(columns);
    };
    text("--truth", truth_, "The column that says who has the condition", "COLUMN");
    text("--test-a", testA_, "The column of test A's results", "COLUMN");
    text("--test-b", testB_, "The column of test B's results", "COLUMN");
    const auto values = [&](const char* name, std::vector<std::string>& target, const char* help) {
        app_->add_option(name, target, help)->type_name("VALUES")->allow_extra_args(false)->group(columns);
    };
    text("--positive", positive_,
        "The truth value that means the condition (1, true or yes by default); in a column of two values the other "
        "means its absence",
        "VALUE");
    values("--negative", negatives_,
        "With --positive, the truth values that mean the absence of the condition (a comma list, or the option "
        "again); rows of any other value are left out");
    text("--test-positive", testPositive_,
        "The result that means a positive test (1, true, yes, positive, pos or + by default); in columns of two "
        "values the other means negative",
        "VALUE");
    values("--test-negative", testNegatives_,
        "With --test-positive, the results that mean a negative test (a comma list, or the option again); rows of "
        "any other value are left out");
    app_->add_option("--delimiter", delimiter_,
            "The file's separator: comma, semicolon or tab (found from the header line by default)")
        ->type_name("SEP")
        ->group(columns);
    options_.addTo(*app_, {false, true});
    app_->add_option_function<std::string>(
            "--base-rate", [this](const std::string& value) { baseRate_ = value; },
            "Base rate (prevalence) for the relative PPV and NPV, from 0 to 1 (the sample's by default)")
        ->type_name("R")
        ->group("Analysis");
    output_.addTo(*app_);
}

bool PairedCommand::anyGiven() const
{
    const auto options = app_->get_options();
    return std::any_of(options.begin(), options.end(),
        [](const CLI::Option* option) { return option->count() > 0 && option->get_name() != "--help"; });
}

int PairedCommand::run(const Streams& streams)
{
    const auto digits = output_.digits();
    if (const auto* problem = std::get_if<std::string>(&digits))
        return usageError(streams, *problem);
    const bool counts = with_ || without_;
    const bool fromFile = !file_.empty();
    const bool columns = truth_ || testA_ || testB_ || positive_ || testPositive_ || !negatives_.empty() ||
        !testNegatives_.empty() || !delimiter_.empty();
    if (counts && (fromFile || columns))
        return usageError(streams,
            "give the counts (--with and --without) or a file of people (FILE with --truth, --test-a and "
            "--test-b), not both.");
    if (!counts && !fromFile)
        return usageError(streams,
            "paired needs the counts of positive results, such as --with 36,12,2,0 --without 1,3,6,40 (both, A "
            "only, B only, neither), or a file of people: paired FILE --truth COLUMN --test-a COLUMN --test-b "
            "COLUMN; or paired batch FILE for a file of studies.");
    if (fromFile && !(truth_ && testA_ && testB_))
        return usageError(streams,
            std::string("paired FILE needs ") +
                (!truth_          ? "--truth"
                        : !testA_ ? "--test-a"
                                  : "--test-b") +
                ": the columns of the truth and of the two tests' results, such as --truth disease --test-a ct "
                "--test-b mri.");
    const auto options = options_.read();
    if (const auto* problem = std::get_if<std::string>(&options))
        return usageError(streams, *problem);
    const auto& chosen = std::get<analysis::Options>(options);
    if (const auto problem = confidenceProblem(chosen.confidence))
        return usageError(streams, *problem);
    analysis::PairedOptions paired{chosen.confidence, chosen.interval, std::nullopt};
    const auto baseRate = baseRateOption(baseRate_);
    if (const auto* problem = std::get_if<std::string>(&baseRate))
        return usageError(streams, *problem);
    paired.baseRate = std::get<std::optional<double>>(baseRate);

    analysis::PairedStudy study;
    std::vector<std::string> fileNotes;
    std::uint64_t unreadable = 0;
    if (counts) {
        for (const bool with : {true, false}) {
            const auto& text = with ? with_ : without_;
            if (!text)
                continue; // a group not counted is empty
            auto read = outcomesOf(with ? "--with" : "--without", *text);
            if (const auto* problem = std::get_if<std::string>(&read))
                return inputError(streams, *problem);
            (with ? study.with : study.without) = std::get<analysis::PairedOutcomes>(read);
        }
    } else {
        analysis::PairedFileSettings settings{*truth_, *testA_, *testB_, positive_,
            analysis::splitValueList(negatives_), testPositive_, analysis::splitValueList(testNegatives_), 0};
        // Negative values need their positive one, as for scores.
        const auto unpaired = [&](const std::vector<std::string>& given, bool positiveGiven,
                                  const analysis::CodingWords& words) -> std::optional<std::string> {
            const std::string negative = words.negativeOption;
            const std::string positive = words.positiveOption;
            if (given.empty())
                return std::nullopt;
            if (analysis::splitValueList(given).empty())
                return negative + " needs the values it names, such as " + negative + " 0,2.";
            if (!positiveGiven)
                return negative + " needs " + positive + ": give the value that means " + words.positive + " with " +
                    positive + ", and those that mean " + words.negative + " with " + negative + ".";
            return std::nullopt;
        };
        for (const auto& problem : {unpaired(negatives_, positive_.has_value(), analysis::CodingWords{}),
                 unpaired(testNegatives_, testPositive_.has_value(), analysis::resultWords())})
            if (problem)
                return usageError(streams, *problem);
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
        const auto read = analysis::readPairedFile(input.stream(), settings);
        if (input.stream().bad())
            return fileError(streams, "cannot read " + input.name() + ": the read failed part way.");
        if (const auto* wrong = std::get_if<analysis::PairedFileProblem>(&read))
            return wrong->usage ? usageError(streams, input.name() + ": " + wrong->message)
                                : inputError(streams, input.name() + ": " + wrong->message);
        const auto& file = std::get<analysis::PairedFile>(read);
        study = file.study;
        fileNotes = file.notes;
        unreadable = file.unreadable;
    }

    auto outcome = analysis::analysePaired(study, paired);
    if (const auto* problem = std::get_if<analysis::PairedProblem>(&outcome)) {
        using About = analysis::PairedProblem::About;
        // Counts given as options are named as typed.
        const char* option = !counts           ? ""
            : problem->about == About::With    ? "--with: "
            : problem->about == About::Without ? "--without: "
                                               : "";
        return inputError(streams, option + problem->message);
    }
    auto& analysis = std::get<analysis::PairedAnalysis>(outcome);
    analysis.notes.insert(analysis.notes.begin(), fileNotes.begin(), fileNotes.end());
    streams.out << (output_.json() ? analysis::pairedJson(analysis)
                                   : analysis::pairedReport(analysis, std::get<analysis::ReportDigits>(digits)));
    if (unreadable == 0)
        return exitSuccess;
    say(streams,
        analysis::rowsText(unreadable) + " could not be read and " + (unreadable == 1 ? "was" : "were") +
            " left out; the notes say which came first.");
    return exitInputError;
}

} // namespace varnelle::cli
