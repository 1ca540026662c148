#pragma once

namespace varnelle {

// Rounds x to the given number of decimal places: scaled by a power of ten in
// double, rounded to the nearest whole number with halves going to the even
// neighbour, and scaled back. Round(0.125, 2) is 0.12; Round(0.375, 2) is 0.38.
double Round(double x, int places);

struct DPrime {
    double zHit = 0.0; // Z(HR)
    double zFalseAlarm = 0.0; // Z(FA)
    double dPrime = 0.0; // Z(HR) - Z(FA)
};

// Sensitivity index for a hit rate and a false alarm rate, both in (0, 1).
DPrime computeDPrime(double hitRate, double falseAlarm);

// The denominator of the predictive value, (HR * BR) + (FA * (1 - BR)).
double positiveResultRate(double hitRate, double falseAlarm, double baseRate);

struct PredictiveValue {
    double ppv = 0.0; // probability that a positive result is a true case
    double nonCasePercent = 0.0; // Round(100 - PPV * 100, 2)
    double positivePercent = 0.0; // Round(PPV * 100, 2)
    double trueNegativePercent = 0.0; // (1 - FA) * 100, unrounded
};

// Positive predictive value by Bayes' rule and the percentages drawn from
// it. The caller makes sure positiveResultRate() is not zero.
PredictiveValue computePredictiveValue(double hitRate, double falseAlarm, double baseRate);

} // namespace varnelle
