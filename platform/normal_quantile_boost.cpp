// The normal-quantile provider, on Boost.Math.
//
// The quantile is evaluated in long double and rounded to double once, which
// keeps the printed fifteen digits right where a double evaluation would
// often be a unit off in the last place. It asks for 64 bits, the desktop's
// long double: Boost.Math then uses its rational approximations. WebAssembly's
// long double has 113 bits worked in software, where asking for all of them
// would find each quantile by a root finder, a hundred times slower, for
// digits that the rounding to double throws away.
#include "calculation/normal_quantile.h"

#include <boost/math/distributions/normal.hpp>

#include <cmath>
#include <limits>

namespace varnelle {

namespace {

using SixtyFourBits = boost::math::policies::policy<boost::math::policies::digits2<64>>;

long double standardNormalQuantile(long double p)
{
    static const boost::math::normal_distribution<long double, SixtyFourBits> standard;
    return boost::math::quantile(standard, p);
}

} // namespace

double MathProbability::NormalInverse(double vProbability, double vMean, double vStdDev) const
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();

    if (std::isnan(vProbability) || vProbability < 0.0 || vProbability > 1.0 || !(vStdDev > 0.0))
        return nan;
    if (vProbability == 0.0)
        return -infinity;
    if (vProbability == 1.0)
        return infinity;

    // With mean 0 and deviation 1 this is exact in long double, so the one
    // rounding is the conversion to double.
    const long double z = standardNormalQuantile(vProbability);
    return static_cast<double>(static_cast<long double>(vMean) + static_cast<long double>(vStdDev) * z);
}

const MathProbability& mathProbability()
{
    static const MathProbability instance;
    return instance;
}

} // namespace varnelle
