#include "analysis/paired/paired_batch.h"

#include "analysis/files/csv_reader.h"
#include "analysis/paired/paired_exports.h"

namespace varnelle::analysis {

namespace {

constexpr const char* countNames[] = {"with_both", "with_a_only", "with_b_only", "with_neither", "without_both",
    "without_a_only", "without_b_only", "without_neither"};

} // namespace

PairedBatch::PairedBatch(const PairedOptions& options, std::optional<std::string> defaultBaseRate)
    : options_(options)
    , defaultBaseRate_(std::move(defaultBaseRate))
{
}

std::vector<InputColumn> PairedBatch::inputs() const
{
    std::vector<InputColumn> columns;
    for (const char* name : countNames)
        columns.push_back({name, {}});
    columns.push_back({"base_rate", {"prevalence"}});
    return columns;
}

std::optional<std::string> PairedBatch::bind(HeaderBinding& header)
{
    const std::vector<InputColumn> all = inputs();
    std::string missing;
    for (std::size_t i = 0; i < all.size(); ++i) {
        auto found = header.find(all[i]);
        if (auto* problem = std::get_if<std::string>(&found))
            return *problem;
        const auto column = std::get<std::optional<std::size_t>>(found);
        if (i == counts_.size())
            baseRate_ = column;
        else if (column)
            counts_[i] = *column;
        else
            missing += (missing.empty() ? "" : ", ") + all[i].name;
    }
    if (!missing.empty())
        return "The header lacks the count columns " + missing +
            "; a paired study needs with_both, with_a_only, with_b_only, with_neither, without_both, "
            "without_a_only, without_b_only and without_neither (--column NAME=HEADER reads a column of another "
            "name).";
    return std::nullopt;
}

const std::vector<std::string>& PairedBatch::resultColumns() const
{
    return pairedResultColumns();
}

std::vector<std::string> PairedBatch::openingNotes() const
{
    if (baseRate_ || defaultBaseRate_)
        return {};
    return {"The relative PPV and NPV are at each row's own base rate, with / (with + without); a base_rate "
            "column or --base-rate gives another."};
}

std::vector<std::size_t> PairedBatch::numberColumns() const
{
    std::vector<std::size_t> columns = countColumns();
    if (baseRate_)
        columns.push_back(*baseRate_);
    return columns;
}

std::vector<std::size_t> PairedBatch::countColumns() const
{
    return {counts_.begin(), counts_.end()};
}

RowOutcome PairedBatch::analyseRow(
    const std::vector<std::string>& fields, const RowReading& reading, RowWriter& row) const
{
    const NumberStyle style = reading.style;
    std::array<double, 8> counts{};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const std::string& cell = fields[counts_[i]];
        if (isEmptyCell(cell))
            return {std::string(countNames[i]) + " is empty; give every count, 0 where there is none."};
        const auto value = readNumberText(cell, style);
        if (const auto* problem = std::get_if<std::string>(&value))
            return {std::string(countNames[i]) + ": " + *problem};
        counts[i] = std::get<double>(value);
    }
    PairedOptions options = options_;
    auto baseRateText = cellText(fields, baseRate_);
    if (!baseRateText)
        baseRateText = defaultBaseRate_;
    if (baseRateText) {
        const auto value = readNumberText(*baseRateText, style);
        if (const auto* problem = std::get_if<std::string>(&value))
            return {"base_rate: " + *problem};
        options.baseRate = std::get<double>(value);
    }
    const PairedStudy study{{counts[0], counts[1], counts[2], counts[3]}, {counts[4], counts[5], counts[6], counts[7]}};
    const auto outcome = analysePaired(study, options);
    if (const auto* problem = std::get_if<PairedProblem>(&outcome))
        return {problem->message};
    auto analysis = std::get<PairedAnalysis>(outcome);
    if (!reading.note.empty())
        analysis.notes.insert(analysis.notes.begin(), std::string(reading.note));
    writePairedCells(row, analysis);
    if (study.with.firstOnly + study.with.secondOnly + study.without.firstOnly + study.without.secondOnly == 0)
        return {{}, NoDiscordantPairs};
    return {};
}

std::vector<std::string> PairedBatch::closingNotes(const std::vector<std::uint64_t>& tallies) const
{
    std::vector<std::string> notes;
    if (tallies.size() > NoDiscordantPairs && tallies[NoDiscordantPairs] > 0)
        notes.push_back(rowsHave(tallies[NoDiscordantPairs]) +
            " tests that agree on everyone, so McNemar's tests have nothing to weigh there (χ² 0, every p 1).");
    return notes;
}

} // namespace varnelle::analysis
