#include "analysis/numbers/whole_count.h"

#include "analysis/numbers/number_format.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/numbers/report_text.h"

#include <algorithm>
#include <cmath>

namespace varnelle::analysis {

namespace {

// A count as a message shows it: in full when whole, never "1e+09".
std::string countInMessage(double value)
{
    return std::isfinite(value) ? countText(value) : numberInMessage(value);
}

} // namespace

std::optional<std::string> wholeCountProblem(double value, double least)
{
    if (std::isinf(value) && value > 0)
        return std::string("the number is too large; counts go up to 10^15.");
    if (value > largestCount)
        return countInMessage(value) + " is more than the largest count taken, 10^15.";
    if (!(value >= least) || std::floor(value) != value)
        return countInMessage(value) + " is not a whole number of " + shortestText(least) + " or more.";
    return std::nullopt;
}

double impliedCount(double rate, double trials)
{
    const double count = rate * trials;
    const double whole = std::round(count);
    return std::abs(count - whole) <= 1e-9 * std::max(1.0, whole) ? whole : count;
}

} // namespace varnelle::analysis
