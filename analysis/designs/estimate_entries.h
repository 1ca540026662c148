#pragma once

#include "analysis/designs/d_prime_comparison.h"
#include "analysis/numbers/entry_reading.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnelle::analysis {

// One estimate of d′ as a person types it into a row of a table: its label
// (empty: the row's number names it), d′ and d′'s standard error.
struct EstimateTexts {
    std::string label;
    std::optional<std::string> dPrime;
    std::optional<std::string> standardError;
};

enum class EstimateField { DPrime, StandardError };

// The estimates the rows give, rows left wholly empty passed over, and why
// each entry that cannot be used cannot (by row, from 0, and entry); a
// problem of the rows as a whole (a label given twice) apart.
struct EstimateEntries {
    std::vector<DPrimeEstimate> estimates;
    std::map<std::pair<std::size_t, EstimateField>, EntryProblem> problems;
    std::optional<std::string> whole;

    bool usable() const { return problems.empty() && !whole; }
};

EstimateEntries readEstimateEntries(const std::vector<EstimateTexts>& rows);

} // namespace varnelle::analysis
