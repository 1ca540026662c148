#pragma once

#include "analysis/designs/design_analysis.h"
#include "analysis/numbers/number_reading.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace varnelle::analysis {

// One design case as text: from options, entry boxes or a row of a batch
// file whose columns are design, alternatives, model, correct, trials,
// proportion_correct, hits, misses, false_alarms, correct_rejections. A
// field that is absent or blank is not given.
struct DesignTexts {
    std::optional<std::string> design;
    std::optional<std::string> alternatives;
    std::optional<std::string> model;
    std::optional<std::string> correct;
    std::optional<std::string> trials;
    std::optional<std::string> proportionCorrect;
    std::optional<std::string> hits;
    std::optional<std::string> misses;
    std::optional<std::string> falseAlarms;
    std::optional<std::string> correctRejections;
};

// Reads the names and numbers (by the program's number rule, "." in every
// locale, or as the style says; the proportion correct also as a percent,
// and a number correct given as a percent as the proportion correct).
// Ranges and which fields belong to which design are checked by
// analyseDesign(). A design named with its alternatives ("4afc") and an
// alternatives field that says otherwise is a problem.
std::variant<DesignCase, DesignProblem> readDesignCase(const DesignTexts& texts, NumberStyle style = {});

// The same, each field read on its own, so that a window can mark every
// entry that cannot be read: the case as far as it could be read, and each
// problem in the order readDesignCase() would meet them.
struct DesignFields {
    DesignCase input;
    std::vector<DesignProblem> problems;
    bool percentCorrect = false; // the number correct was a percent: the proportion correct
};
DesignFields readDesignFields(const DesignTexts& texts, NumberStyle style = {});

struct DesignOptionTexts {
    std::string correction = "none";
    std::string confidence = "0.95";
};

std::variant<DesignOptions, DesignProblem> readDesignOptions(const DesignOptionTexts& texts);

} // namespace varnelle::analysis
