#pragma once

#include "analysis/designs/d_prime_comparison.h"
#include "web/page_texts.h"

#include <vector>

namespace varnelle::web {

// Each estimate's d′ with its Wald interval, a row each, the first at the
// top, and the weighted mean d′ as a line through them.
Picture comparisonPicture(
    const std::vector<analysis::DPrimeEstimate>& estimates, const analysis::DPrimeComparison& comparison);

} // namespace varnelle::web
