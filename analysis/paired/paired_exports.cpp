/*
 * Turns a finished PairedAnalysis into text in three forms: a JSON object, a one-row CSV table and
 * the readable report. pairedExport picks among them by format. The JSON keys, the batch column
 * names and the CSV cells all come from one walk, visitPairedFields, so a result added there
 * reaches all three in the same order. Each visitor branches at compile time on the field's type:
 * optional interval, optional McNemar test, the notes, or anything else written as a number.
 * pairedMeasureRows and pairedTestRows name the report's rows once, and the column names are built
 * once and cached.
 */
#include "analysis/paired/paired_exports.h"

#include "analysis/files/batch.h"
#include "analysis/files/json_writer.h"
#include "analysis/files/table_writer.h"
#include "analysis/numbers/number_format.h"

#include <type_traits>

namespace varnelle::analysis {

namespace {

// Strips const and reference so that the visitors' `const auto&` parameter can be compared with
// is_same_v against the fields' plain types. Without it no branch would match, and every field
// would fall through to the number branch.
template <class T>
using Plain = std::remove_cv_t<std::remove_reference_t<T>>;

// Every result in the order and with the names of every export: a number,
// an interval, a McNemar test, or the notes.
template <typename Visit>
void visitPairedFields(const PairedAnalysis& a, Visit&& visit)
{
    // The order of these calls is the export order. Each string is both the JSON key and the stem
    // of the CSV column names, so renaming one changes both formats.
    visit("sensitivity_a", a.sensitivityA);
    visit("sensitivity_a_ci", a.sensitivityACi);
    visit("sensitivity_b", a.sensitivityB);
    visit("sensitivity_b_ci", a.sensitivityBCi);
    visit("specificity_a", a.specificityA);
    visit("specificity_a_ci", a.specificityACi);
    visit("specificity_b", a.specificityB);
    visit("specificity_b_ci", a.specificityBCi);
    visit("sensitivity_difference", a.sensitivityDifference);
    visit("sensitivity_difference_ci", a.sensitivityDifferenceCi);
    visit("specificity_difference", a.specificityDifference);
    visit("specificity_difference_ci", a.specificityDifferenceCi);
    visit("mcnemar_sensitivity", a.mcnemarSensitivity);
    visit("mcnemar_specificity", a.mcnemarSpecificity);
    visit("relative_sensitivity", a.relativeSensitivity);
    visit("relative_sensitivity_ci", a.relativeSensitivityCi);
    visit("relative_specificity", a.relativeSpecificity);
    visit("relative_specificity_ci", a.relativeSpecificityCi);
    visit("relative_ppv", a.relativePpv);
    visit("relative_ppv_ci", a.relativePpvCi);
    visit("relative_npv", a.relativeNpv);
    visit("relative_npv_ci", a.relativeNpvCi);
    visit("kappa", a.kappa);
    visit("notes", a.notes);
}

// The four parts of a McNemar test, in the order both the JSON object and the CSV cells write
// them. writePairedCells sizes its run of empty cells from this array, so it must stay aligned
// with the four values listed there.
constexpr const char* testKeys[] = {"chi_square", "p", "exact_p", "mid_p"};

std::vector<std::string> makePairedColumnNames()
{
    // used_base_rate leads because writePairedCells writes baseRateUsed before its walk; the two
    // must stay in step.
    std::vector<std::string> names{"used_base_rate"};
    // A default PairedAnalysis is walked only for its field types and no value is read.
    // sensitivity_a_ci becomes sensitivity_a_ci_low and sensitivity_a_ci_high, and
    // mcnemar_sensitivity becomes four columns ending _chi_square, _p, _exact_p and _mid_p.
    visitPairedFields(PairedAnalysis{}, [&](const std::string& name, const auto& value) {
        using T = Plain<decltype(value)>;
        if constexpr (std::is_same_v<T, std::optional<Interval>>) {
            names.push_back(name + "_low");
            names.push_back(name + "_high");
        } else if constexpr (std::is_same_v<T, std::optional<PairedTest>>) {
            for (const char* key : testKeys)
                names.push_back(name + "_" + key);
        } else {
            names.push_back(name);
        }
    });
    return names;
}

// Writes one group's counts as an object; a_only and b_only hold firstOnly and secondOnly.
void writeOutcomes(JsonWriter& json, const PairedOutcomes& o)
{
    json.beginObject();
    json.key("both");
    json.number(o.both);
    json.key("a_only");
    json.number(o.firstOnly);
    json.key("b_only");
    json.number(o.secondOnly);
    json.key("neither");
    json.number(o.neither);
    json.endObject();
}

std::string outcomesText(const PairedOutcomes& o)
{
    // The four counts in the order both, A only, B only, neither, followed by the group's total in
    // parentheses, worded by counted.
    return shortestText(o.both) + " both, " + shortestText(o.firstOnly) + " A only, " + shortestText(o.secondOnly) +
        " B only, " + shortestText(o.neither) + " neither (" + counted(o.total(), "person", "people") + ")";
}

} // namespace

std::string pairedJson(const PairedAnalysis& analysis)
{
    std::string out;
    // The writer appends into out, which gets a trailing newline after the closing brace and is
    // then returned.
    JsonWriter json(out);
    json.beginObject();
    json.key("input");
    json.beginObject();
    json.key("with");
    writeOutcomes(json, analysis.study.with);
    json.key("without");
    writeOutcomes(json, analysis.study.without);
    json.endObject();
    json.key("confidence");
    json.number(analysis.options.confidence);
    json.key("interval");
    // Every method other than Exact is labelled wilson.
    json.string(analysis.options.interval == IntervalMethod::Exact ? "exact" : "wilson");
    json.key("base_rate");
    json.number(analysis.baseRateUsed);
    visitPairedFields(analysis, [&](const std::string& key, const auto& value) {
        using T = Plain<decltype(value)>;
        json.key(key);
        if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            json.strings(value);
        } else if constexpr (std::is_same_v<T, std::optional<Interval>>) {
            json.interval(value);
        } else if constexpr (std::is_same_v<T, std::optional<PairedTest>>) {
            // An absent test is a single null rather than an object of nulls.
            if (!value) {
                json.null();
                return;
            }
            // The four values are held as optionals so each goes through the same json.number
            // call, in testKeys order.
            const std::optional<double> numbers[] = {value->chiSquare, value->p, value->exactP, value->midP};
            json.beginObject();
            for (std::size_t i = 0; i < 4; ++i) {
                json.key(testKeys[i]);
                json.number(numbers[i]);
            }
            json.endObject();
        } else {
            json.number(value);
        }
    });
    json.endObject();
    out += '\n';
    return out;
}

const std::vector<std::string>& pairedResultColumns()
{
    // A function-local static: it is built on the first call, and every later call returns the
    // same vector.
    static const std::vector<std::string> names = makePairedColumnNames();
    return names;
}

void writePairedCells(RowWriter& row, const PairedAnalysis& analysis)
{
    // The first cell, under used_base_rate.
    row.number(analysis.baseRateUsed);
    visitPairedFields(analysis, [&](const std::string&, const auto& value) {
        using T = Plain<decltype(value)>;
        if constexpr (std::is_same_v<T, std::optional<Interval>>) {
            // An absent interval still writes two cells, so the row keeps the header's width.
            row.number(value ? std::optional(value->low) : std::nullopt);
            row.number(value ? std::optional(value->high) : std::nullopt);
        } else if constexpr (std::is_same_v<T, std::optional<PairedTest>>) {
            if (!value) {
                // An absent test fills its four columns with empty cells for the same reason.
                for (std::size_t i = 0; i < std::size(testKeys); ++i)
                    row.empty();
                return;
            }
            for (const std::optional<double>& number :
                {std::optional(value->chiSquare), std::optional(value->p), value->exactP, value->midP})
                row.number(number);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            // All notes go into a single cell.
            row.text(joinedNotes(value));
        } else {
            row.number(value);
        }
    });
}

std::string pairedCsv(const PairedAnalysis& analysis)
{
    // The input columns are with_both to without_neither, eight in all. base_rate appears only
    // when the user gave one in options.baseRate, not when the sample's own rate was used.
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const auto& [group, o] :
        {std::pair{"with_", analysis.study.with}, std::pair{"without_", analysis.study.without}})
        for (const auto& [name, count] : {std::pair{"both", o.both}, std::pair{"a_only", o.firstOnly},
                 std::pair{"b_only", o.secondOnly}, std::pair{"neither", o.neither}})
            inputs.emplace_back(std::string(group) + name, shortestText(count));
    if (analysis.options.baseRate)
        inputs.emplace_back("base_rate", shortestText(*analysis.options.baseRate));
    // oneRowTable gets the inputs, the cached result columns and a callback that fills the result
    // cells.
    return oneRowTable(inputs, pairedResultColumns(), [&](RowWriter& row) { writePairedCells(row, analysis); });
}

std::string pairedExport(const PairedAnalysis& analysis, ResultFormat format)
{
    switch (format) {
    case ResultFormat::Text:
        return pairedReport(analysis);
    case ResultFormat::Json:
        return pairedJson(analysis);
    case ResultFormat::Csv:
        // Csv breaks out of the switch to the return below, so a value outside the enum also gets
        // the CSV.
        break;
    }
    return pairedCsv(analysis);
}

std::vector<PairedMeasureRow> pairedMeasureRows(const PairedAnalysis& a)
{
    // The proportion label follows options.interval by the same test as the JSON's interval key.
    const std::string proportion =
        a.options.interval == IntervalMethod::Exact ? "exact (Clopper–Pearson)" : "Wilson score";
    const std::string difference = "Newcombe (1998) method 10, for paired proportions";
    const std::string relative = "log, paired design (Alonzo, Pepe and Moskowitz 2002)";
    const std::string predictive = "log, delta method (Moskowitz and Pepe 2006)";
    // The last field marks the comparisons: the first four rows are each test's own measures and
    // the rest compare A with B. Kappa has no interval and an empty method, and the report uses
    // that emptiness to leave its interval cell blank.
    return {
        {"Sensitivity of A", a.sensitivityA, a.sensitivityACi, proportion, false},
        {"Sensitivity of B", a.sensitivityB, a.sensitivityBCi, proportion, false},
        {"Specificity of A", a.specificityA, a.specificityACi, proportion, false},
        {"Specificity of B", a.specificityB, a.specificityBCi, proportion, false},
        {"Sensitivity difference (A − B)", a.sensitivityDifference, a.sensitivityDifferenceCi, difference, true},
        {"Specificity difference (A − B)", a.specificityDifference, a.specificityDifferenceCi, difference, true},
        {"Relative sensitivity (A / B)", a.relativeSensitivity, a.relativeSensitivityCi, relative, true},
        {"Relative specificity (A / B)", a.relativeSpecificity, a.relativeSpecificityCi, relative, true},
        {"Relative PPV (A / B)", a.relativePpv, a.relativePpvCi, predictive, true},
        {"Relative NPV (A / B)", a.relativeNpv, a.relativeNpvCi, predictive, true},
        {"Kappa (agreement of A and B)", a.kappa, std::nullopt, {}, true},
    };
}

std::vector<PairedTestRow> pairedTestRows(const PairedAnalysis& a)
{
    return {{"sensitivities", a.mcnemarSensitivity}, {"specificities", a.mcnemarSpecificity}};
}

std::string pairedReport(const PairedAnalysis& a, ReportDigits digits)
{
    const std::string percent = percentText(a.options.confidence) + "%";
    const auto number = [&](const std::optional<double>& value) { return roundedOrAbsent(value, digits); };
    const auto interval = [&](const std::optional<Interval>& value) { return intervalText(value, digits); };
    std::string baseRate = absentMark;
    // Without a base rate the cell shows absentMark. Otherwise it says given when options.baseRate
    // was set, and the sample's when it was not.
    if (a.baseRateUsed)
        baseRate = rounded(*a.baseRateUsed, digits) + (a.options.baseRate ? " (given)" : " (the sample's)");
    std::string text = alignedTable({
        {"With the condition", "positive on " + outcomesText(a.study.with)},
        {"Without", "positive on " + outcomesText(a.study.without)},
        {"Base rate", baseRate},
        {"Confidence", percent},
    });

    text += '\n';
    text += alignedTable({{"Measure", "test A", percent + " interval", "test B", percent + " interval"},
        {"Sensitivity", number(a.sensitivityA), interval(a.sensitivityACi), number(a.sensitivityB),
            interval(a.sensitivityBCi)},
        {"Specificity", number(a.specificityA), interval(a.specificityACi), number(a.specificityB),
            interval(a.specificityBCi)}});

    text += '\n';
    std::vector<std::vector<std::string>> comparisons{{"A against B", "value", percent + " interval"}};
    // Only comparison rows go in this table; a row with no interval method gets an empty interval
    // cell instead of intervalText.
    for (const PairedMeasureRow& row : pairedMeasureRows(a))
        if (row.comparison)
            comparisons.push_back(
                {row.name, number(row.value), row.intervalMethod.empty() ? "" : interval(row.interval)});
    text += alignedTable(comparisons);

    std::vector<std::vector<std::string>> tests{{"McNemar's test", "χ²", "p", "exact p", "mid-p"}};
    for (const auto& [name, test] : pairedTestRows(a)) {
        // An absent test shows absentMark in all four cells. The exact and mid p go through
        // pValueOrAbsent, since either may be missing.
        if (test)
            tests.push_back({name, rounded(test->chiSquare, digits), pValueText(test->p, digits),
                pValueOrAbsent(test->exactP, digits), pValueOrAbsent(test->midP, digits)});
        else
            tests.push_back({name, absentMark, absentMark, absentMark, absentMark});
    }
    text += '\n';
    text += alignedTable(tests);
    text += "The differences' intervals are Newcombe's (1998) method 10; χ² is without continuity correction.\n";
    // The notes close the report.
    return text + notesText(a.notes);
}

} // namespace varnelle::analysis
