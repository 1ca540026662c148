#include "analysis/roc/cutoff_csv.h"

#include "analysis/files/table_writer.h"
#include "analysis/numbers/number_format.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string_view>

namespace varnelle::analysis {

namespace {

// The text of a few fields, written in place and appended to a block at
// once. Every field a row has fits: a number takes at most
// shortestTextRoom characters and its comma.
class FieldText {
public:
    static constexpr std::size_t room = 16 * (shortestTextRoom + 1);

    void count(std::uint64_t value) { end_ = std::to_chars(end_, text_.data() + room, value).ptr; }
    void number(double value) { end_ = writeShortest(end_, value); }
    // A comma and the value; an absent value, or an infinite one (LR+ with
    // no false positives), is an empty field.
    void value(const std::optional<double>& value)
    {
        *end_++ = ',';
        if (value && std::isfinite(*value))
            number(*value);
    }
    void interval(const std::optional<Interval>& interval)
    {
        value(interval ? std::optional(interval->low) : std::nullopt);
        value(interval ? std::optional(interval->high) : std::nullopt);
    }
    void text(std::string_view more)
    {
        std::memcpy(end_, more.data(), more.size());
        end_ += more.size();
    }
    void clear() { end_ = text_.data(); }
    std::string_view view() const { return {text_.data(), static_cast<std::size_t>(end_ - text_.data())}; }

private:
    std::array<char, room> text_;
    char* end_ = text_.data();
};

// A proportion and its interval as fields. Neighbouring thresholds mostly
// differ by one case, so one of the two proportions repeats the row
// before's; its text is kept and written again when the three numbers are
// the same to the bit, which is the text they would be written as.
class RememberedText {
public:
    void write(FieldText& out, double value, const std::optional<Interval>& interval)
    {
        const std::array<std::uint64_t, 3> bits{std::bit_cast<std::uint64_t>(value),
            interval ? std::bit_cast<std::uint64_t>(interval->low) : 0,
            interval ? std::bit_cast<std::uint64_t>(interval->high) : 0};
        if (!known_ || bits != bits_ || interval.has_value() != hasInterval_) {
            text_.clear();
            text_.value(value);
            text_.interval(interval);
            bits_ = bits;
            hasInterval_ = interval.has_value();
            known_ = true;
        }
        out.text(text_.view());
    }

private:
    std::array<std::uint64_t, 3> bits_{};
    bool hasInterval_ = false;
    bool known_ = false;
    FieldText text_;
};

} // namespace

std::string cutoffCsvHeader(bool predictiveValues)
{
    std::string header = "threshold,true_positives,false_negatives,false_positives,true_negatives,"
                         "sensitivity,sensitivity_ci_low,sensitivity_ci_high,"
                         "specificity,specificity_ci_low,specificity_ci_high,lr_positive,lr_negative,youden_j";
    if (predictiveValues)
        header += ",ppv,npv";
    return header;
}

void appendCutoffCsvRow(std::string& out, const CutoffTableRow& row, bool predictiveValues)
{
    thread_local FieldText text;
    thread_local RememberedText sensitivity;
    thread_local RememberedText specificity;
    const Cutoff& cutoff = row.cutoff;
    text.clear();
    text.number(cutoff.threshold);
    for (const std::uint64_t count :
        {cutoff.truePositives, cutoff.falseNegatives, cutoff.falsePositives, cutoff.trueNegatives}) {
        text.text(",");
        text.count(count);
    }
    sensitivity.write(text, row.sensitivity, row.sensitivityCi);
    specificity.write(text, row.specificity, row.specificityCi);
    text.value(row.lrPositive);
    text.value(row.lrNegative);
    text.value(row.youdenJ);
    if (predictiveValues) {
        text.value(row.ppv);
        text.value(row.npv);
    }
    text.text("\r\n");
    out += text.view();
}

void appendCutoffCsvRow(std::string& out, const CutoffRow& row, bool predictiveValues)
{
    appendCutoffCsvRow(out, cutoffTableRow(row), predictiveValues);
}

std::variant<std::uint64_t, RocProblem> writeCutoffCsv(
    const RankedScores& scores, const CutoffSettings& settings, unsigned threads, std::ostream& out)
{
    const LabelledScores table{{}, &scores};
    return writeCutoffCsv(std::span(&table, 1), settings, threads, out);
}

std::variant<std::uint64_t, RocProblem> writeCutoffCsv(
    std::span<const LabelledScores> tables, const CutoffSettings& settings, unsigned threads, std::ostream& out)
{
    const bool predictiveValues = settings.baseRate.has_value();
    const bool labelled = tables.size() > 1;
    bool headerWritten = false;
    std::uint64_t rows = 0;
    for (const LabelledScores& table : tables) {
        std::string label;
        if (labelled) {
            appendDelimitedField(label, table.label, ',');
            label += ',';
        }
        label += directionName(table.scores->direction());
        label += ',';
        const auto written = renderCutoffTable(
            *table.scores, settings, threads,
            [&label, predictiveValues](const CutoffTableRow& row, std::string& text) {
                text += label;
                appendCutoffCsvRow(text, row, predictiveValues);
            },
            [&](std::string_view text) {
                if (!headerWritten) {
                    out << (labelled ? "score," : "") << "direction," << cutoffCsvHeader(predictiveValues) << "\r\n";
                    headerWritten = true;
                }
                out.write(text.data(), static_cast<std::streamsize>(text.size()));
            });
        if (const auto* problem = std::get_if<RocProblem>(&written))
            return *problem;
        rows += std::get<std::uint64_t>(written);
    }
    return rows;
}

} // namespace varnelle::analysis
