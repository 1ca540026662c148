#pragma once

#include "analysis/numbers/entry_reading.h"
#include "analysis/two_by_two/analysis_result.h"
#include "analysis/two_by_two/case_reading.h"

#include <map>
#include <optional>
#include <string>

namespace varnelle::analysis {

// What the entries of one case give, as a person types them. Each entry
// blanks only what depends on it: a bad or empty base rate leaves every
// measure that does not use it; a bad confidence leaves every estimate and
// takes away only the intervals and standard errors; a correction that
// needs the numbers of trials takes away only the measures it corrects. A
// count or rate that cannot be used takes everything.
struct EntryAnalysis {
    std::optional<AnalysisResult> result;
    std::map<Field, EntryProblem> problems; // Field::Whole for the case as a whole
    std::map<Field, std::string> readAs; // "= 0.32" for a base rate typed as "32 %"
    bool intervals = true; // false while the confidence cannot be used
    bool detection = true; // false while the correction cannot be applied

    bool hasProblems() const { return !problems.empty(); }
};

EntryAnalysis analyseEntries(const CaseTexts& texts, const OptionTexts& optionTexts);

// The entries of the options alone (the confidence level), for data
// without a 2×2 table.
EntryAnalysis analyseOptionEntries(const OptionTexts& optionTexts);

} // namespace varnelle::analysis
