#include "analysis/roc/rating_batch.h"

#include "analysis/files/csv_reader.h"
#include "analysis/numbers/entry_reading.h"
#include "analysis/roc/rating_analysis.h"
#include "analysis/roc/rating_exports.h"

#include <algorithm>
#include <cctype>

namespace varnelle::analysis {

namespace {

std::string columnName(bool signal, std::size_t category)
{
    return (signal ? "signal_" : "noise_") + std::to_string(category);
}

} // namespace

RatingBatch::RatingBatch(double confidence, const std::vector<ColumnChoice>& choices)
    : confidence_(confidence)
{
    for (const auto& choice : choices)
        if (const auto column = categoryColumn(foldedHeaderName(choice.first)))
            namedCategories_ = std::max(namedCategories_, std::min(column->category, largestCategories));
}

std::optional<RatingBatch::CategoryColumn> RatingBatch::categoryColumn(std::string_view foldedName)
{
    for (const bool signal : {true, false}) {
        const std::string_view stem = signal ? "signal" : "noise";
        if (foldedName.substr(0, stem.size()) != stem)
            continue;
        std::string_view number = foldedName.substr(stem.size());
        if (!number.empty() && number.front() == '_')
            number.remove_prefix(1);
        // Whole numbers from 1, without leading zeros, small enough to count.
        if (number.empty() || number.size() > 9 || number.front() == '0' ||
            !std::all_of(
                number.begin(), number.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return std::nullopt;
        return CategoryColumn{signal, std::stoul(std::string(number))};
    }
    return std::nullopt;
}

std::vector<InputColumn> RatingBatch::inputs() const
{
    const std::size_t count = signal_.empty() ? namedCategories_ : signal_.size();
    std::vector<InputColumn> columns;
    for (std::size_t k = 1; k <= count; ++k)
        columns.push_back({columnName(true, k), {}});
    for (std::size_t k = 1; k <= count; ++k)
        columns.push_back({columnName(false, k), {}});
    return columns;
}

std::optional<std::string> RatingBatch::bind(HeaderBinding& header)
{
    signal_.clear();
    noise_.clear();
    std::vector<std::optional<std::size_t>> signal;
    std::vector<std::optional<std::size_t>> noise;
    // Categories from 1 for as long as the header has them, and at least as
    // far as the choices name.
    for (std::size_t k = 1; k <= largestCategories + 1; ++k) {
        auto s = header.find({columnName(true, k), {}});
        if (auto* problem = std::get_if<std::string>(&s))
            return *problem;
        auto n = header.find({columnName(false, k), {}});
        if (auto* problem = std::get_if<std::string>(&n))
            return *problem;
        const auto signalColumn = std::get<std::optional<std::size_t>>(s);
        const auto noiseColumn = std::get<std::optional<std::size_t>>(n);
        if (!signalColumn && !noiseColumn && k > namedCategories_)
            break;
        if (k > largestCategories)
            return "The header names more than " + std::to_string(largestCategories) +
                " rating categories, the most a table may have.";
        signal.push_back(signalColumn);
        noise.push_back(noiseColumn);
    }
    while (!signal.empty() && !signal.back() && !noise.back()) {
        signal.pop_back();
        noise.pop_back();
    }

    const std::size_t categories = signal.size();
    if (categories == 0)
        return std::string("The header must name the columns signal_1 … signal_K and noise_1 … noise_K, the counts "
                           "of signal and noise trials in each rating category from the lowest rating up (K of 2 or "
                           "more); --column NAME=HEADER reads a column of another name.");
    for (std::size_t k = 0; k < categories; ++k) {
        if (!signal[k] && !noise[k])
            return "The header has no " + columnName(true, k + 1) + " or " + columnName(false, k + 1) +
                " but has category " + std::to_string(categories) + "; number the categories 1, 2, 3 … without a gap.";
        if (!signal[k] || !noise[k]) {
            const bool hasSignal = signal[k].has_value();
            return "The header has " + columnName(hasSignal, k + 1) + " but no " + columnName(!hasSignal, k + 1) +
                "; every category needs a signal and a noise count.";
        }
    }
    // A numbered column past the last category read: a gap in the numbering.
    for (std::size_t i = 0; i < header.header().size(); ++i) {
        if (header.reads(i))
            continue;
        if (const auto column = categoryColumn(foldedHeaderName(header.header()[i])))
            return "The header has the column " + quotedForMessage(header.header()[i]) + " but no " +
                columnName(column->signal, categories + 1) + "; number the categories 1, 2, 3 … without a gap.";
    }
    if (categories == 1)
        return std::string("The header names one rating category (signal_1 and noise_1); a rating table needs at "
                           "least two, signal_1 … signal_K and noise_1 … noise_K.");
    for (std::size_t k = 0; k < categories; ++k) {
        signal_.push_back(*signal[k]);
        noise_.push_back(*noise[k]);
    }
    return std::nullopt;
}

const std::vector<std::string>& RatingBatch::resultColumns() const
{
    return ratingResultColumns();
}

std::vector<std::string> RatingBatch::openingNotes() const
{
    const std::string last = std::to_string(categories());
    return {"Each row is a table of " + last + " rating categories, lowest first: signal_1 and noise_1 count the " +
        "trials given the lowest rating (the most \"no\"), signal_" + last + " and noise_" + last +
        " those given the highest (the most \"yes\")."};
}

std::vector<std::size_t> RatingBatch::numberColumns() const
{
    return countColumns();
}

std::vector<std::size_t> RatingBatch::countColumns() const
{
    std::vector<std::size_t> columns(signal_);
    columns.insert(columns.end(), noise_.begin(), noise_.end());
    return columns;
}

RowOutcome RatingBatch::analyseRow(
    const std::vector<std::string>& fields, const RowReading& reading, RowWriter& row) const
{
    RatingTable table;
    table.signal.reserve(categories());
    table.noise.reserve(categories());
    for (const bool signal : {true, false}) {
        const std::vector<std::size_t>& columns = signal ? signal_ : noise_;
        std::vector<double>& counts = signal ? table.signal : table.noise;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const std::string& cell = fields[columns[k]];
            if (isEmptyCell(cell))
                return {columnName(signal, k + 1) + " is empty; give every count, 0 for a category without trials."};
            const auto value = readEntryNumber(cell, EntryKind::Count, reading.style);
            if (const auto* problem = std::get_if<std::string>(&value))
                return {columnName(signal, k + 1) + ": " + *problem};
            counts.push_back(std::get<EntryNumber>(value).value);
        }
    }
    const auto outcome = analyseRatings(table, confidence_);
    if (const auto* problem = std::get_if<RocProblem>(&outcome))
        return {problem->message};
    const auto& analysis = std::get<RatingAnalysis>(outcome);
    if (reading.note.empty()) {
        writeRatingCells(row, analysis);
    } else {
        RatingAnalysis marked = analysis;
        marked.notes.insert(marked.notes.begin(), std::string(reading.note));
        writeRatingCells(row, marked);
    }
    if (analysis.empirical.auc < 0.5)
        return {{}, AreaBelowHalf};
    if (!analysis.equalVariance && !analysis.unequalVariance)
        return {{}, NoFit};
    if (!analysis.unequalVariance)
        return {{}, NoUnequalVarianceFit};
    return {};
}

std::vector<std::string> RatingBatch::closingNotes(const std::vector<std::uint64_t>& tallies) const
{
    const auto count = [&](Tally tally) { return tallies.size() > tally ? tallies[tally] : 0; };
    std::vector<std::string> notes;
    if (const auto n = count(AreaBelowHalf))
        notes.push_back(rowsHave(n) +
            " an area below 0.5: signal trials tend to get the lower ratings; if the categories run from the most "
            "\"yes\" to the most \"no\", number them the other way.");
    if (const auto n = count(NoFit))
        notes.push_back(rowsHave(n) + " no binormal fit; the notes column says why.");
    if (const auto n = count(NoUnequalVarianceFit))
        notes.push_back(rowsHave(n) + " no unequal-variance fit; the notes column says why.");
    return notes;
}

} // namespace varnelle::analysis
