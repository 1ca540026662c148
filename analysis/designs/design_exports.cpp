#include "analysis/designs/design_exports.h"

#include "analysis/files/batch.h"
#include "analysis/files/json_writer.h"
#include "analysis/files/table_writer.h"
#include "analysis/numbers/number_format.h"

#include <type_traits>

namespace varnelle::analysis {

namespace {

// The numbers of a case that were given, by their key and column names.
std::vector<std::pair<const char*, double>> givenNumbers(const DesignCase& input)
{
    const std::pair<const char*, const std::optional<double>*> numbers[] = {{"correct", &input.correct},
        {"trials", &input.trials}, {"proportion_correct", &input.proportionCorrect}, {"hits", &input.hits},
        {"misses", &input.misses}, {"false_alarms", &input.falseAlarms},
        {"correct_rejections", &input.correctRejections}};
    std::vector<std::pair<const char*, double>> given;
    for (const auto& [name, value] : numbers)
        if (*value)
            given.emplace_back(name, **value);
    return given;
}

void writeInput(JsonWriter& json, const DesignCase& input)
{
    json.beginObject();
    for (const auto& [key, value] : givenNumbers(input)) {
        json.key(key);
        // A count as a count, 1000000000 and not 1e+09; a proportion as it is.
        if (const auto whole = wholeNumber(value))
            json.integer(*whole);
        else
            json.number(value);
    }
    json.endObject();
}

std::string inputText(const DesignCase& input)
{
    if (designEntry(input.design).takesModel)
        return counted(input.hits.value_or(0), "hit", "hits") + ", " +
            counted(input.misses.value_or(0), "miss", "misses") + ", " +
            counted(input.falseAlarms.value_or(0), "false alarm", "false alarms") + ", " +
            counted(input.correctRejections.value_or(0), "correct rejection", "correct rejections");
    if (input.correct && input.trials)
        return countText(*input.correct) + " correct of " + counted(*input.trials, "trial", "trials");
    std::string text = "proportion correct " + shortestText(input.proportionCorrect.value_or(0));
    if (input.trials)
        text += " of " + counted(*input.trials, "trial", "trials");
    return text;
}

std::string designText(Design design, std::optional<int> alternatives, std::optional<SameDifferentModel> model)
{
    std::string text = designTitle(design, alternatives);
    if (model)
        text += *model == SameDifferentModel::Differencing ? ", differencing model" : ", independent-observation model";
    return text;
}

void writeDesignKeys(
    JsonWriter& json, Design design, std::optional<int> alternatives, std::optional<SameDifferentModel> model)
{
    json.key("design");
    json.string(designName(design));
    if (designEntry(design).takesAlternatives) {
        json.key("alternatives");
        json.integer(alternatives.value_or(0));
    }
    if (designEntry(design).takesModel) {
        json.key("model");
        if (model)
            json.string(modelName(*model));
        else
            json.null();
    }
}

} // namespace

std::string designJson(const DesignCase& input, const DesignResult& result)
{
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    json.key("input");
    writeInput(json, input);
    writeDesignKeys(json, result.design, result.alternatives, result.model);
    json.key("correction");
    json.string(correctionName(result.options.correction));
    json.key("confidence");
    json.number(result.options.confidence);
    json.key("proportion_correct");
    json.number(result.proportionCorrect);
    json.key("chance");
    json.number(result.chance);
    json.key("d_prime");
    json.number(result.dPrime);
    json.key("d_prime_se");
    json.number(result.dPrimeSe);
    json.key("d_prime_ci");
    json.interval(result.dPrimeCi);
    json.key("notes");
    json.strings(result.notes);
    json.endObject();
    return out + "\n";
}

const std::vector<std::string>& designResultColumns()
{
    static const std::vector<std::string> names{"correction", "confidence", "observed_proportion_correct",
        "used_proportion_correct", "chance", "d_prime", "d_prime_se", "d_prime_ci_low", "d_prime_ci_high", "notes"};
    return names;
}

void writeDesignCells(RowWriter& row, const DesignResult& result)
{
    row.text(correctionName(result.options.correction));
    row.number(result.options.confidence);
    row.number(result.proportionCorrect);
    if (designEntry(result.design).takesModel)
        row.empty(); // two rates, not one proportion
    else
        row.number(result.usedProportion.value);
    row.number(result.chance);
    row.number(result.dPrime);
    row.number(result.dPrimeSe);
    row.number(result.dPrimeCi ? std::optional(result.dPrimeCi->low) : std::nullopt);
    row.number(result.dPrimeCi ? std::optional(result.dPrimeCi->high) : std::nullopt);
    row.text(joinedNotes(result.notes));
}

std::string designCsv(const DesignCase& input, const DesignResult& result)
{
    std::vector<std::pair<std::string, std::string>> columns{{"design", designName(input.design)}};
    if (designEntry(input.design).takesAlternatives && input.alternatives)
        columns.emplace_back("alternatives", shortestText(*input.alternatives));
    if (input.model)
        columns.emplace_back("model", modelName(*input.model));
    for (const auto& [name, value] : givenNumbers(input))
        columns.emplace_back(name, countText(value));
    return oneRowTable(columns, designResultColumns(), [&](RowWriter& row) { writeDesignCells(row, result); });
}

std::string designExport(const DesignCase& input, const DesignResult& result, ResultFormat format)
{
    switch (format) {
    case ResultFormat::Text:
        return designReport(input, result, ReportDigits{});
    case ResultFormat::Json:
        return designJson(input, result);
    case ResultFormat::Csv:
        break;
    }
    return designCsv(input, result);
}

std::string designReport(const DesignCase& input, const DesignResult& result, ReportDigits digits)
{
    std::string text = alignedTable({
        {"Design", designText(result.design, result.alternatives, result.model)},
        {"Input", inputText(input)},
        {"Correction", correctionName(result.options.correction)},
        {"Confidence", percentText(result.options.confidence) + "%"},
    });
    text += "\n";
    std::vector<std::vector<std::string>> rows{
        {"Measure", "value", percentText(result.options.confidence) + "% interval", "standard error"},
        {"proportion correct", rounded(result.proportionCorrect, digits)},
        {"chance", rounded(result.chance, digits)},
    };
    if (!designEntry(result.design).takesModel && result.usedProportion.value != result.proportionCorrect)
        rows.push_back({"used proportion correct", rounded(result.usedProportion.value, digits)});
    std::vector<std::string> dPrime{
        "d′", roundedOrAbsent(result.dPrime, digits), intervalText(result.dPrimeCi, digits)};
    if (result.dPrimeSe)
        dPrime.push_back(rounded(*result.dPrimeSe, digits));
    rows.push_back(dPrime);
    text += alignedTable(rows);
    return text + notesText(result.notes);
}

std::string plannedJson(const PlannedDesign& planned)
{
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    writeDesignKeys(json, planned.design, planned.alternatives, planned.model);
    json.key("d_prime");
    json.number(planned.dPrime);
    json.key("proportion_correct");
    json.number(planned.proportionCorrect.value);
    json.key("chance");
    json.number(planned.chance);
    json.endObject();
    return out + "\n";
}

std::string plannedReport(const PlannedDesign& planned, ReportDigits digits)
{
    return alignedTable({
        {"Design", designText(planned.design, planned.alternatives, planned.model)},
        {"d′", rounded(planned.dPrime, digits)},
        {"proportion correct", rounded(planned.proportionCorrect.value, digits)},
        {"chance", rounded(planned.chance, digits)},
    });
}

std::string comparisonJson(const DPrimeComparison& comparison)
{
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    visitComparisonFields(comparison, [&](std::string_view key, const auto& value) {
        using T = std::remove_cv_t<std::remove_reference_t<decltype(value)>>;
        if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            json.key(key);
            json.strings(value);
        } else if constexpr (std::is_same_v<T, std::vector<DPrimeDifference>>) {
            json.key(key);
            json.beginArray();
            for (const DPrimeDifference& pair : value) {
                json.beginObject();
                json.key(pairKeys[0]);
                json.string(pair.firstLabel);
                json.key(pairKeys[1]);
                json.string(pair.secondLabel);
                json.key(pairKeys[2]);
                json.number(pair.difference);
                json.key(pairKeys[3]);
                json.number(pair.standardError);
                json.key(pairKeys[4]);
                json.interval(pair.ci);
                json.endObject();
            }
            json.endArray();
        } else if constexpr (std::is_same_v<T, int>) {
            json.key(key);
            json.integer(value);
        } else {
            json.key(key);
            json.number(value);
        }
    });
    json.endObject();
    return out + "\n";
}

std::string comparisonReport(
    const std::vector<DPrimeEstimate>& estimates, const DPrimeComparison& comparison, ReportDigits digits)
{
    std::vector<std::vector<std::string>> given{{"Estimate", "d′", "standard error"}};
    for (const DPrimeEstimate& estimate : estimates)
        given.push_back({estimate.label, rounded(estimate.dPrime, digits), rounded(estimate.standardError, digits)});
    std::string text = alignedTable(given);
    text += "\n";
    text += alignedTable({
        {"χ²", rounded(comparison.chiSquare, digits)},
        {"df", std::to_string(comparison.df)},
        {"p", rounded(comparison.p, digits)},
        {"weighted mean d′",
            rounded(comparison.weightedMean, digits) + " (standard error " +
                rounded(comparison.weightedMeanSe, digits) + ")"},
    });
    if (!comparison.pairs.empty()) {
        std::vector<std::vector<std::string>> pairs{
            {"Pair", "difference", percentText(comparison.confidence) + "% interval", "standard error"}};
        for (const DPrimeDifference& pair : comparison.pairs)
            pairs.push_back({pair.firstLabel + " − " + pair.secondLabel, rounded(pair.difference, digits),
                rounded(pair.ci.low, digits) + " to " + rounded(pair.ci.high, digits),
                rounded(pair.standardError, digits)});
        text += "\n" + alignedTable(pairs);
    }
    return text + notesText(comparison.notes);
}

} // namespace varnelle::analysis
