#pragma once

#include "analysis/files/batch.h"
#include "analysis/two_by_two/case_input.h"
#include "analysis/two_by_two/case_reading.h"

#include <optional>
#include <string>

namespace varnelle::analysis {

// A batch of 2×2 cases: a row of counts (hits, misses, false_alarms,
// correct_rejections) or of rates (hit_rate, false_alarm_rate, with
// signal_trials and noise_trials when known), each with an optional base_rate,
// in any order and spelling that foldedHeaderName() makes the same, or by
// their aliases: hit, tp, true_positive(s); miss, fn, false_negative(s);
// false_alarm, fp, false_positive(s); correct_rejection, tn,
// true_negative(s); prevalence. Rates beside counts pass through unread.
class TwoByTwoBatch : public BatchKind {
public:
    // A row without a base rate of its own takes the default, if there is one.
    TwoByTwoBatch(const Options& options, std::optional<std::string> defaultBaseRate);

    std::vector<InputColumn> inputs() const override;
    std::optional<std::string> bind(HeaderBinding& header) override;
    const std::vector<std::string>& resultColumns() const override;
    std::vector<std::string> openingNotes() const override;
    std::vector<std::size_t> numberColumns() const override;
    std::vector<std::size_t> countColumns() const override;
    RowOutcome analyseRow(
        const std::vector<std::string>& fields, const RowReading& reading, RowWriter& row) const override;
    std::vector<std::string> closingNotes(const std::vector<std::uint64_t>& tallies) const override;

    // The texts of one row's case.
    CaseTexts caseTexts(const std::vector<std::string>& fields) const;

private:
    enum Tally { RateAtZeroOrOne, RateAtZeroOrOneWithoutTrials };

    Options options_;
    std::optional<std::string> defaultBaseRate_;
    std::optional<double> defaultBaseRateValue_;
    std::optional<std::size_t> hits_, misses_, falseAlarms_, correctRejections_;
    std::optional<std::size_t> hitRate_, falseAlarmRate_, signalTrials_, noiseTrials_, baseRate_;
    std::vector<const char*> openingNotes_;
    std::vector<std::string> passingRates_; // columns of the set not read, beside the set that is
};

} // namespace varnelle::analysis
