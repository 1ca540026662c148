#include "cli/plan_command.h"

#include "analysis/designs/design.h"
#include "analysis/files/header_binding.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/planning/sample_size.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace varnelle::cli {

namespace {

// "--alternative two-sided" or "one-sided": whether the test is two-sided.
std::variant<bool, std::string> twoSidedFrom(const std::optional<std::string>& text)
{
    if (!text)
        return true;
    const std::string folded = analysis::foldedHeaderName(*text);
    if (folded == "two_sided" || folded == "two")
        return true;
    if (folded == "one_sided" || folded == "one" || folded == "greater")
        return false;
    return "--alternative: " + analysis::quotedForMessage(*text) + " is not two-sided or one-sided.";
}

// An option's number, absent when not given, or what is wrong with it.
struct Numbers {
    const std::map<std::string, std::optional<std::string>>& texts;
    std::string problem;

    std::optional<double> get(const std::string& name)
    {
        const auto found = texts.find(name);
        if (found == texts.end() || !found->second || !problem.empty())
            return std::nullopt;
        const auto value = analysis::readNumberText(*found->second);
        if (const auto* wrong = std::get_if<std::string>(&value)) {
            problem = name + ": " + *wrong;
            return std::nullopt;
        }
        return std::get<double>(value);
    }
    double get(const std::string& name, double otherwise) { return get(name).value_or(otherwise); }
    // --alternative: whether the test is two-sided (the default).
    bool twoSided()
    {
        const auto found = texts.find("--alternative");
        const auto sides = twoSidedFrom(found == texts.end() ? std::nullopt : found->second);
        if (const auto* wrong = std::get_if<std::string>(&sides); wrong && problem.empty())
            problem = *wrong;
        return !std::holds_alternative<bool>(sides) || std::get<bool>(sides);
    }
    // A number the plan cannot go without.
    double needed(const std::string& name, const std::string& example)
    {
        const auto value = get(name);
        if (!value && problem.empty())
            problem = "needs " + name + ", such as " + name + " " + example + ".";
        return value.value_or(0);
    }
};

const char* const designList = "2afc, mafc (with --alternatives), triangle, duo-trio, tetrad, abx, same-different "
                               "(with --model independent or differencing)";

} // namespace

PlanCommand::Plan& PlanCommand::add(const std::string& name, const std::string& description, const std::string& footer)
{
    auto plan = std::make_unique<Plan>();
    plan->app = app_->add_subcommand(name, description);
    plan->app->footer(footer + "\n\n" + exitStatusHelp);
    plans_.push_back(std::move(plan));
    return *plans_.back();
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

void PlanCommand::testOptions(Plan& plan, const std::string& nHelp, bool sides)
{
    option(plan, "--power", "The power wanted, such as 0.8", "P");
    option(plan, "--n", nHelp, "N");
    option(plan, "--alpha", "The test's significance level (default 0.05)", "A");
    if (sides)
        option(plan, "--alternative", "two-sided (the default) or one-sided", "SIDES");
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
        Plan& plan = add(measure, "The people needed to estimate a " + measure + " to ±W (Buderer 1996)", footer);
        option(plan, "--expected", "The " + measure + " expected, from 0 to 1", "P");
        option(plan, "--half-width", "The half-width W of the interval wanted, such as 0.05", "W");
        option(
            plan, "--base-rate", "The base rate (prevalence) where people are recruited, for all people needed", "B");
        option(plan, "--confidence", "Confidence level of the interval (default 0.95)", "C");
    }
    {
        Plan& plan = add("auc", "Cases needed to show an area under the ROC curve above 0.5, or two areas apart",
            "One area A against 0.5, or two correlated areas A and B on the same cases (--auc-b with\n"
            "--correlation, the correlation of the two areas' estimates). The variances are those of\n"
            "Obuchowski and McClish (1997) for a binormal curve with b = 1, as pROC's power.roc.test uses\n"
            "them (--variance obuchowski, the default), or Hanley and McNeil's (1982, 1983; --variance\n"
            "hanley-mcneil). Give --power for the cases needed, or --n (cases with the condition) for the\n"
            "power; --ratio K cases without the condition for each with it (1 by default). Two-sided at\n"
            "--alpha by default, as pROC: z_α = Φ⁻¹(1 − α/2). Examples:\n"
            "  varnelle-cli plan auc --auc 0.8 --power 0.9\n"
            "  varnelle-cli plan auc --auc 0.8 --auc-b 0.7 --correlation 0.5 --n 100");
        option(plan, "--auc", "The area expected (of test A), between 0 and 1", "A");
        option(plan, "--auc-b", "A second area, of test B on the same cases", "A2");
        option(plan, "--correlation", "The correlation of the two areas' estimates, with --auc-b", "R");
        testOptions(plan, "The cases with the condition, for the power they give", true);
        option(plan, "--ratio", "Cases without the condition for each case with it (default 1)", "K");
        option(plan, "--variance", "obuchowski (the default) or hanley-mcneil", "NAME");
    }
    {
        Plan& plan = add("d-prime", "Trials a yes–no task needs to estimate d′ to ±W",
            "N = z² [H(1 − H) / (B φ(Φ⁻¹(H))²) + F(1 − F) / ((1 − B) φ(Φ⁻¹(F))²)] / W², from the standard error\n"
            "of d′ (Gourevitch and Galanter 1967), at H = Φ(d′/2 − c) and F = Φ(−d′/2 − c), with a share B of\n"
            "signal trials (--base-rate, 0.5 by default) and criterion c (--criterion, 0 by default). Example:\n"
            "  varnelle-cli plan d-prime --d-prime 1.5 --half-width 0.25");
        option(plan, "--d-prime", "The d′ expected", "D");
        option(plan, "--half-width", "The half-width W of d′'s interval wanted, such as 0.25", "W");
        option(plan, "--base-rate", "The share of signal trials (default 0.5)", "B");
        option(plan, "--criterion", "The criterion c expected (default 0, an unbiased observer)", "C");
        option(plan, "--confidence", "Confidence level of the interval (default 0.95)", "C");
    }
    {
        Plan& plan = add("design", "Trials a forced-choice or discrimination design needs to beat chance",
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
        option(plan, "--design", "The design, as design names it", "NAME");
        option(plan, "--d-prime", "The d′ expected, 0 or more", "D");
        testOptions(plan, "The trials, for the power they give", false);
        option(plan, "--alternatives", "The alternatives of mafc, 2 or more", "M");
        option(plan, "--model", "Same-different: independent (the default) or differencing", "NAME");
    }
    {
        Plan& plan = add("paired", "People needed for McNemar's test to tell two sensitivities apart (Connor 1987)",
            "n = [z_α √ψ + z_β √(ψ − δ²)]² / δ² people with the condition, δ = P_A − P_B, ψ the share of them on\n"
            "whom the tests disagree (--discordant), two-sided at --alpha by default (Connor 1987); with\n"
            "--base-rate, all people too. Give --power for the people needed, or --n for the power. Example:\n"
            "  varnelle-cli plan paired --sensitivity-a 0.9 --sensitivity-b 0.8 --discordant 0.2 --power 0.8");
        option(plan, "--sensitivity-a", "Test A's sensitivity expected", "P1");
        option(plan, "--sensitivity-b", "Test B's sensitivity expected", "P2");
        option(plan, "--discordant", "The share of people with the condition on whom the tests disagree", "Q");
        testOptions(plan, "The people with the condition, for the power they give", true);
        option(plan, "--base-rate", "The base rate where people are recruited, for all people needed", "B");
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

    Numbers numbers{chosen->texts, {}};
    const auto text = [&](const std::string& name) { return chosen->texts.at(name); };
    analysis::PlanOutcome outcome;
    if (what == "sensitivity" || what == "specificity") {
        analysis::ProportionPlan plan;
        plan.specificity = what == "specificity";
        plan.expected = numbers.needed("--expected", "0.9");
        plan.halfWidth = numbers.needed("--half-width", "0.05");
        plan.baseRate = numbers.get("--base-rate");
        plan.confidence = numbers.get("--confidence", 0.95);
        outcome = planProportion(plan);
    } else if (what == "auc") {
        analysis::AucPlan plan;
        plan.auc = numbers.needed("--auc", "0.8");
        plan.aucB = numbers.get("--auc-b");
        const auto correlation = numbers.get("--correlation");
        if (numbers.problem.empty() && plan.aucB && !correlation)
            numbers.problem = "--auc-b needs --correlation, the correlation of the two areas' estimates on the same "
                              "cases, such as --correlation 0.5.";
        if (numbers.problem.empty() && correlation && !plan.aucB)
            numbers.problem = "--correlation is for two areas; give --auc-b too.";
        plan.correlation = correlation.value_or(0);
        plan.power = numbers.get("--power");
        plan.nPositive = numbers.get("--n");
        plan.alpha = numbers.get("--alpha", 0.05);
        plan.ratio = numbers.get("--ratio", 1);
        plan.twoSided = numbers.twoSided();
        if (const auto& variance = text("--variance")) {
            const std::string folded = analysis::foldedHeaderName(*variance);
            if (folded == "hanley_mcneil" || folded == "hanley")
                plan.variance = analysis::AucVariance::HanleyMcNeil;
            else if (folded != "obuchowski" && folded != "obuchowski_mcclish" && numbers.problem.empty())
                numbers.problem =
                    "--variance: " + analysis::quotedForMessage(*variance) + " is not obuchowski or hanley-mcneil.";
        }
        outcome = planAuc(plan);
    } else if (what == "d-prime") {
        analysis::DPrimePlan plan;
        plan.dPrime = numbers.needed("--d-prime", "1.5");
        plan.halfWidth = numbers.needed("--half-width", "0.25");
        plan.signalShare = numbers.get("--base-rate", 0.5);
        plan.criterion = numbers.get("--criterion", 0);
        plan.confidence = numbers.get("--confidence", 0.95);
        outcome = planDPrime(plan);
    } else if (what == "design") {
        analysis::DesignPlan plan;
        const auto& name = text("--design");
        if (!name)
            return usageError(streams,
                std::string("plan design needs --design, one of ") + designList + ", such as --design triangle.");
        const auto design = analysis::designFromName(*name);
        if (!design)
            return usageError(streams,
                "--design: " + analysis::quotedForMessage(*name) + " is not a design; the designs are " + designList +
                    ".");
        plan.design = design->design;
        const auto alternatives =
            design->alternatives ? std::optional<double>(*design->alternatives) : numbers.get("--alternatives");
        if (plan.design == analysis::Design::MultipleAfc) {
            if (!alternatives && numbers.problem.empty())
                numbers.problem = "mafc needs --alternatives, the number of alternatives, such as --alternatives 4.";
            else if (alternatives &&
                !(*alternatives >= 2 && *alternatives <= 1000 && *alternatives == std::floor(*alternatives)) &&
                numbers.problem.empty())
                numbers.problem = "--alternatives: give a whole number from 2 to 1000.";
            plan.alternatives = static_cast<int>(alternatives.value_or(2));
        } else if (alternatives && numbers.problem.empty()) {
            numbers.problem = "--alternatives is for mafc.";
        }
        if (const auto& model = text("--model")) {
            const auto chosenModel = analysis::modelFromName(*model);
            if (plan.design != analysis::Design::SameDifferent)
                return usageError(streams, "--model is for same-different.");
            if (!chosenModel)
                return usageError(
                    streams, "--model: " + analysis::quotedForMessage(*model) + " is not independent or differencing.");
            plan.model = *chosenModel;
        }
        plan.dPrime = numbers.needed("--d-prime", "1");
        plan.power = numbers.get("--power");
        plan.n = numbers.get("--n");
        plan.alpha = numbers.get("--alpha", 0.05);
        outcome = planDesign(plan);
    } else {
        analysis::PairedPlan plan;
        plan.sensitivityA = numbers.needed("--sensitivity-a", "0.9");
        plan.sensitivityB = numbers.needed("--sensitivity-b", "0.8");
        plan.discordant = numbers.needed("--discordant", "0.2");
        plan.power = numbers.get("--power");
        plan.nWithCondition = numbers.get("--n");
        plan.alpha = numbers.get("--alpha", 0.05);
        plan.baseRate = numbers.get("--base-rate");
        plan.twoSided = numbers.twoSided();
        outcome = planPaired(plan);
    }
    if (!numbers.problem.empty())
        return usageError(
            streams, numbers.problem.rfind("needs", 0) == 0 ? "plan " + what + " " + numbers.problem : numbers.problem);
    if (const auto* problem = std::get_if<analysis::PlanProblem>(&outcome))
        return problem->aboutOption() ? usageError(streams, problem->message) : inputError(streams, problem->message);
    const auto& answer = std::get<analysis::PlanAnswer>(outcome);
    streams.out << (chosen->json ? analysis::planJson(answer) : analysis::planReport(answer, *digits));
    return exitSuccess;
}

} // namespace varnelle::cli
