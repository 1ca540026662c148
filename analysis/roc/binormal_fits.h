#pragma once

#include "analysis/two_by_two/analysis_result.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace varnelle::analysis {

// How well a fitted model matches the table: G² = 2 Σ O ln(O/E) over the
// table's cells, its degrees of freedom (free cell proportions less the
// model's parameters) and the chi-squared upper tail, absent at 0 df.
struct GoodnessOfFit {
    double g2 = 0;
    int df = 0;
    std::optional<double> p;
};

// Noise ~ N(0, 1), signal ~ N(μ, σ), one criterion between each pair of
// neighbouring categories (Dorfman and Alf 1969). The zROC is the line
// z(H) = a + b·z(F). Standard errors come from the inverse of the observed
// information; A_z and d_a take theirs by the delta method.
struct UnequalVarianceFit {
    double a = 0; // μ/σ, the zROC intercept
    double b = 0; // 1/σ, the zROC slope
    double aSe = 0;
    double bSe = 0;
    double az = 0; // Φ(a/√(1 + b²)), the area under the fitted curve
    double azSe = 0;
    Interval azCi; // Φ(d_a ± z·se(d_a))/√2): inside (0, 1), around A_z
    double dA = 0; // √2·a/√(1 + b²)
    double dASe = 0;
    Interval dACi; // d_a ± z·se
    // On the noise distribution's scale, the strictest (between the two most
    // "yes" categories) first, as the ROC points are: point i's false alarm
    // rate is 1 − Φ(criteria[i]).
    std::vector<double> criteria;
    double logLikelihood = 0;
    GoodnessOfFit fit;
};

// The same with σ = 1: d′ = μ.
struct EqualVarianceFit {
    double dPrime = 0;
    double dPrimeSe = 0;
    Interval dPrimeCi; // d′ ± z·se
    std::vector<double> criteria; // as for the unequal-variance fit
    double logLikelihood = 0;
    GoodnessOfFit fit;
};

// Maximum-likelihood fits of a rating table: counts per category from the
// most "no" to the most "yes", with no category empty in both rows, at
// least two categories (three for the unequal-variance fit), and signal and
// noise ratings that overlap. Newton–Raphson on the log-likelihood with its
// analytic gradient and Hessian (Fisher scoring where the Hessian is not
// negative definite), a backtracking line search, and a start from the
// empirical zROC. Where that search finds no maximum of the unequal-variance
// likelihood, its profile over b (concave fits at fixed slopes from 0.01 to
// 100) gives a start that does, or shows the likelihood rising as b → 0 or
// b → ∞, with no maximum. A fit without a maximum, or with one so flat that
// its standard errors pass 100, gives no numbers: the sentence says why.
// Every fit returned has its standard errors. z is the normal deviate of the
// intervals.
std::variant<UnequalVarianceFit, std::string> fitUnequalVariance(
    const std::vector<double>& signal, const std::vector<double>& noise, double z);
std::variant<EqualVarianceFit, std::string> fitEqualVariance(
    const std::vector<double>& signal, const std::vector<double>& noise, double z);

// G², its df and p for the unequal against the equal-variance model: 1 df.
GoodnessOfFit equalVersusUnequal(const EqualVarianceFit& equal, const UnequalVarianceFit& unequal);

} // namespace varnelle::analysis
