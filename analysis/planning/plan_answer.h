#pragma once

#include "analysis/numbers/report_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace varnelle::analysis {

// One number or word of a plan's answer, with its JSON key and its label in
// the report. std::monostate is a value the inputs leave undefined (null).
struct PlanField {
    std::string key;
    std::string label;
    std::variant<std::monostate, double, long long, std::string> value;
    // Whether the report shows the field when it is absent; most absent
    // fields do not apply to the plan and are left out of it.
    bool shownAbsent = false;
};

// What a plan found: its inputs and results in order, the formula that gave
// them and its source, and notes that say how.
struct PlanAnswer {
    std::string what; // "sensitivity", "auc", "design" …
    std::vector<PlanField> fields;
    std::string formula;
    std::string source;
    std::vector<std::string> notes;
};

// Why the inputs give no answer: a full sentence. One that names an option
// first ("--alpha: 2 is not between 0 and 1.") is a value the option cannot
// take; any other is inputs that cannot give the answer.
struct PlanProblem {
    std::string message;

    bool aboutOption() const { return message.rfind("--", 0) == 0; }
    // The option it names first, "--alpha", or empty if it opens with none.
    std::string option() const;
};

using PlanOutcome = std::variant<PlanAnswer, PlanProblem>;

// A field's number by its key (a count as a double), or nothing where the
// field is absent, undefined or words.
std::optional<double> planNumber(const PlanAnswer& answer, std::string_view key);

// One JSON object: "plan", then every field by its key (numbers in shortest
// round-trip form, whole numbers as integers, undefined values null), then
// "formula", "source" and "notes".
std::string planJson(const PlanAnswer& answer);

// One CSV row under its header: plan, every field by its key (numbers in
// shortest round-trip form, undefined values empty), formula, source, and
// the notes joined by "; ".
std::string planCsv(const PlanAnswer& answer);

// A field's value as the report shows it: numbers rounded to the digits
// asked for, whole numbers grouped, words as they are, the absent mark.
std::string planFieldText(const PlanField& field, ReportDigits digits = {});

// The readable report: the fields as a table, numbers rounded to the digits
// asked for (whole numbers as they are), then the formula, the source and
// the notes. An absent field is shown only where it says to be.
std::string planReport(const PlanAnswer& answer, ReportDigits digits = {});

} // namespace varnelle::analysis
