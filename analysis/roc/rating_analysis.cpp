#include "analysis/roc/rating_analysis.h"

#include "analysis/files/header_binding.h"
#include "analysis/numbers/normal_distribution.h"
#include "analysis/numbers/number_format.h"
#include "analysis/roc/delong_accumulator.h"
#include "analysis/roc/empirical_auc.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace varnelle::analysis {

namespace {

// Counts above this would no longer be whole numbers held exactly, nor their sums.
constexpr double largestCount = 1e15;

std::optional<RocProblem> checkRow(const std::vector<double>& counts, const char* row)
{
    for (std::size_t k = 0; k < counts.size(); ++k) {
        const double count = counts[k];
        const std::string which = std::string("The ") + row + " count of category " + std::to_string(k + 1);
        if (std::isnan(count))
            return RocProblem{which + " is not a number; counts must be whole numbers of 0 or more."};
        if (count > largestCount)
            return RocProblem{which + " is " + shortestText(count) + ", more than the largest count taken, 10^15."};
        if (!(count >= 0) || std::floor(count) != count)
            return RocProblem{which + " is " + shortestText(count) + "; counts must be whole numbers of 0 or more."};
    }
    return std::nullopt;
}

std::optional<RocProblem> checkTable(const RatingTable& table)
{
    if (table.signal.size() != table.noise.size())
        return RocProblem{"The signal row has " + std::to_string(table.signal.size()) +
            " categories and the noise row " + std::to_string(table.noise.size()) +
            "; give both rows the same categories."};
    if (table.signal.size() > largestCategories)
        return RocProblem{"A rating table takes up to " + groupedNumber(largestCategories) +
            " categories; this one has " + groupedNumber(table.signal.size()) +
            ". Ratings on a finer scale are scores: analyse each case's rating against its truth as scores."};
    if (table.signal.size() < 2)
        return RocProblem{
            "A rating table needs at least two categories; this one has " + std::to_string(table.signal.size()) + "."};
    if (auto problem = checkRow(table.signal, "signal"))
        return problem;
    if (auto problem = checkRow(table.noise, "noise"))
        return problem;
    double signal = 0;
    double noise = 0;
    for (std::size_t k = 0; k < table.signal.size(); ++k) {
        signal += table.signal[k];
        noise += table.noise[k];
    }
    if (signal == 0)
        return RocProblem{"There are no signal trials (every signal count is 0); an ROC analysis needs trials of "
                          "both kinds."};
    if (noise == 0)
        return RocProblem{"There are no noise trials (every noise count is 0); an ROC analysis needs trials of "
                          "both kinds."};
    return std::nullopt;
}

// "3", "3 and 5", "2, 3 and 5"
std::string listed(const std::vector<std::size_t>& numbers)
{
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += i + 1 == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

// The table without the categories that are empty in both rows: such a
// category changes neither the points nor the likelihood, and a criterion
// on either side of it could not be told apart from the other.
RatingTable merged(const RatingTable& table, std::vector<std::string>& notes)
{
    RatingTable kept;
    std::vector<std::size_t> empty;
    for (std::size_t k = 0; k < table.signal.size(); ++k) {
        if (table.signal[k] == 0 && table.noise[k] == 0) {
            empty.push_back(k + 1);
            continue;
        }
        kept.signal.push_back(table.signal[k]);
        kept.noise.push_back(table.noise[k]);
    }
    if (!empty.empty())
        notes.push_back((empty.size() == 1 ? "Category " : "Categories ") + listed(empty) +
            (empty.size() == 1 ? " has" : " have") + " no trials in either row, so " +
            (empty.size() == 1 ? "it is" : "they are") +
            " merged with the neighbouring categories; the analysis uses " + std::to_string(kept.signal.size()) +
            (kept.signal.size() == 1 ? " category." : " categories."));
    return kept;
}

void addFits(RatingAnalysis& analysis, const RatingTable& table, double z)
{
    std::vector<std::string>& notes = analysis.notes;
    const double auc = analysis.empirical.auc;
    if (analysis.categories < 2) {
        notes.emplace_back("All trials fall in one category, so there is no ROC curve to fit; the fits need ratings "
                           "spread over at least two categories (three for the unequal-variance fit).");
        return;
    }
    if (auc == 1) {
        notes.emplace_back("Every signal trial is rated above every noise trial, so the binormal model has no "
                           "finite fit (d′ would be infinite); with more trials some ratings would overlap and the "
                           "curve could be fitted.");
        return;
    }
    if (auc == 0) {
        notes.emplace_back("Every signal trial is rated below every noise trial, so the binormal model has no finite "
                           "fit; if the categories run from the most \"yes\" to the most \"no\", give them in the "
                           "opposite order.");
        return;
    }

    // Signal and noise ratings that meet in one category only, the one row
    // wholly above it and the other wholly below, put every ROC point on an
    // edge of the square, and the likelihood grows without bound as the two
    // distributions part: d′ runs to infinity, with any slope. Points on the
    // edges alone do not do this: ratings of one row inside the other's
    // range still have a finite fit.
    const auto first = [](const std::vector<double>& counts) {
        return static_cast<std::size_t>(
            std::find_if(counts.begin(), counts.end(), [](double c) { return c > 0; }) - counts.begin());
    };
    const auto last = [](const std::vector<double>& counts) {
        return counts.size() - 1 - static_cast<std::size_t>(std::find_if(counts.rbegin(), counts.rend(), [](double c) {
            return c > 0;
        }) - counts.rbegin());
    };
    const std::size_t signalLowest = first(table.signal);
    const std::size_t signalHighest = last(table.signal);
    const std::size_t noiseLowest = first(table.noise);
    const std::size_t noiseHighest = last(table.noise);
    if (noiseHighest <= signalLowest || signalHighest <= noiseLowest) {
        const bool upward = noiseHighest <= signalLowest;
        notes.push_back("The signal and noise ratings meet in category " +
            std::to_string((upward ? signalLowest : noiseLowest) + 1) + " only, every " +
            (upward ? "signal" : "noise") + " trial rated there or above and every " + (upward ? "noise" : "signal") +
            " trial there or below, so every ROC point lies on an edge of the square and the binormal model has no "
            "finite fit: its likelihood keeps rising as the distributions part. More trials, with ratings that "
            "overlap more, would help" +
            (upward ? "."
                    : R"(; if the categories run from the most "yes" to the most "no", give them in the opposite order.)"));
        return;
    }

    auto equal = fitEqualVariance(table.signal, table.noise, z);
    if (auto* fitted = std::get_if<EqualVarianceFit>(&equal)) {
        analysis.equalVariance = std::move(*fitted);
        if (analysis.equalVariance->fit.df == 0)
            notes.emplace_back("With two categories the equal-variance model fits the table exactly (0 degrees of "
                               "freedom), so its G² has no p value.");
    } else {
        notes.push_back(std::get<std::string>(equal));
    }

    if (analysis.categories < 3) {
        notes.emplace_back("With two categories there is one ROC point, too few for the unequal-variance fit, which "
                           "needs at least three categories.");
        return;
    }
    auto unequal = fitUnequalVariance(table.signal, table.noise, z);
    if (auto* fitted = std::get_if<UnequalVarianceFit>(&unequal)) {
        analysis.unequalVariance = std::move(*fitted);
        if (analysis.unequalVariance->fit.df == 0)
            notes.emplace_back("With three categories the unequal-variance model fits the table exactly (0 degrees "
                               "of freedom), so its G² has no p value.");
    } else {
        notes.push_back(std::get<std::string>(unequal));
    }
    if (analysis.equalVariance && analysis.unequalVariance)
        analysis.equalVsUnequal = equalVersusUnequal(*analysis.equalVariance, *analysis.unequalVariance);
}

} // namespace

std::variant<RatingAnalysis, RocProblem> analyseRatings(const RatingTable& table, double confidence)
{
    if (auto problem = checkConfidence(confidence))
        return *problem;
    if (auto problem = checkTable(table))
        return *problem;

    RatingAnalysis analysis;
    analysis.categoriesGiven = table.signal.size();
    const RatingTable used = merged(table, analysis.notes);
    analysis.categories = used.signal.size();

    double signalTotal = 0;
    double noiseTotal = 0;
    for (std::size_t k = 0; k < analysis.categories; ++k) {
        signalTotal += used.signal[k];
        noiseTotal += used.noise[k];
    }

    // From the most "yes" category down: each cut-off's point, and the
    // categories as groups of tied scores for the area.
    DeLongAccumulator accumulator(signalTotal, noiseTotal);
    double signalAbove = 0;
    double noiseAbove = 0;
    for (std::size_t k = analysis.categories; k-- > 0;) {
        accumulator.addGroup(used.signal[k], used.noise[k]);
        signalAbove += used.signal[k];
        noiseAbove += used.noise[k];
        if (k > 0)
            analysis.points.push_back({noiseAbove / noiseTotal, signalAbove / signalTotal});
    }
    const double z = twoSidedZ(confidence);
    analysis.empirical = aucEstimate(accumulator, signalTotal, noiseTotal, z, AucSubject::Ratings);
    // All the notes in one list: the area's among them.
    analysis.notes.insert(analysis.notes.end(), std::make_move_iterator(analysis.empirical.notes.begin()),
        std::make_move_iterator(analysis.empirical.notes.end()));
    analysis.empirical.notes.clear();
    addFits(analysis, used, z);
    return analysis;
}

} // namespace varnelle::analysis
