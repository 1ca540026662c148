#pragma once

#include "analysis/designs/design_analysis.h"
#include "analysis/numbers/entry_reading.h"

#include <map>
#include <optional>
#include <string>

namespace varnelle::analysis {

// The entries of one forced-choice or same–different case as a person types
// them, the design and model chosen from lists. The number correct may also
// be a percent ("40 %"): the proportion correct, for which the trials are
// optional.
struct DesignEntryTexts {
    Design design = Design::TwoAfc;
    SameDifferentModel model = SameDifferentModel::IndependentObservation;
    std::optional<std::string> alternatives; // m-AFC
    std::optional<std::string> correct;
    std::optional<std::string> trials;
    std::optional<std::string> hits; // same–different: "different" on a different pair
    std::optional<std::string> misses;
    std::optional<std::string> falseAlarms; // "different" on a same pair
    std::optional<std::string> correctRejections;
    std::string correction = "none";
    std::optional<std::string> confidence = "0.95";
};

// What the entries of a design case give. Each entry blanks only what
// depends on it: chance needs only the design (and the alternatives of
// m-AFC); trials that cannot be used beside a percent correct take away
// only the standard error and the interval; a confidence that cannot be
// used, only the interval; a correction that cannot be applied, only d′.
struct DesignEntryAnalysis {
    Design design = Design::TwoAfc;
    std::optional<int> alternatives; // m-AFC, once they can be used
    std::optional<SameDifferentModel> model; // a design with a model
    std::optional<double> chance;
    std::optional<DesignCase> input; // as read, for the exports
    std::optional<DesignResult> result;
    std::map<DesignField, EntryProblem> problems; // DesignField::Whole for the case as a whole
    std::map<DesignField, std::string> readAs; // "= 0.4" for "40 %" correct
    bool intervals = true; // false while the confidence cannot be used
    bool corrected = true; // false while the correction cannot be applied

    bool hasProblems() const { return !problems.empty(); }
};

DesignEntryAnalysis analyseDesignEntries(const DesignEntryTexts& texts);

} // namespace varnelle::analysis
