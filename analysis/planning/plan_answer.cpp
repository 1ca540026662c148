#include "analysis/planning/plan_answer.h"

#include "analysis/files/header_binding.h"
#include "analysis/files/json_writer.h"
#include "analysis/files/table_writer.h"
#include "analysis/numbers/number_format.h"

namespace varnelle::analysis {

std::string PlanProblem::option() const
{
    return aboutOption() ? message.substr(0, message.find_first_of(": ")) : std::string();
}

std::optional<double> planNumber(const PlanAnswer& answer, std::string_view key)
{
    for (const PlanField& field : answer.fields)
        if (field.key == key) {
            if (const auto* value = std::get_if<double>(&field.value))
                return *value;
            if (const auto* value = std::get_if<long long>(&field.value))
                return static_cast<double>(*value);
        }
    return std::nullopt;
}

std::string planJson(const PlanAnswer& answer)
{
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    json.key("plan");
    json.string(answer.what);
    for (const PlanField& field : answer.fields) {
        json.key(field.key);
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    json.null();
                else if constexpr (std::is_same_v<T, double>)
                    json.number(value);
                else if constexpr (std::is_same_v<T, long long>)
                    json.integer(value);
                else
                    json.string(value);
            },
            field.value);
    }
    json.key("formula");
    json.string(answer.formula);
    json.key("source");
    json.string(answer.source);
    json.key("notes");
    json.strings(answer.notes);
    json.endObject();
    out += '\n';
    return out;
}

std::string planCsv(const PlanAnswer& answer)
{
    std::vector<std::pair<std::string, std::string>> columns{{"plan", answer.what}};
    for (const PlanField& field : answer.fields)
        columns.emplace_back(field.key,
            std::visit(
                [](const auto& value) -> std::string {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, std::monostate>)
                        return {};
                    else if constexpr (std::is_same_v<T, double>)
                        return shortestText(value);
                    else if constexpr (std::is_same_v<T, long long>)
                        return std::to_string(value);
                    else
                        return value;
                },
                field.value));
    columns.emplace_back("formula", answer.formula);
    columns.emplace_back("source", answer.source);
    columns.emplace_back("notes", joinedNotes(answer.notes));
    return oneRowCsv(columns);
}

std::string planFieldText(const PlanField& field, ReportDigits digits)
{
    return std::visit(
        [&](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return absentMark;
            else if constexpr (std::is_same_v<T, double>)
                return rounded(value, digits);
            else if constexpr (std::is_same_v<T, long long>)
                return groupedNumber(static_cast<unsigned long long>(value < 0 ? 0 : value));
            else
                return value;
        },
        field.value);
}

std::string planReport(const PlanAnswer& answer, ReportDigits digits)
{
    std::vector<std::vector<std::string>> rows;
    for (const PlanField& field : answer.fields)
        if (!std::holds_alternative<std::monostate>(field.value) || field.shownAbsent)
            rows.push_back({field.label, planFieldText(field, digits)});
    rows.push_back({"Formula", answer.formula});
    rows.push_back({"Source", answer.source});
    return alignedTable(rows) + notesText(answer.notes);
}

} // namespace varnelle::analysis
