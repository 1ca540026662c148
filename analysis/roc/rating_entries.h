#pragma once

#include "analysis/numbers/entry_reading.h"
#include "analysis/roc/rating_table.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace varnelle::analysis {

// Where a count of a rating table stands: the row (signal or noise) and the
// category, from 0 for the lowest rating.
struct RatingCell {
    bool signal = true;
    int category = 0;

    friend bool operator==(const RatingCell&, const RatingCell&) = default;
    bool operator<(const RatingCell& other) const
    {
        return signal != other.signal ? signal < other.signal : category < other.category;
    }
};

// What the cells of a rating table give as a person types them: the table
// once every cell holds a count, and why each cell that cannot be used
// cannot ("noise counts, rating 3 of 5: 6.5 is not a whole number of 0 or more.").
struct RatingCells {
    std::optional<RatingTable> table;
    std::map<RatingCell, EntryProblem> problems;
};

// Reads the cells as typed, lowest rating first, each row as long as the other.
RatingCells readRatingCells(const std::vector<std::string>& signal, const std::vector<std::string>& noise);

// "signal counts, rating 2 of 5": how a message names a cell.
std::string ratingCellName(RatingCell at, int categories);

} // namespace varnelle::analysis
