#include "analysis/two_by_two/two_by_two_batch.h"

#include "analysis/files/csv_reader.h"
#include "analysis/two_by_two/analyse.h"
#include "analysis/two_by_two/result_exports.h"

#include <algorithm>
#include <array>

namespace varnelle::analysis {

TwoByTwoBatch::TwoByTwoBatch(const Options& options, std::optional<std::string> defaultBaseRate)
    : options_(options)
    , defaultBaseRate_(std::move(defaultBaseRate))
{
    // Read once, by its own marks, so that the file's decimal mark does not misread it.
    if (defaultBaseRate_) {
        const auto value = readNumberText(*defaultBaseRate_, styleForValues({*defaultBaseRate_}, std::nullopt));
        if (const double* number = std::get_if<double>(&value))
            defaultBaseRateValue_ = *number;
    }
}

std::vector<InputColumn> TwoByTwoBatch::inputs() const
{
    return {
        {"hits", {"tp", "true_positives", "hit", "true_positive"}},
        {"misses", {"fn", "false_negatives", "miss", "false_negative"}},
        {"false_alarms", {"fp", "false_positives", "false_alarm", "false_positive"}},
        {"correct_rejections", {"tn", "true_negatives", "correct_rejection", "true_negative"}},
        {"hit_rate", {}},
        {"false_alarm_rate", {}},
        {"signal_trials", {}},
        {"noise_trials", {}},
        {"base_rate", {"prevalence"}},
    };
}

std::optional<std::string> TwoByTwoBatch::bind(HeaderBinding& header)
{
    const std::vector<InputColumn> all = inputs();
    const std::array<std::optional<std::size_t>*, 9> columns{&hits_, &misses_, &falseAlarms_, &correctRejections_,
        &hitRate_, &falseAlarmRate_, &signalTrials_, &noiseTrials_, &baseRate_};
    for (std::size_t i = 0; i < all.size(); ++i) {
        auto found = header.find(all[i]);
        if (auto* problem = std::get_if<std::string>(&found))
            return *problem;
        *columns[i] = std::get<std::optional<std::size_t>>(found);
    }

    bool anyCount = hits_ || misses_ || falseAlarms_ || correctRejections_;
    bool anyRate = hitRate_ || falseAlarmRate_;
    passingRates_.clear();
    if (anyCount && anyRate) {
        // Counts with a rate worked out beside them: the counts are read and
        // the rates pass through, unless --column chose the rates and not the counts.
        const auto chosenAny = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                if (*columns[i] && header.chosen(all[i].name))
                    return true;
            return false;
        };
        const bool countsChosen = chosenAny(0, 4);
        const bool ratesChosen = chosenAny(4, 6);
        const auto named = [&](std::size_t from, std::size_t to) {
            std::string list;
            for (std::size_t i = from; i < to; ++i)
                if (*columns[i])
                    list += (list.empty() ? "" : ", ") + quotedForMessage(header.header()[**columns[i]]);
            return list;
        };
        if (countsChosen == ratesChosen && countsChosen)
            return "The header names both counts (" + named(0, 4) + ") and rates (" + named(4, 6) +
                "), and --column chose both; choose the counts or the rates.";
        const std::size_t from = ratesChosen ? 0 : 4;
        const std::size_t to = ratesChosen ? 4 : 6;
        for (std::size_t i = from; i < to; ++i)
            if (*columns[i]) {
                passingRates_.push_back(header.header()[**columns[i]]);
                header.release(**columns[i]);
                columns[i]->reset();
            }
        if (ratesChosen) {
            // The trials columns go with the rates.
            anyCount = false;
        } else {
            anyRate = false;
            for (std::size_t i = 6; i < 8; ++i)
                if (*columns[i]) {
                    passingRates_.push_back(header.header()[**columns[i]]);
                    header.release(**columns[i]);
                    columns[i]->reset();
                }
        }
    }
    if (anyCount) {
        std::string missing;
        for (std::size_t i = 0; i < 4; ++i)
            if (!*columns[i])
                missing += (missing.empty() ? "" : ", ") + all[i].name;
        if (!missing.empty())
            return "The header lacks the count columns " + missing + ".";
    } else if (anyRate) {
        if (!hitRate_)
            return std::string("The header lacks the column hit_rate.");
        if (!falseAlarmRate_)
            return std::string("The header lacks the column false_alarm_rate.");
    } else {
        return std::string("The header must name the columns hits, misses, false_alarms and correct_rejections (or "
                           "tp, fn, fp, tn), or hit_rate and false_alarm_rate; --column NAME=HEADER reads a column "
                           "of another name.");
    }
    openingNotes_ = settingNotes(
        options_, {baseRate_.has_value() || defaultBaseRate_.has_value(), anyCount || (signalTrials_ && noiseTrials_)});
    return std::nullopt;
}

const std::vector<std::string>& TwoByTwoBatch::resultColumns() const
{
    return resultColumnNames();
}

std::vector<std::string> TwoByTwoBatch::openingNotes() const
{
    std::vector<std::string> notes(openingNotes_.begin(), openingNotes_.end());
    if (!passingRates_.empty()) {
        std::string list;
        for (std::size_t i = 0; i < passingRates_.size(); ++i)
            list += (i == 0 ? "" : i + 1 == passingRates_.size() ? " and " : ", ") + quotedForMessage(passingRates_[i]);
        notes.push_back(std::string(passingRates_.size() == 1 ? "the column " : "the columns ") + list + " pass" +
            (passingRates_.size() == 1 ? "es" : "") + " through unread, as the " +
            (hits_ ? "counts beside them give the rates" : "rates chosen with --column are read instead") + ".");
    }
    return notes;
}

std::vector<std::size_t> TwoByTwoBatch::numberColumns() const
{
    std::vector<std::size_t> columns;
    for (const auto& column : {hits_, misses_, falseAlarms_, correctRejections_, hitRate_, falseAlarmRate_,
             signalTrials_, noiseTrials_, baseRate_})
        if (column)
            columns.push_back(*column);
    return columns;
}

std::vector<std::size_t> TwoByTwoBatch::countColumns() const
{
    if (!hits_)
        return {};
    return {*hits_, *misses_, *falseAlarms_, *correctRejections_};
}

CaseTexts TwoByTwoBatch::caseTexts(const std::vector<std::string>& fields) const
{
    CaseTexts texts;
    if (hits_) {
        texts.kind = CaseTexts::Kind::Counts;
        texts.hits = cellText(fields, hits_);
        texts.misses = cellText(fields, misses_);
        texts.falseAlarms = cellText(fields, falseAlarms_);
        texts.correctRejections = cellText(fields, correctRejections_);
    } else {
        texts.kind = CaseTexts::Kind::Rates;
        texts.hitRate = cellText(fields, hitRate_);
        texts.falseAlarmRate = cellText(fields, falseAlarmRate_);
        texts.signalTrials = cellText(fields, signalTrials_);
        texts.noiseTrials = cellText(fields, noiseTrials_);
    }
    texts.baseRate = cellText(fields, baseRate_);
    if (!texts.baseRate)
        texts.baseRate = defaultBaseRate_;
    return texts;
}

RowOutcome TwoByTwoBatch::analyseRow(
    const std::vector<std::string>& fields, const RowReading& reading, RowWriter& row) const
{
    CaseTexts texts = caseTexts(fields);
    const bool ownBaseRate = cellText(fields, baseRate_).has_value();
    if (!ownBaseRate && defaultBaseRateValue_)
        texts.baseRate.reset();
    auto input = readCase(texts, reading.style);
    if (const auto* problem = std::get_if<InputProblem>(&input))
        return {problem->message};
    auto& caseInput = std::get<CaseInput>(input);
    if (!ownBaseRate && defaultBaseRateValue_)
        caseInput.baseRate = defaultBaseRateValue_;
    auto outcome = analyse(caseInput, options_, SettingNotes::Left);
    if (const auto* problem = std::get_if<InputProblem>(&outcome))
        return {problem->message};
    auto& result = std::get<AnalysisResult>(outcome);
    // The setting notes said at the start are left out; one that holds for
    // this row alone (a row without a base rate in a file that has them) stays.
    const auto* rates = std::get_if<Rates>(&caseInput.observations);
    const bool trials = !rates || rates->signalTrials;
    std::size_t at = 0;
    for (const char* note : settingNotes(options_, {caseInput.baseRate.has_value(), trials}))
        if (std::find(openingNotes_.begin(), openingNotes_.end(), note) == openingNotes_.end())
            result.notes.insert(result.notes.begin() + static_cast<std::ptrdiff_t>(at++), note);
    if (!reading.note.empty())
        result.notes.insert(result.notes.begin(), std::string(reading.note));
    writeResultCells(row, result);
    if (result.dPrime || !result.rateAtZeroOrOne)
        return {};
    return {{}, rates && !rates->signalTrials ? RateAtZeroOrOneWithoutTrials : RateAtZeroOrOne};
}

std::vector<std::string> TwoByTwoBatch::closingNotes(const std::vector<std::uint64_t>& tallies) const
{
    const auto count = [&](Tally tally) { return tallies.size() > tally ? tallies[tally] : 0; };
    std::vector<std::string> notes;
    if (const auto n = count(RateAtZeroOrOne))
        notes.push_back(rowsHave(n) + " a hit or false alarm rate of 0 or 1, so d′ is absent" +
            (options_.correction == Correction::None ? "; --correction loglinear estimates it." : "."));
    if (const auto n = count(RateAtZeroOrOneWithoutTrials))
        notes.push_back(rowsHave(n) +
            " a hit or false alarm rate of 0 or 1 and no numbers of trials, so d′ is absent; "
            "signal_trials and noise_trials columns and --correction loglinear estimate it.");
    return notes;
}

} // namespace varnelle::analysis
