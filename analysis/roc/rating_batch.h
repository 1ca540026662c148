#pragma once

#include "analysis/files/batch.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace varnelle::analysis {

// A batch of rating tables, one a row: the counts signal_1 … signal_K and
// noise_1 … noise_K, lowest rating (the most "no") first, for one K of 2 or
// more that the header fixes. Each row gets the results of
// ratingResultColumns().
class RatingBatch : public BatchKind {
public:
    // The most categories a file's tables may have.
    static constexpr std::size_t largestCategories = 1000;

    // The --column choices are given so that a category they name is an
    // input before the header is read.
    RatingBatch(double confidence, const std::vector<ColumnChoice>& choices);

    std::vector<InputColumn> inputs() const override;
    std::optional<std::string> bind(HeaderBinding& header) override;
    const std::vector<std::string>& resultColumns() const override;
    std::vector<std::string> openingNotes() const override;
    std::vector<std::size_t> numberColumns() const override;
    std::vector<std::size_t> countColumns() const override;
    RowOutcome analyseRow(
        const std::vector<std::string>& fields, const RowReading& reading, RowWriter& row) const override;
    std::vector<std::string> closingNotes(const std::vector<std::uint64_t>& tallies) const override;

    // K, once the header is bound.
    std::size_t categories() const { return signal_.size(); }

    // The category a column's folded name stands for: "signal_3" and
    // "signal3" are the signal count of category 3.
    struct CategoryColumn {
        bool signal = false;
        std::size_t category = 0;
    };
    static std::optional<CategoryColumn> categoryColumn(std::string_view foldedName);

private:
    enum Tally { AreaBelowHalf, NoFit, NoUnequalVarianceFit };

    double confidence_;
    std::size_t namedCategories_ = 2; // the most that the choices name, before the header is read
    std::vector<std::size_t> signal_; // the column of each category's count
    std::vector<std::size_t> noise_;
};

} // namespace varnelle::analysis
