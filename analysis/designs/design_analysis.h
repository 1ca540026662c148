#pragma once

#include "analysis/designs/design.h"
#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/proportion.h"
#include "analysis/two_by_two/analysis_result.h"
#include "analysis/two_by_two/case_input.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace varnelle::analysis {

// One case of a design as the user gives it. Forced-choice designs take
// correct and trials, or a proportion correct (with the trials when known);
// same–different takes the four counts, "different" trials as signal.
// Numbers are doubles so that a value that is not whole can be reported.
struct DesignCase {
    Design design = Design::TwoAfc;
    std::optional<double> alternatives; // m-AFC only
    std::optional<SameDifferentModel> model; // same–different only
    std::optional<double> correct;
    std::optional<double> trials;
    std::optional<double> proportionCorrect;
    std::optional<double> hits; // "different" on a different pair
    std::optional<double> misses; // "same" on a different pair
    std::optional<double> falseAlarms; // "different" on a same pair
    std::optional<double> correctRejections; // "same" on a same pair
};

struct DesignOptions {
    Correction correction = Correction::None; // as for yes–no: loglinear or half
    double confidence = 0.95; // of the Wald interval of d′
};

// Everything found for one case. A measure the input leaves infinite or
// undefined is absent, and a note says why and what to do.
struct DesignResult {
    Design design = Design::TwoAfc;
    std::optional<int> alternatives; // m-AFC
    std::optional<SameDifferentModel> model; // same–different
    DesignOptions options;

    double proportionCorrect = 0; // as observed; same–different: (hits + correct rejections) / all trials
    double chance = 0; // the proportion correct of guessing
    std::optional<double> trials; // all trials, when known
    Proportion usedProportion; // forced choice: the proportion correct d′ comes from, after the correction
    std::optional<Proportion> hitRate; // same–different, after the correction
    std::optional<Proportion> falseAlarmRate; // same–different, after the correction

    std::optional<double> dPrime;
    std::optional<double> dPrimeSe; // delta method
    std::optional<Interval> dPrimeCi; // Wald: d′ ± z SE

    std::vector<std::string> notes;
};

using DesignOutcome = std::variant<DesignResult, DesignProblem>;

// The parts of a result a caller wants, so that what it leaves out leaves no
// note behind: without d′, the proportions and chance alone (while a
// correction cannot be applied); without the interval, d′ and its standard
// error (while a confidence level cannot be used).
struct DesignParts {
    bool dPrime = true;
    bool interval = true;
};

// d′ of one case with its standard error and interval, or the problem with
// the input: a count that is negative, not whole or above 10^15; no trials;
// more correct than trials; alternatives missing, not whole or below 2; a
// same–different case without a model; counts that belong to another
// design; a confidence outside (0, 1); a correction without trials.
// Safe to call from many threads at once.
DesignOutcome analyseDesign(const DesignCase& input, const DesignOptions& options, DesignParts wanted = {});

// The proportion correct a design gives at this d′ ≥ 0, for planning: Pc(d′)
// and 1 − Pc(d′); for same–different the best an observer can do with as
// many same as different trials. alternatives is for m-AFC, model for
// same–different.
std::variant<Proportion, DesignProblem> plannedProportionCorrect(
    Design design, std::optional<double> alternatives, std::optional<SameDifferentModel> model, double dPrime);

} // namespace varnelle::analysis
