#include "analysis/two_by_two/result_exports.h"

#include "analysis/files/batch.h"
#include "analysis/files/json_writer.h"
#include "analysis/files/table_writer.h"
#include "analysis/numbers/number_format.h"
#include "analysis/two_by_two/analyse.h"
#include "analysis/two_by_two/analysis_result.h"
#include "analysis/two_by_two/result_fields.h"

#include <algorithm>
#include <type_traits>

namespace varnelle::analysis {

namespace {

template <class T>
using Plain = std::remove_cv_t<std::remove_reference_t<T>>;

// The column a field takes in a table where it would share a name with an input.
std::string columnName(std::string_view key)
{
    if (key == "hit_rate" || key == "false_alarm_rate" || key == "base_rate")
        return "used_" + std::string(key);
    return std::string(key);
}

std::vector<std::string> makeResultColumnNames()
{
    std::vector<std::string> names;
    visitResultFields(AnalysisResult{}, [&](std::string_view key, const auto& value) {
        using T = Plain<decltype(value)>;
        const std::string name = columnName(key);
        if constexpr (std::is_same_v<T, std::optional<Interval>>) {
            names.push_back(name + "_low");
            names.push_back(name + "_high");
        } else if constexpr (std::is_same_v<T, std::optional<NaturalFrequencies>>) {
            for (const std::string_view part : naturalFrequencyKeys)
                names.push_back(name + "_" + std::string(part));
        } else {
            names.push_back(name);
        }
    });
    return names;
}

void writeInput(JsonWriter& json, const CaseInput& input)
{
    json.beginObject();
    if (const auto* counts = std::get_if<Counts>(&input.observations)) {
        json.key("hits");
        json.number(counts->hits);
        json.key("misses");
        json.number(counts->misses);
        json.key("false_alarms");
        json.number(counts->falseAlarms);
        json.key("correct_rejections");
        json.number(counts->correctRejections);
    } else {
        const auto& rates = std::get<Rates>(input.observations);
        json.key("hit_rate");
        json.number(rates.hitRate);
        json.key("false_alarm_rate");
        json.number(rates.falseAlarmRate);
        json.key("signal_trials");
        json.number(rates.signalTrials);
        json.key("noise_trials");
        json.number(rates.noiseTrials);
    }
    json.endObject();
}

} // namespace

std::string jsonObject(const AnalysisResult& result)
{
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    json.key("input");
    writeInput(json, result.input);
    visitResultFields(result, [&](std::string_view key, const auto& value) {
        using T = Plain<decltype(value)>;
        json.key(key);
        if constexpr (std::is_same_v<T, std::string_view>) {
            json.string(value);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            json.strings(value);
        } else if (!value) {
            json.null();
        } else if constexpr (std::is_same_v<T, std::optional<double>>) {
            json.number(*value);
        } else if constexpr (std::is_same_v<T, std::optional<Interval>>) {
            json.interval(value);
        } else {
            static_assert(std::is_same_v<T, std::optional<NaturalFrequencies>>);
            const long counts[] = {
                value->truePositives, value->falsePositives, value->falseNegatives, value->trueNegatives};
            json.beginObject();
            for (std::size_t i = 0; i < 4; ++i) {
                json.key(naturalFrequencyKeys[i]);
                json.integer(counts[i]);
            }
            json.endObject();
        }
    });
    json.endObject();
    out += '\n';
    return out;
}

const std::vector<std::string>& resultColumnNames()
{
    static const std::vector<std::string> names = makeResultColumnNames();
    return names;
}

std::string caseCsv(const AnalysisResult& result)
{
    std::vector<std::pair<std::string, std::string>> inputs;
    const auto cell = [&inputs](const char* name, double value) { inputs.emplace_back(name, shortestText(value)); };
    if (const auto* counts = std::get_if<Counts>(&result.input.observations)) {
        cell("hits", counts->hits);
        cell("misses", counts->misses);
        cell("false_alarms", counts->falseAlarms);
        cell("correct_rejections", counts->correctRejections);
    } else {
        const auto& rates = std::get<Rates>(result.input.observations);
        cell("hit_rate", rates.hitRate);
        cell("false_alarm_rate", rates.falseAlarmRate);
        if (rates.signalTrials && rates.noiseTrials) {
            cell("signal_trials", *rates.signalTrials);
            cell("noise_trials", *rates.noiseTrials);
        }
    }
    if (result.input.baseRate)
        cell("base_rate", *result.input.baseRate);

    // A file of one row says its setting notes once, before the row.
    AnalysisResult row = result;
    const auto* rates = std::get_if<Rates>(&result.input.observations);
    const auto setting =
        settingNotes(result.options, {result.input.baseRate.has_value(), !rates || rates->signalTrials});
    std::erase_if(row.notes,
        [&](const std::string& note) { return std::find(setting.begin(), setting.end(), note) != setting.end(); });
    return oneRowTable(inputs, resultColumnNames(), [&](RowWriter& cells) { writeResultCells(cells, row); });
}

std::string caseExport(const AnalysisResult& result, ResultFormat format)
{
    switch (format) {
    case ResultFormat::Text:
        return textReport(result);
    case ResultFormat::Json:
        return jsonObject(result);
    case ResultFormat::Csv:
        break;
    }
    return caseCsv(result);
}

void writeResultCells(RowWriter& row, const AnalysisResult& result)
{
    visitResultFields(result, [&](std::string_view, const auto& value) {
        using T = Plain<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string_view>) {
            row.text(value);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            row.text(joinedNotes(value));
        } else if constexpr (std::is_same_v<T, std::optional<double>>) {
            row.number(value);
        } else if constexpr (std::is_same_v<T, std::optional<Interval>>) {
            if (value) {
                row.number(value->low);
                row.number(value->high);
            } else {
                row.empty();
                row.empty();
            }
        } else {
            static_assert(std::is_same_v<T, std::optional<NaturalFrequencies>>);
            if (value) {
                row.integer(value->truePositives);
                row.integer(value->falsePositives);
                row.integer(value->falseNegatives);
                row.integer(value->trueNegatives);
            } else {
                for (int i = 0; i < 4; ++i)
                    row.empty();
            }
        }
    });
}

} // namespace varnelle::analysis
