#pragma once

#include <cmath>
#include <limits>
#include <optional>

namespace varnelle::analysis {

inline constexpr double infinity = std::numeric_limits<double>::infinity();

// The value where it is finite, else none.
inline std::optional<double> finite(double value)
{
    if (std::isfinite(value))
        return value;
    return std::nullopt;
}

// An interval [low, high]. Where the estimate is infinite (LR+ with no false
// alarms, say) only the lower end is known: high is then +infinity, which
// every export writes as an open end (null in JSON, an empty CSV cell, "∞" in
// text), never as a number.
struct Interval {
    double low = 0;
    double high = 0;

    bool openAbove() const { return high == infinity; }
};

} // namespace varnelle::analysis
