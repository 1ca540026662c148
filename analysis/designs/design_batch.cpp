#include "analysis/designs/design_batch.h"

#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/design_exports.h"
#include "analysis/designs/design_reading.h"
#include "analysis/files/csv_reader.h"
#include "analysis/numbers/report_text.h"

#include <array>

namespace varnelle::analysis {

DesignBatch::DesignBatch(const DesignOptions& options)
    : options_(options)
{
}

std::vector<InputColumn> DesignBatch::inputs() const
{
    return {
        {"design", {"method", "protocol"}},
        {"alternatives", {"m"}},
        {"model", {}},
        {"correct", {"n_correct"}},
        {"trials", {"n", "n_trials"}},
        {"proportion_correct", {"pc"}},
        {"hits", {"hit"}},
        {"misses", {"miss"}},
        {"false_alarms", {"false_alarm"}},
        {"correct_rejections", {"correct_rejection"}},
    };
}

std::optional<std::string> DesignBatch::bind(HeaderBinding& header)
{
    const std::vector<InputColumn> all = inputs();
    const std::array<std::optional<std::size_t>*, 10> columns{&design_, &alternatives_, &model_, &correct_, &trials_,
        &proportionCorrect_, &hits_, &misses_, &falseAlarms_, &correctRejections_};
    for (std::size_t i = 0; i < all.size(); ++i) {
        auto found = header.find(all[i]);
        if (auto* problem = std::get_if<std::string>(&found))
            return *problem;
        *columns[i] = std::get<std::optional<std::size_t>>(found);
    }
    if (!design_)
        return std::string("The header must name a design column, with correct and trials (or proportion_correct) "
                           "for forced choice, or hits, misses, false_alarms, correct_rejections and model for "
                           "same-different; --column NAME=HEADER reads a column of another name.");
    if (!correct_ && !proportionCorrect_ && !hits_)
        return std::string("The header names no results: give correct and trials, proportion_correct, or hits, "
                           "misses, false_alarms and correct_rejections.");
    return std::nullopt;
}

const std::vector<std::string>& DesignBatch::resultColumns() const
{
    return designResultColumns();
}

std::vector<std::size_t> DesignBatch::numberColumns() const
{
    std::vector<std::size_t> columns;
    for (const auto& column :
        {alternatives_, correct_, trials_, proportionCorrect_, hits_, misses_, falseAlarms_, correctRejections_})
        if (column)
            columns.push_back(*column);
    return columns;
}

std::vector<std::size_t> DesignBatch::countColumns() const
{
    // Forced choice's counts, or same-different's: those the file has.
    std::vector<std::size_t> columns;
    for (const auto& column : {correct_, trials_, hits_, misses_, falseAlarms_, correctRejections_})
        if (column)
            columns.push_back(*column);
    return columns;
}

RowOutcome DesignBatch::analyseRow(
    const std::vector<std::string>& fields, const RowReading& reading, RowWriter& row) const
{
    DesignTexts texts;
    texts.design = cellText(fields, design_);
    texts.alternatives = cellText(fields, alternatives_);
    texts.model = cellText(fields, model_);
    texts.correct = cellText(fields, correct_);
    texts.trials = cellText(fields, trials_);
    texts.proportionCorrect = cellText(fields, proportionCorrect_);
    texts.hits = cellText(fields, hits_);
    texts.misses = cellText(fields, misses_);
    texts.falseAlarms = cellText(fields, falseAlarms_);
    texts.correctRejections = cellText(fields, correctRejections_);
    const auto input = readDesignCase(texts, reading.style);
    if (const auto* problem = std::get_if<DesignProblem>(&input))
        return {problem->message};
    const auto outcome = analyseDesign(std::get<DesignCase>(input), options_);
    if (const auto* problem = std::get_if<DesignProblem>(&outcome))
        return {problem->message};
    auto result = std::get<DesignResult>(outcome);
    if (!reading.note.empty())
        result.notes.insert(result.notes.begin(), std::string(reading.note));

    writeDesignCells(row, result);
    if (!result.dPrime)
        return {{}, NoDPrime};
    if (*result.dPrime == 0 && !result.dPrimeSe)
        return {{}, AtOrBelowChance};
    return {};
}

std::vector<std::string> DesignBatch::closingNotes(const std::vector<std::uint64_t>& tallies) const
{
    const auto count = [&](Tally tally) { return tallies.size() > tally ? tallies[tally] : 0; };
    std::vector<std::string> notes;
    if (const auto n = count(NoDPrime))
        notes.push_back(rowsHave(n) +
            " no d′ (a proportion correct of 1, or rates of 0 and 1); the notes column says why" +
            (options_.correction == Correction::None ? ", and --correction loglinear estimates it." : "."));
    if (const auto n = count(AtOrBelowChance))
        notes.push_back(rowsHave(n) +
            " a proportion correct at or below chance, so their d′ is taken as 0, without a "
            "standard error.");
    return notes;
}

} // namespace varnelle::analysis
