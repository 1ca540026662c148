#pragma once

#include "analysis/planning/sample_size.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace varnelle::analysis {

// A plan as a person gives it, to varnelle-cli or the workbench: what to
// plan, and each input's text by its option name ("--expected"). The
// catalogue says which inputs each plan takes; the reading turns the texts
// into the plan, or says what is wrong with which input.

// What an input is for, so that a form can lay it out.
enum class PlanInputRole {
    Number, // typed
    Choice, // one of its choices, the first by default
    Power, // the power wanted: given instead of the count
    Count, // the people or trials: given instead of the power
};

struct PlanInputEntry {
    std::string_view option; // "--half-width"
    std::string_view label; // "Half-width wanted"
    std::string_view typeName; // "W", as --help shows it
    std::string_view help; // one sentence
    PlanInputRole role = PlanInputRole::Number;
    std::string_view preset; // the value taken when none is given, if any
    std::vector<std::string_view> choices; // a Choice's values, as typed
    bool proportion = false; // from 0 to 1, and may be typed as a percent
};

struct PlanKindEntry {
    std::string_view id; // "sensitivity", as varnelle-cli plan names it
    std::string_view listName; // "sensitivity to ± W"
    std::string_view summary; // what it finds, one sentence
    std::vector<PlanInputEntry> inputs;
    // Whether it gives power against a count (the others, a half-width).
    bool hasPower() const;
};

const std::vector<PlanKindEntry>& planCatalogue();
const PlanKindEntry* planKind(std::string_view id);

// Each input's text by its option name; an input not given is absent.
using PlanTexts = std::map<std::string, std::optional<std::string>, std::less<>>;

using PlanRequest = std::variant<ProportionPlan, AucPlan, DPrimePlan, DesignPlan, PairedPlan>;

// Why texts make no plan: the texts, not the study, are at fault. input is
// the option the problem is about, if one is; missing says that an input the
// plan needs is empty (message: "needs --auc, such as --auc 0.8.").
struct PlanTextProblem {
    std::string message;
    std::string input;
    bool missing = false;
};

using PlanReading = std::variant<PlanRequest, PlanTextProblem>;

// Reads the texts of the plan named what; a number is read by the library's
// rules for typed numbers (percents, a decimal comma).
PlanReading readPlan(std::string_view what, const PlanTexts& texts);

PlanOutcome makePlan(const PlanRequest& request);

// The inputs and the answer as one outcome: a problem of the texts becomes a
// PlanProblem.
PlanOutcome planFromTexts(std::string_view what, const PlanTexts& texts);

// What a plan's picture draws: power against the count for the plans that
// test, the half-width against the count for those that estimate (with the
// exact interval's beside it for a proportion). The count runs from the
// least that gives an answer to twice the answer's, and the answer is
// marked on the curve.
struct PlanPoint {
    double count = 0;
    double value = 0;
};

struct PlanCurve {
    bool power = false; // else a half-width
    std::string countLabel; // "Cases with the condition"
    std::string valueLabel; // "Power"
    std::string curveName; // "Power (exact binomial)"
    std::vector<PlanPoint> points;
    std::string secondName; // the exact half-width, where there is one
    std::vector<PlanPoint> second;
    PlanPoint answer;
    std::optional<double> target; // the power or half-width wanted, as a line across
};

std::optional<PlanCurve> planCurve(const PlanRequest& request, const PlanAnswer& answer);

} // namespace varnelle::analysis
