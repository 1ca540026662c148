#include "analysis/numbers/whole_count.h"

#include "analysis/numbers/number_format.h"
#include "analysis/numbers/number_reading.h"

#include <cmath>

namespace varnelle::analysis {

std::optional<std::string> wholeCountProblem(double value, double least)
{
    if (std::isinf(value) && value > 0)
        return std::string("the number is too large; counts go up to 10^15.");
    if (value > largestCount)
        return numberInMessage(value) + " is more than the largest count taken, 10^15.";
    if (!(value >= least) || std::floor(value) != value)
        return numberInMessage(value) + " is not a whole number of " + shortestText(least) + " or more.";
    return std::nullopt;
}

} // namespace varnelle::analysis
