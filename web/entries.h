#pragma once

#include "analysis/two_by_two/analysis_result.h"
#include "analysis/two_by_two/case_reading.h"

#include <map>
#include <optional>
#include <string>

namespace varnelle::web {

// Why one entry cannot be used, in a sentence that begins with the entry's
// name and says what to type instead.
struct EntryProblem {
    std::string message;
    bool missing = false; // nothing typed where something is needed
};

// What the entries of one yes–no case give, read as the workbench reads
// them: each entry blanks only what depends on it (a bad base rate only the
// measures that use it, a bad confidence only the intervals and standard
// errors, a correction that needs the trials only the measures it corrects).
struct EntryReading {
    std::optional<analysis::AnalysisResult> result;
    std::map<analysis::Field, EntryProblem> problems; // Field::Whole for the case as a whole
    std::map<analysis::Field, std::string> readAs; // "= 0.32" for a base rate given as "32 %"
    bool intervals = true; // false while the confidence cannot be used
    bool detection = true; // false while the correction cannot be applied
};

EntryReading readEntries(const analysis::CaseTexts& texts, const analysis::OptionTexts& optionTexts);

} // namespace varnelle::web
