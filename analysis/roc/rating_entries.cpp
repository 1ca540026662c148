#include "analysis/roc/rating_entries.h"

namespace varnelle::analysis {

std::string ratingCellName(RatingCell at, int categories)
{
    return std::string(at.signal ? "signal counts" : "noise counts") + ", rating " + std::to_string(at.category + 1) +
        " of " + std::to_string(categories);
}

RatingCells readRatingCells(const std::vector<std::string>& signal, const std::vector<std::string>& noise)
{
    RatingCells cells;
    RatingTable table;
    const int categories = static_cast<int>(signal.size());
    for (const bool isSignal : {true, false}) {
        const std::vector<std::string>& texts = isSignal ? signal : noise;
        for (int category = 0; category < static_cast<int>(texts.size()); ++category) {
            const RatingCell at{isSignal, category};
            const Entry count = readCountEntry(texts[static_cast<std::size_t>(category)],
                ratingCellName(at, categories), 0, "0 for a rating never given.");
            if (count.problem)
                cells.problems[at] = *count.problem;
            (isSignal ? table.signal : table.noise).push_back(count.value.value_or(0));
        }
    }
    if (cells.problems.empty())
        cells.table = std::move(table);
    return cells;
}

} // namespace varnelle::analysis
