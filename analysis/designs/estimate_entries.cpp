#include "analysis/designs/estimate_entries.h"

#include "analysis/numbers/number_format.h"

#include <cmath>
#include <set>

namespace varnelle::analysis {

EstimateEntries readEstimateEntries(const std::vector<EstimateTexts>& rows)
{
    EstimateEntries entries;
    std::set<std::string> labels;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const EstimateTexts& typed = rows[row];
        if (!isGiven(typed.label) && !isGiven(typed.dPrime) && !isGiven(typed.standardError))
            continue; // a row not yet filled in
        const std::string name = "estimate " + std::to_string(row + 1);
        std::optional<double> values[2];
        const std::pair<EstimateField, const std::optional<std::string>*> fields[] = {
            {EstimateField::DPrime, &typed.dPrime}, {EstimateField::StandardError, &typed.standardError}};
        for (const auto& [field, text] : fields) {
            const std::string what = field == EstimateField::DPrime ? "d′ of " + name : "The standard error of " + name;
            if (!isGiven(*text)) {
                entries.problems[{row, field}] = {what + " is missing.", true};
                continue;
            }
            const auto read = readNumberText(**text);
            if (const auto* why = std::get_if<std::string>(&read)) {
                entries.problems[{row, field}] = {what + ": " + *why, false};
                continue;
            }
            const double value = std::get<double>(read);
            if (!std::isfinite(value))
                entries.problems[{row, field}] = {what + " must be a finite number.", false};
            else if (field == EstimateField::StandardError && value <= 0)
                entries.problems[{row, field}] = {what + ": " + shortestText(value) +
                        " is not a positive number; every estimate needs its standard error.",
                    false};
            else
                values[field == EstimateField::DPrime ? 0 : 1] = value;
        }
        const auto first = typed.label.find_first_not_of(" \t");
        std::string label = first == std::string::npos
            ? std::to_string(row + 1)
            : typed.label.substr(first, typed.label.find_last_not_of(" \t") - first + 1);
        // Each pair is named by its two labels, so a label given twice would name two estimates at once.
        if (!labels.insert(label).second && !entries.whole)
            entries.whole = "The label " + quotedForMessage(label) + " names two estimates; give each one of its own.";
        if (values[0] && values[1])
            entries.estimates.push_back({label, *values[0], *values[1]});
    }
    return entries;
}

} // namespace varnelle::analysis
