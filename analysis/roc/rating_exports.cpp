#include "analysis/roc/rating_exports.h"

#include "analysis/files/batch.h"
#include "analysis/files/json_writer.h"
#include "analysis/files/table_writer.h"
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/report_text.h"
#include "analysis/roc/roc_measures.h"

#include <initializer_list>
#include <type_traits>
#include <utility>

namespace varnelle::analysis {

namespace {

using Value = std::optional<double>;

// Every result of a batch row by its column name, in the columns' order: a
// number, an interval (two columns) or the notes.
template <typename Visit>
void visitRatingFields(const RatingAnalysis& analysis, Visit&& visit)
{
    const auto& u = analysis.unequalVariance;
    const auto& e = analysis.equalVariance;
    const auto& test = analysis.equalVsUnequal;
    const auto unequal = [&u](auto read) { return u ? Value(read(*u)) : std::nullopt; };
    const auto equal = [&e](auto read) { return e ? Value(read(*e)) : std::nullopt; };
    visit("categories", Value(static_cast<double>(analysis.categories)));
    visit("auc", Value(analysis.empirical.auc));
    visit("auc_se", analysis.empirical.se);
    visit("auc_ci", analysis.empirical.ci);
    visit("uv_a", unequal([](const UnequalVarianceFit& f) { return f.a; }));
    visit("uv_b", unequal([](const UnequalVarianceFit& f) { return f.b; }));
    visit("uv_a_se", unequal([](const UnequalVarianceFit& f) { return f.aSe; }));
    visit("uv_b_se", unequal([](const UnequalVarianceFit& f) { return f.bSe; }));
    visit("uv_az", unequal([](const UnequalVarianceFit& f) { return f.az; }));
    visit("uv_az_se", unequal([](const UnequalVarianceFit& f) { return f.azSe; }));
    visit("uv_az_ci", u ? std::optional(u->azCi) : std::nullopt);
    visit("uv_d_a", unequal([](const UnequalVarianceFit& f) { return f.dA; }));
    visit("uv_d_a_se", unequal([](const UnequalVarianceFit& f) { return f.dASe; }));
    visit("uv_g2", unequal([](const UnequalVarianceFit& f) { return f.fit.g2; }));
    visit("uv_df", unequal([](const UnequalVarianceFit& f) { return static_cast<double>(f.fit.df); }));
    visit("uv_p", u ? u->fit.p : std::nullopt);
    visit("ev_d_prime", equal([](const EqualVarianceFit& f) { return f.dPrime; }));
    visit("ev_d_prime_se", equal([](const EqualVarianceFit& f) { return f.dPrimeSe; }));
    visit("ev_g2", equal([](const EqualVarianceFit& f) { return f.fit.g2; }));
    visit("ev_df", equal([](const EqualVarianceFit& f) { return static_cast<double>(f.fit.df); }));
    visit("ev_p", e ? e->fit.p : std::nullopt);
    visit("ev_vs_uv_g2", test ? Value(test->g2) : std::nullopt);
    visit("ev_vs_uv_df", test ? Value(static_cast<double>(test->df)) : std::nullopt);
    visit("ev_vs_uv_p", test ? test->p : std::nullopt);
    visit("notes", analysis.notes);
}

template <class T>
using Plain = std::remove_cv_t<std::remove_reference_t<T>>;

std::vector<std::string> makeRatingColumnNames()
{
    std::vector<std::string> names;
    visitRatingFields(RatingAnalysis{}, [&](const std::string& name, const auto& value) {
        if constexpr (std::is_same_v<Plain<decltype(value)>, std::optional<Interval>>) {
            names.push_back(name + "_low");
            names.push_back(name + "_high");
        } else {
            names.push_back(name);
        }
    });
    return names;
}

void writeNumbers(JsonWriter& json, const std::vector<double>& numbers)
{
    json.beginArray();
    for (const double number : numbers)
        json.number(number);
    json.endArray();
}

void writeFit(JsonWriter& json, const GoodnessOfFit& fit)
{
    json.key("g2");
    json.number(fit.g2);
    json.key("df");
    json.integer(fit.df);
    json.key("p");
    json.number(fit.p);
}

std::string countsText(const std::vector<double>& counts)
{
    std::string text;
    for (const double count : counts)
        text += (text.empty() ? "" : ", ") + shortestText(count);
    return text;
}

std::string criteriaText(const std::vector<double>& criteria, ReportDigits digits)
{
    std::string text;
    for (const double criterion : criteria)
        text += (text.empty() ? "" : ", ") + rounded(criterion, digits);
    return text;
}

} // namespace

std::string ratingJson(const RatingAnalysis& analysis)
{
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    json.key("categories");
    json.integer(static_cast<long long>(analysis.categories));
    json.key("points");
    json.beginArray();
    for (const RocPoint& point : analysis.points) {
        json.beginArray();
        json.number(point.falseAlarmRate);
        json.number(point.hitRate);
        json.endArray();
    }
    json.endArray();
    json.key("auc");
    json.number(analysis.empirical.auc);
    json.key("auc_se");
    json.number(analysis.empirical.se);
    json.key("auc_ci");
    json.interval(analysis.empirical.ci);

    json.key("unequal_variance");
    if (const auto& u = analysis.unequalVariance) {
        json.beginObject();
        const std::initializer_list<std::pair<const char*, double>> numbers{
            {"a", u->a}, {"b", u->b}, {"a_se", u->aSe}, {"b_se", u->bSe}, {"az", u->az}, {"az_se", u->azSe}};
        for (const auto& [key, value] : numbers) {
            json.key(key);
            json.number(value);
        }
        json.key("az_ci");
        json.interval(u->azCi);
        json.key("d_a");
        json.number(u->dA);
        json.key("d_a_se");
        json.number(u->dASe);
        json.key("criteria");
        writeNumbers(json, u->criteria);
        writeFit(json, u->fit);
        json.endObject();
    } else {
        json.null();
    }

    json.key("equal_variance");
    if (const auto& e = analysis.equalVariance) {
        json.beginObject();
        json.key("d_prime");
        json.number(e->dPrime);
        json.key("d_prime_se");
        json.number(e->dPrimeSe);
        json.key("criteria");
        writeNumbers(json, e->criteria);
        writeFit(json, e->fit);
        json.endObject();
    } else {
        json.null();
    }

    json.key("equal_vs_unequal");
    if (const auto& test = analysis.equalVsUnequal) {
        json.beginObject();
        writeFit(json, *test);
        json.endObject();
    } else {
        json.null();
    }

    json.key("notes");
    json.strings(analysis.notes);
    json.endObject();
    out += '\n';
    return out;
}

const std::vector<std::string>& ratingResultColumns()
{
    static const std::vector<std::string> names = makeRatingColumnNames();
    return names;
}

void writeRatingCells(RowWriter& row, const RatingAnalysis& analysis)
{
    visitRatingFields(analysis, [&](const std::string&, const auto& value) {
        using T = Plain<decltype(value)>;
        if constexpr (std::is_same_v<T, std::optional<Interval>>) {
            row.number(value ? Value(value->low) : std::nullopt);
            row.number(value ? Value(value->high) : std::nullopt);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            row.text(joinedNotes(value));
        } else {
            static_assert(std::is_same_v<T, Value>);
            row.number(value);
        }
    });
}

std::string ratingCsv(const RatingTable& table, const RatingAnalysis& analysis)
{
    std::vector<std::pair<std::string, std::string>> columns;
    for (const bool signal : {true, false}) {
        const std::vector<double>& counts = signal ? table.signal : table.noise;
        for (std::size_t i = 0; i < counts.size(); ++i)
            columns.emplace_back((signal ? "signal_" : "noise_") + std::to_string(i + 1), shortestText(counts[i]));
    }
    return oneRowTable(columns, ratingResultColumns(), [&](RowWriter& row) { writeRatingCells(row, analysis); });
}

std::string ratingExport(
    const RatingTable& table, const RatingAnalysis& analysis, double confidence, ResultFormat format)
{
    switch (format) {
    case ResultFormat::Text:
        return ratingReport(table, analysis, confidence);
    case ResultFormat::Json:
        return ratingJson(analysis);
    case ResultFormat::Csv:
        break;
    }
    return ratingCsv(table, analysis);
}

std::string ratingReport(
    const RatingTable& table, const RatingAnalysis& analysis, double confidence, ReportDigits digits)
{
    double signal = 0;
    double noise = 0;
    std::vector<std::size_t> used; // the categories analysed, numbered from 1
    for (std::size_t k = 0; k < table.signal.size() && k < table.noise.size(); ++k) {
        signal += table.signal[k];
        noise += table.noise[k];
        if (table.signal[k] + table.noise[k] > 0)
            used.push_back(k + 1);
    }
    const std::string percent = percentText(confidence) + "%";
    std::string text = alignedTable({
        {"Table",
            "signal " + countsText(table.signal) + "; noise " + countsText(table.noise) + " (lowest rating first)"},
        {"Trials",
            counted(signal, "signal trial", "signal trials") + ", " + counted(noise, "noise trial", "noise trials") +
                ", in " + counted(static_cast<double>(analysis.categories), "category", "categories")},
        {"Confidence", percent},
    });

    // Each point counts as positive the ratings at or above a category.
    std::vector<std::vector<std::string>> points{{"Cut-off", "false alarm rate", "hit rate"}};
    for (std::size_t i = 0; i < analysis.points.size() && i + 1 < used.size(); ++i)
        points.push_back({"rating ≥ " + std::to_string(used[used.size() - 1 - i]),
            rounded(analysis.points[i].falseAlarmRate, digits), rounded(analysis.points[i].hitRate, digits)});
    text += '\n';
    text += alignedTable(points);

    const auto& u = analysis.unequalVariance;
    const auto& e = analysis.equalVariance;
    const auto number = [&](const std::optional<double>& value) { return roundedOrAbsent(value, digits); };
    std::vector<std::vector<std::string>> measures{{"Measure", "value", percent + " interval", "standard error"}};
    for (const RatingMeasureRow& row : ratingMeasureRows(analysis))
        if (row.value) // a fit the table does not allow has no rows
            measures.push_back({std::string(row.name), number(row.value), intervalText(row.interval, digits),
                number(row.standardError)});
    text += '\n';
    text += alignedTable(measures);

    std::vector<std::vector<std::string>> fits{{"Fit", "criteria, strictest first", "G²", "df", "p"}};
    fits.push_back(u ? std::vector<std::string>{"unequal variance", criteriaText(u->criteria, digits),
                           number(u->fit.g2), std::to_string(u->fit.df), pValueOrAbsent(u->fit.p, digits)}
                     : std::vector<std::string>{"unequal variance", "none (see the notes)"});
    fits.push_back(e ? std::vector<std::string>{"equal variance", criteriaText(e->criteria, digits), number(e->fit.g2),
                           std::to_string(e->fit.df), pValueOrAbsent(e->fit.p, digits)}
                     : std::vector<std::string>{"equal variance", "none (see the notes)"});
    if (const auto& test = analysis.equalVsUnequal)
        fits.push_back(
            {"equal against unequal", "", number(test->g2), std::to_string(test->df), pValueOrAbsent(test->p, digits)});
    text += '\n';
    text += alignedTable(fits);
    if (u)
        text += "The unequal-variance fit's zROC is z(H) = a + b·z(F).\n";

    return text + notesText(analysis.notes);
}

} // namespace varnelle::analysis
