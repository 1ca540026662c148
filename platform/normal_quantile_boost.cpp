// The normal-quantile provider, on Boost.Math.
//
// The quantile is evaluated in long double and rounded to double once, which
// keeps the printed fifteen digits right where a double evaluation would
// often be a unit off in the last place. WebAssembly's long double is worked
// in software, hundreds of times slower: there the last few quantiles found
// are kept, since a page asks for the same few again and again (the
// predictive values' curve analyses one case at a hundred base rates).
#include "calculation/normal_quantile.h"

#include <boost/math/distributions/normal.hpp>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

namespace varnelle {

namespace {

long double standardNormalQuantile(long double p)
{
    static const boost::math::normal_distribution<long double> standard;
    return boost::math::quantile(standard, p);
}

#if defined(__EMSCRIPTEN__)
long double rememberedQuantile(double p)
{
    struct Found {
        double p = -1;
        long double z = 0;
    };
    static Found found[8];
    static std::size_t next = 0;
    for (const Found& each : found)
        if (each.p == p)
            return each.z;
    found[next] = {p, standardNormalQuantile(p)};
    const long double z = found[next].z;
    next = (next + 1) % std::size(found);
    return z;
}
#endif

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
#if defined(__EMSCRIPTEN__)
    const long double z = rememberedQuantile(vProbability);
#else
    const long double z = standardNormalQuantile(vProbability);
#endif
    return static_cast<double>(static_cast<long double>(vMean) + static_cast<long double>(vStdDev) * z);
}

const MathProbability& mathProbability()
{
    static const MathProbability instance;
    return instance;
}

} // namespace varnelle
