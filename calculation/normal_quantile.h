#pragma once

namespace varnelle {

// The inverse of the normal cumulative distribution function.
//
// For 0 < p < 1 the result is the standard normal quantile scaled by the
// standard deviation and shifted by the mean, correctly rounded to double in
// all but a tiny share of cases and never more than one unit in the last
// place away. At p = 0 it returns minus infinity and at p = 1 plus infinity;
// for p outside [0, 1], a NaN p, or a standard deviation that is not positive
// it returns NaN. The calculation never asks for those.
class MathProbability {
public:
    double NormalInverse(double vProbability, double vMean = 0.0, double vStdDev = 1.0) const;
};

// The one instance, created on first use and kept until the program ends.
const MathProbability& mathProbability();

} // namespace varnelle
