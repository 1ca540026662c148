#include "cli/design_command.h"

#include "analysis/designs/design_batch.h"
#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/design_exports.h"
#include "analysis/numbers/number_reading.h"
#include "cli/analysis_options.h"
#include "cli/help_lists.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace varnelle::cli {

namespace {

void textOption(CLI::App& app, const std::string& name, std::optional<std::string>& text, const std::string& help,
    const std::string& type, const std::string& group)
{
    app.add_option_function<std::string>(
           name, [&text](const std::string& value) { text = value; }, help)
        ->type_name(type)
        ->group(group);
}

} // namespace

void addDesignAnalysisOptions(CLI::App& app, std::string& correction, std::string& confidence)
{
    app.add_option("--correction", correction,
           "The correction of the proportions: none; loglinear (Hautus 1995), which moves every case: 0.5 added to the "
           "correct and 1 to the trials (to the hits and false alarms, and to each kind of trial, for "
           "same-different); or half (1/(2N), Macmillan and Kaplan 1985), which moves only a proportion correct of 1 "
           "(rates of 0 and 1)")
        ->type_name("NAME")
        ->capture_default_str()
        ->group("Analysis");
    app.add_option("--confidence", confidence, "Confidence level of the interval of d′, between 0 and 1")
        ->type_name("P")
        ->capture_default_str()
        ->group("Analysis");
}

namespace {

// A design option's problem in the command line's words, and whether it is a usage error.
int designProblem(const Streams& streams, const analysis::DesignProblem& problem)
{
    using analysis::DesignField;
    const std::string message = asTyped(problem.message, analysis::designFieldName(problem.field));
    if (problem.field == DesignField::Design || problem.field == DesignField::Model ||
        problem.field == DesignField::Correction || problem.field == DesignField::Confidence)
        return usageError(streams, message);
    return inputError(streams, message);
}

} // namespace

DesignCommand::DesignCommand(CLI::App& parent)
    : app_(parent.add_subcommand(
          "design", "d′ of a forced-choice or discrimination design (" + analysis::designIdList() + ")"))
{
    app_->footer(designsHelp() +
        "\nExamples:\n"
        "  varnelle-cli design --design triangle --correct 24 --trials 60\n"
        "  varnelle-cli design --design mafc --alternatives 4 --correct 31 --trials 40 --json\n"
        "  varnelle-cli design --design same-different --model differencing --hits 40 --misses 10 "
        "--false-alarms 15 --correct-rejections 35\n"
        "  varnelle-cli design --design duo-trio --d-prime 1.5\n"
        "  varnelle-cli design batch sessions.csv -o d-primes.csv\n\n" +
        exitStatusHelp);
    const std::string design = "Design";
    textOption(*app_, "--design", texts_.design, "The design: " + analysis::designIdList(), "NAME", design);
    textOption(*app_, "--alternatives", texts_.alternatives, "The number of alternatives of mafc, from 2 to 1,000", "M",
        design);
    textOption(
        *app_, "--model", texts_.model, "Same-different: independent (observation) or differencing", "NAME", design);
    const std::string results = "Results";
    textOption(*app_, "--correct", texts_.correct, "Trials answered correctly", "K", results);
    textOption(*app_, "--trials", texts_.trials, "Trials in all", "N", results);
    textOption(*app_, "--proportion-correct", texts_.proportionCorrect,
        "The proportion correct instead of --correct (with --trials when known)", "P", results);
    textOption(
        *app_, "--hits", texts_.hits, "Same-different: \"different\" answered to a different pair", "N", results);
    textOption(*app_, "--misses", texts_.misses, "Same-different: \"same\" answered to a different pair", "N", results);
    textOption(*app_, "--false-alarms", texts_.falseAlarms, "Same-different: \"different\" answered to a same pair",
        "N", results);
    textOption(*app_, "--correct-rejections", texts_.correctRejections,
        "Same-different: \"same\" answered to a same pair", "N", results);
    textOption(
        *app_, "--d-prime", dPrime_, "Planning: the proportion correct the design gives at this d′", "X", "Planning");
    addDesignAnalysisOptions(*app_, correction_, confidence_);
    decimalMark_.addTo(*app_, results);
    output_.addTo(*app_);
}

bool DesignCommand::anyGiven() const
{
    const auto options = app_->get_options();
    return std::any_of(options.begin(), options.end(),
        [](const CLI::Option* option) { return option->count() > 0 && option->get_name() != "--help"; });
}

int DesignCommand::runPlanning(const Streams& streams, const analysis::ReportDigits& digits) const
{
    if (texts_.correct || texts_.trials || texts_.proportionCorrect || texts_.hits || texts_.misses ||
        texts_.falseAlarms || texts_.correctRejections)
        return usageError(streams,
            "--d-prime asks for the proportion correct a design gives; leave out the results "
            "(--correct, --trials, the counts), or leave out --d-prime to find d′ from them.");
    const auto read = analysis::readDesignCase(texts_, decimalMark_.typedStyle());
    if (const auto* problem = std::get_if<analysis::DesignProblem>(&read))
        return usageError(streams, problem->message);
    const auto& input = std::get<analysis::DesignCase>(read);
    const auto dPrime = analysis::readNumberText(*dPrime_, decimalMark_.typedStyle());
    if (const auto* problem = std::get_if<std::string>(&dPrime);
        problem && problem->find("could be") != std::string::npos)
        return usageError(streams, "--d-prime: " + *problem);
    const double* value = std::get_if<double>(&dPrime);
    if (!value || !(*value >= 0) || !std::isfinite(*value))
        return usageError(streams, "--d-prime: give a d′ of 0 or more, such as 1.5.");
    const auto planned = analysis::plannedProportionCorrect(input.design, input.alternatives, input.model, *value);
    if (const auto* problem = std::get_if<analysis::DesignProblem>(&planned))
        return usageError(streams, problem->message);
    analysis::PlannedDesign plan;
    plan.design = input.design;
    if (input.alternatives)
        plan.alternatives = static_cast<int>(*input.alternatives);
    if (const auto fixed = analysis::designEntry(input.design).fixedAlternatives)
        plan.alternatives = *fixed;
    plan.model = input.model;
    plan.dPrime = *value;
    plan.proportionCorrect = std::get<analysis::Proportion>(planned);
    plan.chance = analysis::designChance(input.design, plan.alternatives);
    streams.out << (output_.json() ? analysis::plannedJson(plan) : analysis::plannedReport(plan, digits));
    return exitSuccess;
}

int DesignCommand::run(const Streams& streams)
{
    const auto outputDigits = output_.digits();
    if (const auto* problem = std::get_if<std::string>(&outputDigits))
        return usageError(streams, *problem);
    const auto& digits = std::get<analysis::ReportDigits>(outputDigits);
    if (!texts_.design)
        return usageError(streams, "design needs --design. The designs: " + analysis::designIdList() + ".");
    if (dPrime_)
        return runPlanning(streams, digits);

    const auto options = analysis::readDesignOptions({correction_, confidence_});
    if (const auto* problem = std::get_if<analysis::DesignProblem>(&options))
        return usageError(streams, problem->message);
    if (const auto mark = decimalMark_.read(); const auto* problem = std::get_if<std::string>(&mark))
        return usageError(streams, *problem);
    const auto read = analysis::readDesignCase(texts_, decimalMark_.typedStyle());
    if (const auto* problem = std::get_if<analysis::DesignProblem>(&read))
        return designProblem(streams, *problem);
    const auto& input = std::get<analysis::DesignCase>(read);

    // What is missing or given for another design is a usage error; a number that is wrong, an input error.
    const bool counts = input.hits || input.misses || input.falseAlarms || input.correctRejections;
    const bool forcedChoice = input.correct || input.trials || input.proportionCorrect;
    const analysis::DesignEntry& design = analysis::designEntry(input.design);
    if (design.takesModel) {
        if (forcedChoice)
            return usageError(streams,
                "same-different takes --hits, --misses, --false-alarms and "
                "--correct-rejections, not --correct, --trials or --proportion-correct.");
        if (!input.model)
            return usageError(streams, "same-different needs --model independent or --model differencing.");
        if (!input.hits || !input.misses || !input.falseAlarms || !input.correctRejections)
            return usageError(streams,
                "same-different needs all four counts: --hits, --misses, --false-alarms and "
                "--correct-rejections.");
    } else {
        if (counts || input.model)
            return usageError(streams,
                "the four counts and --model are for same-different; " +
                    analysis::designTitle(input.design, std::nullopt) +
                    " takes --correct and --trials, or --proportion-correct.");
        if (!input.proportionCorrect && !(input.correct && input.trials))
            return usageError(streams,
                "give --correct and --trials, or --proportion-correct (with --trials when "
                "known).");
        if (design.takesAlternatives && !input.alternatives)
            return usageError(streams, "mafc needs --alternatives, the number of alternatives (2 or more).");
    }
    const auto outcome = analysis::analyseDesign(input, std::get<analysis::DesignOptions>(options));
    if (const auto* problem = std::get_if<analysis::DesignProblem>(&outcome))
        return designProblem(streams, *problem);
    const auto& result = std::get<analysis::DesignResult>(outcome);
    streams.out << (output_.json() ? analysis::designJson(input, result)
                                   : analysis::designReport(input, result, digits));
    return exitSuccess;
}

} // namespace varnelle::cli
