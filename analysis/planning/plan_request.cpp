#include "analysis/planning/plan_request.h"

#include "analysis/designs/design.h"
#include "analysis/files/header_binding.h"
#include "analysis/numbers/number_reading.h"

#include <algorithm>
#include <cmath>

namespace varnelle::analysis {

namespace {

using Role = PlanInputRole;

PlanInputEntry power()
{
    return {"--power", "Power wanted", "P", "The power wanted, such as 0.8", Role::Power, "", {}, true};
}

PlanInputEntry alpha()
{
    return {"--alpha", "Alpha", "A", "The test's significance level (default 0.05)", Role::Number, "0.05", {}, true};
}

PlanInputEntry sides()
{
    return {"--alternative", "Test", "SIDES", "two-sided (the default) or one-sided", Role::Choice, "two-sided",
        {"two-sided", "one-sided"}};
}

PlanInputEntry confidence()
{
    return {"--confidence", "Confidence", "C", "Confidence level of the interval (default 0.95)", Role::Number, "0.95",
        {}, true};
}

std::vector<PlanInputEntry> proportionInputs(bool specificity)
{
    return {
        {"--expected", specificity ? "Expected specificity" : "Expected sensitivity", "P",
            specificity ? "The specificity expected, from 0 to 1" : "The sensitivity expected, from 0 to 1",
            Role::Number, "", {}, true},
        {"--half-width", "Half-width wanted", "W", "The half-width W of the interval wanted, such as 0.05",
            Role::Number, "", {}, true},
        {"--base-rate", "Base rate", "B",
            "The base rate (prevalence) where people are recruited, for all people needed", Role::Number, "", {}, true},
        confidence(),
    };
}

std::vector<PlanKindEntry> makeCatalogue()
{
    std::vector<PlanKindEntry> kinds;
    kinds.push_back({"sensitivity", "sensitivity to ± W",
        "The people needed to estimate a sensitivity to ±W (Buderer 1996)", proportionInputs(false)});
    kinds.push_back({"specificity", "specificity to ± W",
        "The people needed to estimate a specificity to ±W (Buderer 1996)", proportionInputs(true)});
    kinds.push_back({"auc", "area under the ROC curve",
        "Cases needed to show an area under the ROC curve above 0.5, or two areas apart",
        {
            {"--auc", "Area (of test A)", "A", "The area expected (of test A), between 0 and 1", Role::Number, "", {},
                true},
            {"--auc-b", "Area of test B", "A2", "A second area, of test B on the same cases", Role::Number, "", {},
                true},
            {"--correlation", "Correlation", "R", "The correlation of the two areas' estimates, with --auc-b",
                Role::Number, "", {}},
            power(),
            {"--n", "Cases with the condition", "N", "The cases with the condition, for the power they give",
                Role::Count, "", {}},
            alpha(),
            sides(),
            {"--ratio", "Without per with", "K", "Cases without the condition for each case with it (default 1)",
                Role::Number, "1", {}},
            {"--variance", "Variance", "NAME", "obuchowski (the default) or hanley-mcneil", Role::Choice, "obuchowski",
                {"obuchowski", "hanley-mcneil"}},
        }});
    kinds.push_back({"d-prime", "d′ of a yes–no task to ± W", "Trials a yes–no task needs to estimate d′ to ±W",
        {
            {"--d-prime", "d′ expected", "D", "The d′ expected", Role::Number, "", {}},
            {"--half-width", "Half-width wanted", "W", "The half-width W of d′'s interval wanted, such as 0.25",
                Role::Number, "", {}},
            {"--base-rate", "Share of signal trials", "B", "The share of signal trials (default 0.5)", Role::Number,
                "0.5", {}, true},
            {"--criterion", "Criterion c", "C", "The criterion c expected (default 0, an unbiased observer)",
                Role::Number, "0", {}},
            confidence(),
        }});
    kinds.push_back(
        {"design", "a design against chance", "Trials a forced-choice or discrimination design needs to beat chance",
            {
                {"--design", "Design", "NAME", "The design, as design names it", Role::Choice, "2afc",
                    {"2afc", "mafc", "triangle", "duo-trio", "tetrad", "abx", "same-different"}},
                {"--d-prime", "d′ expected", "D", "The d′ expected, 0 or more", Role::Number, "", {}},
                power(),
                {"--n", "Trials", "N", "The trials, for the power they give", Role::Count, "", {}},
                alpha(),
                {"--alternatives", "Alternatives", "M", "The alternatives of mafc, 2 or more", Role::Number, "", {}},
                {"--model", "Model", "NAME", "Same-different: independent (the default) or differencing", Role::Choice,
                    "independent", {"independent", "differencing"}},
            }});
    kinds.push_back({"paired", "two tests on the same people",
        "People needed for McNemar's test to tell two sensitivities apart (Connor 1987)",
        {
            {"--sensitivity-a", "Sensitivity of A", "P1", "Test A's sensitivity expected", Role::Number, "", {}, true},
            {"--sensitivity-b", "Sensitivity of B", "P2", "Test B's sensitivity expected", Role::Number, "", {}, true},
            {"--discordant", "Share discordant", "Q",
                "The share of people with the condition on whom the tests disagree", Role::Number, "", {}, true},
            power(),
            {"--n", "People with the condition", "N", "The people with the condition, for the power they give",
                Role::Count, "", {}},
            alpha(),
            sides(),
            {"--base-rate", "Base rate", "B", "The base rate where people are recruited, for all people needed",
                Role::Number, "", {}, true},
        }});
    return kinds;
}

const char* const designList = "2afc, mafc (with --alternatives), triangle, duo-trio, tetrad, abx, same-different "
                               "(with --model independent or differencing)";

// The texts' numbers, each read once; the first problem met is kept.
class Reader {
public:
    Reader(const PlanKindEntry* kind, const PlanTexts& texts)
        : kind_(kind)
        , texts_(texts)
    {
    }

    // A proportion may be typed as a percent: "90 %".
    bool isProportion(std::string_view name) const
    {
        if (kind_)
            for (const PlanInputEntry& input : kind_->inputs)
                if (input.option == name)
                    return input.proportion;
        return false;
    }

    std::optional<std::string> text(std::string_view name) const
    {
        const auto found = texts_.find(name);
        if (found == texts_.end())
            return std::nullopt;
        return found->second;
    }

    std::optional<double> number(std::string_view name)
    {
        const auto typed = text(name);
        if (!typed || problem_)
            return std::nullopt;
        const auto value = readNumberText(*typed, {DecimalMark::PointAsTyped, isProportion(name)});
        if (const auto* wrong = std::get_if<std::string>(&value)) {
            fail(std::string(name) + ": " + *wrong, name);
            return std::nullopt;
        }
        return std::get<double>(value);
    }

    double number(std::string_view name, double otherwise) { return number(name).value_or(otherwise); }

    // A number the plan cannot go without.
    double needed(std::string_view name, std::string_view example)
    {
        const auto value = number(name);
        if (!value && !problem_) {
            fail("needs " + std::string(name) + ", such as " + std::string(name) + " " + std::string(example) + ".",
                name, true);
        }
        return value.value_or(0);
    }

    // --alternative: whether the test is two-sided (the default).
    bool twoSided()
    {
        const auto typed = text("--alternative");
        if (!typed)
            return true;
        const std::string folded = foldedHeaderName(*typed);
        if (folded == "two_sided" || folded == "two")
            return true;
        if (folded == "one_sided" || folded == "one" || folded == "greater")
            return false;
        fail("--alternative: " + quotedForMessage(*typed) + " is not two-sided or one-sided.", "--alternative");
        return true;
    }

    // A needed input left empty is missing: a form asks for it rather than finding fault.
    void fail(std::string message, std::string_view input, bool missing = false)
    {
        if (!problem_)
            problem_ = PlanTextProblem{std::move(message), std::string(input), missing};
    }

    const std::optional<PlanTextProblem>& problem() const { return problem_; }

private:
    const PlanKindEntry* kind_;
    const PlanTexts& texts_;
    std::optional<PlanTextProblem> problem_;
};

PlanRequest readAuc(Reader& read)
{
    AucPlan plan;
    plan.auc = read.needed("--auc", "0.8");
    plan.aucB = read.number("--auc-b");
    const auto correlation = read.number("--correlation");
    if (plan.aucB && !correlation)
        read.fail("--auc-b needs --correlation, the correlation of the two areas' estimates on the same cases, such "
                  "as --correlation 0.5.",
            "--correlation", true);
    if (correlation && !plan.aucB)
        read.fail("--correlation is for two areas; give --auc-b too.", "--auc-b", true);
    plan.correlation = correlation.value_or(0);
    plan.power = read.number("--power");
    plan.nPositive = read.number("--n");
    plan.alpha = read.number("--alpha", 0.05);
    plan.ratio = read.number("--ratio", 1);
    plan.twoSided = read.twoSided();
    if (const auto variance = read.text("--variance")) {
        const std::string folded = foldedHeaderName(*variance);
        if (folded == "hanley_mcneil" || folded == "hanley")
            plan.variance = AucVariance::HanleyMcNeil;
        else if (folded != "obuchowski" && folded != "obuchowski_mcclish")
            read.fail(
                "--variance: " + quotedForMessage(*variance) + " is not obuchowski or hanley-mcneil.", "--variance");
    }
    return plan;
}

PlanRequest readDesign(Reader& read)
{
    DesignPlan plan;
    const auto name = read.text("--design");
    if (!name) {
        read.fail(std::string("needs --design, one of ") + designList + ", such as --design triangle.", "--design");
        return plan;
    }
    const auto design = designFromName(*name);
    if (!design) {
        read.fail("--design: " + quotedForMessage(*name) + " is not a design; the designs are " + designList + ".",
            "--design");
        return plan;
    }
    plan.design = design->design;
    const auto alternatives =
        design->alternatives ? std::optional<double>(*design->alternatives) : read.number("--alternatives");
    if (plan.design == Design::MultipleAfc) {
        if (!alternatives)
            read.fail("mafc needs --alternatives, the number of alternatives, such as --alternatives 4.",
                "--alternatives", true);
        else if (!(*alternatives >= 2 && *alternatives <= 1000 && *alternatives == std::floor(*alternatives)))
            read.fail("--alternatives: give a whole number from 2 to 1000.", "--alternatives");
        plan.alternatives = static_cast<int>(std::clamp(alternatives.value_or(2), 2.0, 1000.0));
    } else if (alternatives) {
        read.fail("--alternatives is for mafc.", "--alternatives");
    }
    if (const auto model = read.text("--model")) {
        const auto chosen = modelFromName(*model);
        if (plan.design != Design::SameDifferent)
            read.fail("--model is for same-different.", "--model");
        else if (!chosen)
            read.fail("--model: " + quotedForMessage(*model) + " is not independent or differencing.", "--model");
        else
            plan.model = *chosen;
    }
    plan.dPrime = read.needed("--d-prime", "1");
    plan.power = read.number("--power");
    plan.n = read.number("--n");
    plan.alpha = read.number("--alpha", 0.05);
    return plan;
}

// The counts a curve visits: every whole number up to a few hundred, evenly
// spread beyond, from the least to twice the answer's.
std::vector<double> curveCounts(double least, double answer)
{
    const double last = std::max(least + 10, std::ceil(2 * answer));
    const double step = std::max(1.0, std::ceil((last - least) / 300));
    std::vector<double> counts;
    for (double n = least; n < last; n += step)
        counts.push_back(n);
    counts.push_back(last);
    // The answer itself, where the picture marks it.
    if (const auto at = std::lower_bound(counts.begin(), counts.end(), answer); at == counts.end() || *at != answer)
        counts.insert(at, answer);
    return counts;
}

// Power against the count for a plan that tests: the same planner asked for
// the power of each count.
template <class Plan, class SetCount>
PlanCurve powerCurve(Plan plan, const PlanAnswer& answer, std::string_view countKey, double least, SetCount setCount)
{
    PlanCurve curve;
    curve.power = true;
    curve.valueLabel = "Power";
    curve.target = plan.power;
    plan.power.reset();
    const double answered = planNumber(answer, countKey).value_or(least);
    curve.answer = {answered, planNumber(answer, "power").value_or(0)};
    for (const double n : curveCounts(least, answered)) {
        setCount(plan, n);
        const auto outcome = makePlan(plan);
        if (const auto* found = std::get_if<PlanAnswer>(&outcome))
            if (const auto power = planNumber(*found, "power"))
                curve.points.push_back({n, *power});
    }
    return curve;
}

} // namespace

bool PlanKindEntry::hasPower() const
{
    return std::any_of(
        inputs.begin(), inputs.end(), [](const PlanInputEntry& input) { return input.role == PlanInputRole::Power; });
}

const std::vector<PlanKindEntry>& planCatalogue()
{
    static const std::vector<PlanKindEntry> catalogue = makeCatalogue();
    return catalogue;
}

const PlanKindEntry* planKind(std::string_view id)
{
    for (const PlanKindEntry& kind : planCatalogue())
        if (kind.id == id)
            return &kind;
    return nullptr;
}

PlanReading readPlan(std::string_view what, const PlanTexts& texts)
{
    Reader read(planKind(what), texts);
    PlanRequest request;
    if (what == "sensitivity" || what == "specificity") {
        ProportionPlan plan;
        plan.specificity = what == "specificity";
        plan.expected = read.needed("--expected", "0.9");
        plan.halfWidth = read.needed("--half-width", "0.05");
        plan.baseRate = read.number("--base-rate");
        plan.confidence = read.number("--confidence", 0.95);
        request = plan;
    } else if (what == "auc") {
        request = readAuc(read);
    } else if (what == "d-prime") {
        DPrimePlan plan;
        plan.dPrime = read.needed("--d-prime", "1.5");
        plan.halfWidth = read.needed("--half-width", "0.25");
        plan.signalShare = read.number("--base-rate", 0.5);
        plan.criterion = read.number("--criterion", 0);
        plan.confidence = read.number("--confidence", 0.95);
        request = plan;
    } else if (what == "design") {
        request = readDesign(read);
    } else if (what == "paired") {
        PairedPlan plan;
        plan.sensitivityA = read.needed("--sensitivity-a", "0.9");
        plan.sensitivityB = read.needed("--sensitivity-b", "0.8");
        plan.discordant = read.needed("--discordant", "0.2");
        plan.power = read.number("--power");
        plan.nWithCondition = read.number("--n");
        plan.alpha = read.number("--alpha", 0.05);
        plan.baseRate = read.number("--base-rate");
        plan.twoSided = read.twoSided();
        request = plan;
    } else {
        return PlanTextProblem{"There is no plan " + quotedForMessage(std::string(what)) +
                "; the plans are sensitivity, specificity, auc, d-prime, design and paired.",
            {}, false};
    }
    // The plans that test need the power wanted or the count; a form shows one box of the two.
    if (const PlanKindEntry* kind = planKind(what);
        kind && kind->hasPower() && !read.text("--power") && !read.text("--n"))
        read.fail("--power and --n are both missing: give --power for the number needed, or --n for the power it "
                  "gives.",
            "--power", true);
    if (read.problem())
        return *read.problem();
    return request;
}

PlanOutcome makePlan(const PlanRequest& request)
{
    return std::visit(
        [](const auto& plan) -> PlanOutcome {
            using T = std::decay_t<decltype(plan)>;
            if constexpr (std::is_same_v<T, ProportionPlan>)
                return planProportion(plan);
            else if constexpr (std::is_same_v<T, AucPlan>)
                return planAuc(plan);
            else if constexpr (std::is_same_v<T, DPrimePlan>)
                return planDPrime(plan);
            else if constexpr (std::is_same_v<T, DesignPlan>)
                return planDesign(plan);
            else
                return planPaired(plan);
        },
        request);
}

PlanOutcome planFromTexts(std::string_view what, const PlanTexts& texts)
{
    const PlanReading reading = readPlan(what, texts);
    if (const auto* problem = std::get_if<PlanTextProblem>(&reading))
        return PlanProblem{problem->message};
    return makePlan(std::get<PlanRequest>(reading));
}

std::optional<PlanCurve> planCurve(const PlanRequest& request, const PlanAnswer& answer)
{
    if (const auto* plan = std::get_if<AucPlan>(&request)) {
        PlanCurve curve = powerCurve(*plan, answer, "n_positive", plan->variance == AucVariance::HanleyMcNeil ? 2 : 1,
            [](AucPlan& each, double n) { each.nPositive = n; });
        curve.countLabel = "Cases with the condition";
        curve.curveName = "Power";
        return curve;
    }
    if (const auto* plan = std::get_if<DesignPlan>(&request)) {
        PlanCurve curve = powerCurve(*plan, answer, "n", 1, [](DesignPlan& each, double n) { each.n = n; });
        curve.countLabel = "Trials";
        curve.curveName = "Power (exact binomial)";
        return curve;
    }
    if (const auto* plan = std::get_if<PairedPlan>(&request)) {
        PlanCurve curve = powerCurve(
            *plan, answer, "n_with_condition", 1, [](PairedPlan& each, double n) { each.nWithCondition = n; });
        curve.countLabel = "People with the condition";
        curve.curveName = "Power";
        return curve;
    }
    PlanCurve curve;
    curve.valueLabel = "Half-width";
    if (const auto* plan = std::get_if<ProportionPlan>(&request)) {
        const auto group = planNumber(answer, plan->specificity ? "n_without_condition" : "n_with_condition");
        if (!group)
            return std::nullopt;
        curve.countLabel = plan->specificity ? "People without the condition" : "People with the condition";
        curve.curveName = "Half-width of the formula";
        curve.secondName = "Exact (Clopper–Pearson) half-width";
        curve.target = plan->halfWidth;
        curve.answer = {*group, proportionHalfWidths(*plan, *group).normal};
        for (const double n : curveCounts(1, *group)) {
            const ProportionHalfWidths widths = proportionHalfWidths(*plan, n);
            curve.points.push_back({n, widths.normal});
            if (widths.exact)
                curve.second.push_back({n, *widths.exact});
        }
        return curve;
    }
    const auto& plan = std::get<DPrimePlan>(request);
    const auto signal = planNumber(answer, "n_signal");
    const auto noise = planNumber(answer, "n_noise");
    if (!signal || !noise)
        return std::nullopt;
    curve.countLabel = "Trials in all";
    curve.curveName = "Half-width of d′'s interval";
    curve.target = plan.halfWidth;
    curve.answer = {*signal + *noise, dPrimeHalfWidth(plan, *signal, *noise)};
    // Each count shared between signal and noise trials as the plan shares them.
    for (const double n : curveCounts(2, *signal + *noise))
        curve.points.push_back({n, dPrimeHalfWidth(plan, plan.signalShare * n, (1 - plan.signalShare) * n)});
    return curve;
}

} // namespace varnelle::analysis
