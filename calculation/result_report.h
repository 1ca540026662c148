#pragma once

#include <string>

namespace varnelle {

struct DPrime;
struct PredictiveValue;

// The sixteen-line report of the mode with a base rate. Every line ends in CR LF.
std::string predictiveValueReport(double hitRate, double falseAlarm, double baseRate, const PredictiveValue& value);

// The eleven-line d' report. Every line ends in CR LF.
std::string dPrimeReport(const DPrime& value);

} // namespace varnelle
