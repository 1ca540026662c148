#pragma once

#include "analysis/designs/design_analysis.h"
#include "analysis/files/batch.h"

#include <optional>

namespace varnelle::analysis {

// A batch of design cases, one a row: a design column (2afc, mafc, triangle,
// duo-trio, tetrad, abx, same-different) with correct and trials (or
// proportion_correct, with trials when known) and alternatives for m-AFC; or,
// for same–different, hits, misses, false_alarms, correct_rejections and a
// model column. Designs may be mixed row by row.
class DesignBatch : public BatchKind {
public:
    explicit DesignBatch(const DesignOptions& options);

    std::vector<InputColumn> inputs() const override;
    std::optional<std::string> bind(HeaderBinding& header) override;
    const std::vector<std::string>& resultColumns() const override;
    std::vector<std::size_t> numberColumns() const override;
    std::vector<std::size_t> countColumns() const override;
    RowOutcome analyseRow(
        const std::vector<std::string>& fields, const RowReading& reading, RowWriter& row) const override;
    std::vector<std::string> closingNotes(const std::vector<std::uint64_t>& tallies) const override;

private:
    enum Tally { NoDPrime, AtOrBelowChance };

    DesignOptions options_;
    std::optional<std::size_t> design_, alternatives_, model_, correct_, trials_, proportionCorrect_;
    std::optional<std::size_t> hits_, misses_, falseAlarms_, correctRejections_;
};

} // namespace varnelle::analysis
