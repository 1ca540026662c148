#include "analysis/designs/d_prime_comparison.h"

#include "analysis/designs/no_throw_policy.h"
#include "analysis/numbers/normal_distribution.h"
#include "analysis/numbers/number_format.h"

#include <boost/math/distributions/chi_squared.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace varnelle::analysis {

namespace {

DesignProblem estimateProblem(
    DesignField field, std::size_t index, const DPrimeEstimate& estimate, const std::string& detail)
{
    std::string which = "estimate " + std::to_string(index + 1);
    if (!estimate.label.empty())
        which += " (" + estimate.label + ")";
    return {field, std::string(designFieldName(field)) + " of " + which + ": " + detail};
}

std::string shown(double value)
{
    if (std::isnan(value))
        return "a value that is not a number";
    if (std::isinf(value))
        return value > 0 ? "infinite" : "minus infinity";
    return shortestText(value);
}

} // namespace

ComparisonOutcome compareDPrimes(const std::vector<DPrimeEstimate>& estimates, double confidence)
{
    if (!(confidence > 0 && confidence < 1))
        return DesignProblem{DesignField::Confidence,
            "confidence: " + shortestText(confidence) + " is not between 0 and 1; use a level such as 0.95."};
    if (estimates.size() < 2)
        return DesignProblem{DesignField::Estimates,
            "estimates: " + std::to_string(estimates.size()) +
                " given; comparing needs two or more, each a d′ with its standard error."};
    for (std::size_t i = 0; i < estimates.size(); ++i) {
        const DPrimeEstimate& e = estimates[i];
        if (!std::isfinite(e.dPrime))
            return estimateProblem(DesignField::DPrime, i, e, shown(e.dPrime) + " is not a finite number.");
        if (!(e.standardError > 0) || !std::isfinite(e.standardError))
            return estimateProblem(DesignField::StandardError, i, e,
                shown(e.standardError) + " is not a positive number; every estimate needs its standard error.");
    }

    DPrimeComparison result;
    result.confidence = confidence;
    // The weights 1/SE², each divided by the largest, 1/SE_min²: (SE_min/SE)²,
    // in (0, 1]. 1/SE² itself overflows for an SE below about 1e-154 and is
    // 0 above 1e154; the mean and χ² are the same either way.
    double smallest = estimates.front().standardError;
    for (const DPrimeEstimate& e : estimates)
        smallest = std::min(smallest, e.standardError);
    double weights = 0;
    double weighted = 0;
    for (const DPrimeEstimate& e : estimates) {
        const double ratio = smallest / e.standardError;
        weights += ratio * ratio;
        weighted += ratio * ratio * e.dPrime;
    }
    result.weightedMean = weighted / weights;
    result.weightedMeanSe = smallest / std::sqrt(weights);
    if (!std::isfinite(result.weightedMean))
        return DesignProblem{DesignField::Estimates,
            "estimates: the d′ are too large for their weighted mean to be held as a number; check them."};
    double farthest = 0; // the largest distance of a d′ from the mean, in its standard errors
    for (const DPrimeEstimate& e : estimates) {
        const double deviation = (e.dPrime - result.weightedMean) / e.standardError;
        farthest = std::max(farthest, std::abs(deviation));
        result.chiSquare += deviation * deviation;
    }
    result.df = static_cast<int>(estimates.size()) - 1;
    if (!std::isfinite(result.chiSquare))
        return DesignProblem{DesignField::Estimates,
            "estimates: a d′ lies " +
                (std::isfinite(farthest) ? shortestText(farthest) + " standard errors"
                                         : std::string("more standard errors than any number can hold")) +
                " from their weighted mean, so χ² is too large to compute, and p would be 0. With standard "
                "errors as small as " +
                shortestText(smallest) + ", check that they are standard errors."};
    const boost::math::chi_squared_distribution<double, NoThrowPolicy> distribution(result.df);
    result.p = boost::math::cdf(boost::math::complement(distribution, result.chiSquare));

    const double z = twoSidedZ(confidence);
    if (estimates.size() > largestPairedComparison) {
        result.notes.push_back("With " + std::to_string(estimates.size()) + " estimates there would be " +
            std::to_string(estimates.size() * (estimates.size() - 1) / 2) +
            " pairs, so they are not listed; the test " + "of equality covers them all. Compare at most " +
            std::to_string(largestPairedComparison) + " estimates to see each pair.");
        return result;
    }
    result.pairs.reserve(estimates.size() * (estimates.size() - 1) / 2);
    for (std::size_t i = 0; i < estimates.size(); ++i)
        for (std::size_t j = i + 1; j < estimates.size(); ++j) {
            DPrimeDifference pair;
            pair.first = i;
            pair.second = j;
            pair.firstLabel = estimates[i].label;
            pair.secondLabel = estimates[j].label;
            pair.difference = estimates[i].dPrime - estimates[j].dPrime;
            pair.standardError = std::hypot(estimates[i].standardError, estimates[j].standardError);
            pair.ci = {pair.difference - z * pair.standardError, pair.difference + z * pair.standardError};
            result.pairs.push_back(std::move(pair));
        }
    if (estimates.size() > 2)
        result.notes.emplace_back("The pairs' intervals are not adjusted for making several comparisons; widen them "
                                  "(Bonferroni: divide 1 − confidence by the number of pairs) before reading any one "
                                  "as a finding.");
    return result;
}

std::optional<DPrimeEstimate> estimateOf(const DesignResult& result, std::string label)
{
    if (!result.dPrime || !result.dPrimeSe)
        return std::nullopt;
    return DPrimeEstimate{std::move(label), *result.dPrime, *result.dPrimeSe};
}

std::optional<DPrimeEstimate> estimateOf(const AnalysisResult& result, std::string label)
{
    if (!result.dPrime || !result.dPrimeSe)
        return std::nullopt;
    return DPrimeEstimate{std::move(label), *result.dPrime, *result.dPrimeSe};
}

} // namespace varnelle::analysis
