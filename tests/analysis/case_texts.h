// The texts of one 2×2 case as a test writes them, for the suites of the
// analysis and of the command line.
#pragma once

#include "analysis/two_by_two/case_reading.h"

#include <optional>
#include <string>

namespace case_texts {

inline varnelle::analysis::CaseTexts counts(const char* hits, const char* misses, const char* falseAlarms,
    const char* correctRejections, std::optional<std::string> baseRate = std::nullopt)
{
    varnelle::analysis::CaseTexts texts;
    texts.hits = hits;
    texts.misses = misses;
    texts.falseAlarms = falseAlarms;
    texts.correctRejections = correctRejections;
    texts.baseRate = std::move(baseRate);
    return texts;
}

inline varnelle::analysis::CaseTexts rates(const char* hitRate, const char* falseAlarmRate,
    std::optional<std::string> signalTrials = std::nullopt, std::optional<std::string> noiseTrials = std::nullopt)
{
    varnelle::analysis::CaseTexts texts;
    texts.hitRate = hitRate;
    texts.falseAlarmRate = falseAlarmRate;
    texts.signalTrials = std::move(signalTrials);
    texts.noiseTrials = std::move(noiseTrials);
    return texts;
}

} // namespace case_texts
