#pragma once

#include "analysis/designs/design.h"
#include "analysis/designs/proportion.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varnelle::analysis {

struct DesignResult;

// One forced-choice or discrimination design, with everything the analysis,
// the command line, the workbench and the tests know of it. A new design is
// a value of Design, one entry here, its psychometric function and its
// reference values.
struct DesignEntry {
    Design design = Design::TwoAfc;
    std::string_view id; // "2afc": its name on the command line, in files and in settings
    std::span<const std::string_view> spellings; // other names accepted for it: "oddity", "duotrio"
    std::string_view title; // "2-AFC", "ABX": as a sentence names it; m-AFC writes its m in place of "m"
    std::string_view listName; // "triangle (oddity)": as a list of designs names it

    // What a case of it gives: correct and trials (or a proportion correct),
    // or, for a design with a model, the four counts of same and different pairs.
    bool takesAlternatives = false; // m-AFC: the number of alternatives
    std::optional<int> fixedAlternatives; // 2-AFC: 2, which may be given
    bool takesModel = false; // same–different: independent or differencing, and the four counts

    // The proportion correct of pure guessing at this number of alternatives.
    double (*chance)(int alternatives) = nullptr;
    // 1 − Pc(d′) and dPc/dd′ at d′ ≥ 0, for a design with one proportion
    // correct; none for a design with a model, which has two rates.
    double (*incorrect)(int alternatives, double dPrime) = nullptr;
    double (*slope)(int alternatives, double dPrime) = nullptr;
    // The d′ of a proportion correct in closed form, where the design has one.
    std::optional<double> (*closedInverse)(int alternatives, const Proportion& correct) = nullptr;
    // Pc has no closed form: it is tabulated once (see PsychometricTable),
    // whose slope's error bound scales with this norm of its direction.
    bool tabulated = false;
    double tableNorm = 1;

    std::string_view task; // what the observer does, in one line
    std::string_view function; // "Pc = Φ(d′/√2)"
    std::string_view source; // where the function comes from
};

// Every design, in the order the lists and the help show them.
std::span<const DesignEntry> designCatalogue();
const DesignEntry& designEntry(Design design);

// "2afc, mafc, triangle, duo-trio, tetrad, abx or same-different".
std::string designIdList();

// "2-AFC", "4-AFC" (or "m-AFC" without its alternatives), "triangle",
// "duo-trio", "tetrad", "ABX", "same–different", and with a model
// "same–different, differencing": how a sentence or a key names the design.
std::string designTitle(
    Design design, std::optional<int> alternatives, std::optional<SameDifferentModel> model = std::nullopt);

// The proportion correct of guessing in a design: 1/m for m-AFC (m from
// the alternatives, 2 if not yet known), 1/3 for the triangle and the
// tetrad, 1/2 for the others; the same for a planned design as for an
// analysed one.
double designChance(Design design, std::optional<int> alternatives);

// The rows of a design's table of results, each explained: d′ first, then
// the proportion correct and what d′ is found from, then chance.
enum class DesignResultRow { DPrime, ProportionCorrect, UsedProportionCorrect, HitRate, FalseAlarmRate, Chance };
std::span<const DesignResultRow> designResultRows(Design design);
std::string_view designResultRowName(DesignResultRow row); // "d′", "used proportion correct", ...
// The value of a row in a result, where it has one.
std::optional<double> designResultRowValue(DesignResultRow row, const DesignResult& result);
struct DesignResultRowText {
    std::string definition;
    std::string source;
};
DesignResultRowText designResultRowText(DesignResultRow row, Design design, std::optional<SameDifferentModel> model);

// How the standard error and the interval of a design's d′ are found.
std::string_view designStandardErrorMethod(Design design);
std::string_view designIntervalMethod();

} // namespace varnelle::analysis
