#include "cli/plan_command.h"

#include "analysis/planning/plan_request.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <ostream>

namespace varnelle::cli {

namespace {

// Whether a message is about one of the plan's own numbers ("--expected:
// 1.5 is not ..."): the plan's data, as a count is a case's, and so exit 1.
// A setting (--alpha, --confidence, as --confidence everywhere), a missing
// or conflicting option, or a name not offered is the command's form: exit 2.
bool numberProblem(const std::string& what, const std::string& message)
{
    const analysis::PlanKindEntry* kind = analysis::planKind(what);
    return kind && std::any_of(kind->inputs.begin(), kind->inputs.end(), [&](const auto& input) {
        return input.role != analysis::PlanInputRole::Choice && input.option != "--alpha" &&
            input.option != "--confidence" && message.rfind(std::string(input.option) + ":", 0) == 0;
    });
}

} // namespace

void PlanCommand::add(const std::string& name, const std::string& footer)
{
    auto plan = std::make_unique<Plan>();
    plan->app = app_->add_subcommand(name, std::string(analysis::planKind(name)->summary));
    plan->app->footer(footer + "\n\n" + exitStatusHelp);
    plans_.push_back(std::move(plan));
    options(*plans_.back());
}

void PlanCommand::option(
    Plan& plan, const std::string& name, const std::string& help, const std::string& type, const std::string& group)
{
    auto& text = plan.texts[name];
    plan.app
        ->add_option_function<std::string>(
            name, [&text](const std::string& value) { text = value; }, help)
        ->type_name(type)
        ->group(group);
}

void PlanCommand::options(Plan& plan)
{
    const analysis::PlanKindEntry* kind = analysis::planKind(plan.app->get_name());
    for (const analysis::PlanInputEntry& input : kind->inputs)
        option(plan, std::string(input.option), std::string(input.help), std::string(input.typeName));
}

PlanCommand::PlanCommand(CLI::App& parent)
    : app_(parent.add_subcommand("plan", "Plan a study: the people or trials it needs, or the power they give"))
{
    app_->require_subcommand(0, 1);
    app_->footer("The plans: sensitivity, specificity, auc, d-prime, design and paired; plan WHAT --help for each.\n"
                 "Each answer gives its formula and its source; numbers of people and trials are rounded up.\n\n"
                 "Examples:\n"
                 "  varnelle-cli plan sensitivity --expected 0.9 --half-width 0.05 --base-rate 0.2\n"
                 "  varnelle-cli plan auc --auc 0.8 --power 0.9\n"
                 "  varnelle-cli plan auc --auc 0.8 --auc-b 0.7 --correlation 0.5 --power 0.8\n"
                 "  varnelle-cli plan d-prime --d-prime 1.5 --half-width 0.25\n"
                 "  varnelle-cli plan design --design triangle --d-prime 1 --power 0.8\n"
                 "  varnelle-cli plan paired --sensitivity-a 0.9 --sensitivity-b 0.8 --discordant 0.2 --power 0.8\n\n" +
        std::string(exitStatusHelp));

    for (const bool specificity : {false, true}) {
        const std::string measure = specificity ? "specificity" : "sensitivity";
        const std::string group = specificity ? "without" : "with";
        std::string footer = "n = z² P(1 − P) / W² people ";
        footer += group;
        footer += " the condition (z for the confidence), and with a base rate B\n"
                  "all people N = n / ";
        footer += specificity ? "(1 − B)" : "B";
        footer += " (Buderer 1996). Beside it, the exact (Clopper–Pearson) interval at the\n"
                  "expected count of that n, and its half-width. Example:\n"
                  "  varnelle-cli plan ";
        footer += measure;
        footer += " --expected 0.9 --half-width 0.05 --base-rate 0.2";
        add(measure, footer);
    }
    {
        add("auc",
            "One area A against 0.5, or two correlated areas A and B on the same cases (--auc-b with\n"
            "--correlation, the correlation of the two areas' estimates). The variances are those of\n"
            "Obuchowski and McClish (1997) for a binormal curve with b = 1, as pROC's power.roc.test uses\n"
            "them (--variance obuchowski, the default), or Hanley and McNeil's (1982, 1983; --variance\n"
            "hanley-mcneil). Give --power for the cases needed, or --n (cases with the condition) for the\n"
            "power; --ratio K cases without the condition for each with it (1 by default). Two-sided at\n"
            "--alpha by default, as pROC: z_α = Φ⁻¹(1 − α/2). Examples:\n"
            "  varnelle-cli plan auc --auc 0.8 --power 0.9\n"
            "  varnelle-cli plan auc --auc 0.8 --auc-b 0.7 --correlation 0.5 --n 100");
    }
    {
        add("d-prime",
            "N = z² [H(1 − H) / (B φ(Φ⁻¹(H))²) + F(1 − F) / ((1 − B) φ(Φ⁻¹(F))²)] / W², from the standard error\n"
            "of d′ (Gourevitch and Galanter 1967), at H = Φ(d′/2 − c) and F = Φ(−d′/2 − c), with a share B of\n"
            "signal trials (--base-rate, 0.5 by default) and criterion c (--criterion, 0 by default). Example:\n"
            "  varnelle-cli plan d-prime --d-prime 1.5 --half-width 0.25");
    }
    {
        add("design",
            std::string("The exact binomial test of the proportion correct against chance, one-sided: the\n"
                        "critical count k is the fewest correct with P(X ≥ k | chance) ≤ alpha, and the power is\n"
                        "P(X ≥ k | Pc(d′)), summed exactly. One-sided because a proportion correct below chance\n"
                        "is no evidence of discrimination (d′ is 0 or more). Give --power for the fewest trials\n"
                        "that reach it, or --n for the power. At d′ = 0 the power is the test's size, at most\n"
                        "alpha, and no number of trials reaches a power above it.\n\n"
                        "The designs: 2afc, mafc (with --alternatives), triangle, duo-trio, tetrad, abx,\n"
                        "same-different (with --model independent or differencing).\nExamples:\n"
                        "  varnelle-cli plan design --design triangle --d-prime 1 --power 0.8\n"
                        "  varnelle-cli plan design --design mafc --alternatives 4 --d-prime 1.2 --n 30"));
    }
    {
        add("paired",
            "n = [z_α √ψ + z_β √(ψ − δ²)]² / δ² people with the condition, δ = P_A − P_B, ψ the share of them on\n"
            "whom the tests disagree (--discordant), two-sided at --alpha by default (Connor 1987); with\n"
            "--base-rate, all people too. Give --power for the people needed, or --n for the power. Example:\n"
            "  varnelle-cli plan paired --sensitivity-a 0.9 --sensitivity-b 0.8 --discordant 0.2 --power 0.8");
    }
    // The output's options last, after each plan's own.
    for (const auto& plan : plans_) {
        plan->app->add_flag("--json", plan->json, "Print one JSON object instead of the report")->group("Output");
        option(*plan, "--digits", "Decimal places of the report's numbers (default 4), or full for every digit",
            "N|full", "Output");
    }
}

int PlanCommand::run(const Streams& streams)
{
    const Plan* chosen = nullptr;
    for (const auto& plan : plans_)
        if (plan->app->parsed())
            chosen = plan.get();
    if (!chosen)
        return usageError(streams,
            "plan needs what to plan: sensitivity, specificity, auc, d-prime, design or paired, such as " +
                std::string(programName) + " plan auc --auc 0.8 --power 0.9.");
    const std::string what = chosen->app->get_name();
    const auto& digitsText = chosen->texts.at("--digits");
    const auto digits = reportDigits(digitsText.value_or("4"));
    if (!digits)
        return usageError(streams, "--digits: " + *digitsText + " is not a number of places from 0 to 17, nor full.");
    if (chosen->json && digitsText)
        return usageError(streams, "--digits is for the report; --json always gives every digit.");

    const analysis::PlanReading reading = analysis::readPlan(what, chosen->texts);
    if (const auto* problem = std::get_if<analysis::PlanTextProblem>(&reading)) {
        const std::string message =
            problem->message.rfind("needs", 0) == 0 ? "plan " + what + " " + problem->message : problem->message;
        return !problem->missing && numberProblem(what, message) ? inputError(streams, message)
                                                                 : usageError(streams, message);
    }
    const analysis::PlanOutcome outcome = analysis::makePlan(std::get<analysis::PlanRequest>(reading));
    if (const auto* problem = std::get_if<analysis::PlanProblem>(&outcome))
        return problem->aboutOption() && !numberProblem(what, problem->message) ? usageError(streams, problem->message)
                                                                                : inputError(streams, problem->message);
    const auto& answer = std::get<analysis::PlanAnswer>(outcome);
    streams.out << (chosen->json ? analysis::planJson(answer) : analysis::planReport(answer, *digits));
    return exitSuccess;
}

} // namespace varnelle::cli
