#pragma once

#include "analysis/files/batch.h"
#include "analysis/paired/paired_analysis.h"

#include <array>
#include <optional>
#include <string>

namespace varnelle::analysis {

// A batch of paired studies, one a row: with_both, with_a_only, with_b_only,
// with_neither and without_both, without_a_only, without_b_only,
// without_neither (the counts of positive results), and an optional
// base_rate (or prevalence) for the relative predictive values. Each row
// gets the results of pairedResultColumns().
class PairedBatch : public BatchKind {
public:
    // A row without a base rate of its own takes the default, if there is
    // one, else the sample's.
    PairedBatch(const PairedOptions& options, std::optional<std::string> defaultBaseRate);

    std::vector<InputColumn> inputs() const override;
    std::optional<std::string> bind(HeaderBinding& header) override;
    const std::vector<std::string>& resultColumns() const override;
    std::vector<std::string> openingNotes() const override;
    std::vector<std::size_t> numberColumns() const override;
    std::vector<std::size_t> countColumns() const override;
    RowOutcome analyseRow(
        const std::vector<std::string>& fields, const RowReading& reading, RowWriter& row) const override;
    std::vector<std::string> closingNotes(const std::vector<std::uint64_t>& tallies) const override;

private:
    enum Tally { NoDiscordantPairs };

    PairedOptions options_;
    std::optional<std::string> defaultBaseRate_;
    std::array<std::size_t, 8> counts_{};
    std::optional<std::size_t> baseRate_;
};

} // namespace varnelle::analysis
