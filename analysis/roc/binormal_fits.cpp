#include "analysis/roc/binormal_fits.h"

#include "analysis/numbers/normal_distribution.h"
#include "analysis/roc/bordered_tridiagonal.h"

#include <boost/math/special_functions/gamma.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace varnelle::analysis {

namespace {

enum class Model {
    Unequal, // parameters: the criteria, then a and b
    // The slope b held fixed; parameters: the criteria, then the shift as a
    // where b ≤ 1 and as μ = a/b, the signal mean on the noise scale, where
    // b > 1, so that both stay finite as b → 0 or b → ∞; d′ at b = 1. For
    // fixed b the log-likelihood is concave in these parameters (each bound
    // is linear in them, and the log of a normal probability between two
    // bounds is concave in the bounds: Pratt 1981), so Newton's method finds
    // its maximum wherever it has one.
    FixedSlope,
};

// Beyond these the normal tails underflow and the fit has run off towards a
// corner of the ROC square: it is then reported as not converging.
constexpr double largestLocation = 30;
constexpr double smallestSlope = 0.01;
constexpr double largestSlope = 100;
// A standard error beyond this means the likelihood is all but flat: the
// search has stopped on a plateau on its way to a corner, not at a maximum.
constexpr double largestStandardError = 100;

// The chi-squared upper tail, or nothing where Boost cannot find it.
std::optional<double> chiSquaredUpperTail(double value, int df)
{
    try {
        return boost::math::gamma_q(df / 2.0, value / 2);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool usable(double se)
{
    return std::isfinite(se) && se <= largestStandardError;
}

// A criterion as one row of the table sees it: x = b·c − a (x = c for
// noise), the normal tail on x's own side (Φ(x) for x ≤ 0, 1 − Φ(x) above),
// which keeps its digits where the other would lose them, and φ(x).
struct Bound {
    double x = 0;
    double tail = 0;
    double density = 0;

    double cdf() const { return x > 0 ? 1 - tail : tail; }
};

// One derivative of a cell's bounds: d(upper)/dθ and d(lower)/dθ for the
// parameter θ at `index`.
struct BoundDerivative {
    std::size_t index = 0;
    double upper = 0;
    double lower = 0;
};

// The log-likelihood of a rating table under the binormal model. The noise
// row's category k holds Φ(c_k) − Φ(c_{k−1}) of its trials, the signal row's
// Φ(b·c_k − a) − Φ(b·c_{k−1} − a), with c_{−1} = −∞ and c_{K−1} = +∞.
// Made for one fit on one thread: it keeps the bounds of the row it is
// working on.
class RatingLikelihood {
public:
    RatingLikelihood(
        const std::vector<double>& signal, const std::vector<double>& noise, Model model, double fixedSlope = 1)
        : signal_(signal)
        , noise_(noise)
        , model_(model)
        , fixedSlope_(fixedSlope)
        , criteria_(signal.size() - 1)
        , bounds_(criteria_)
    {
        for (std::size_t k = 0; k < signal.size(); ++k) {
            signalTotal_ += signal[k];
            noiseTotal_ += noise[k];
        }
    }

    std::size_t criteria() const { return criteria_; }
    std::size_t border() const { return model_ == Model::Unequal ? 2 : 1; }
    std::size_t parameters() const { return criteria_ + border(); }

    // a, the signal bounds' shift: x = b·c − a.
    double shift(const std::vector<double>& theta) const { return shiftScale() * theta[criteria_]; }
    // a over the shift parameter: 1, or b for a fixed slope above 1.
    double shiftScale() const { return model_ == Model::FixedSlope ? std::max(1.0, fixedSlope_) : 1.0; }
    double slope(const std::vector<double>& theta) const
    {
        return model_ == Model::Unequal ? theta[criteria_ + 1] : fixedSlope_;
    }

    bool feasible(const std::vector<double>& theta) const
    {
        for (std::size_t i = 0; i < criteria_; ++i)
            if (!(std::abs(theta[i]) <= largestLocation))
                return false;
        for (std::size_t j = 1; j < criteria_; ++j)
            if (!(theta[j] > theta[j - 1]))
                return false;
        const double b = slope(theta);
        if (!(b >= smallestSlope && b <= largestSlope))
            return false;
        // The signal's place on the noise scale, μ = a/b, bounds a where b
        // is above 1: a narrow signal distribution well inside the noise
        // range has an a far beyond the criteria (a = 56 at b = 45).
        const double scale = model_ == Model::Unequal ? std::max(1.0, b) : 1.0;
        return std::abs(theta[criteria_]) <= largestLocation * scale;
    }

    // The probability of category k in a row: noise (signal false) or signal.
    double cellProbability(const std::vector<double>& theta, bool signal, std::size_t k)
    {
        findBounds(theta, signal);
        return probability(k);
    }

    double logLikelihood(const std::vector<double>& theta)
    {
        if (!feasible(theta))
            return -std::numeric_limits<double>::infinity();
        double sum = 0;
        for (const bool signal : {false, true}) {
            findBounds(theta, signal);
            const std::vector<double>& counts = signal ? signal_ : noise_;
            for (std::size_t k = 0; k <= criteria_; ++k) {
                if (counts[k] == 0)
                    continue;
                const double p = probability(k);
                if (!(p > 0))
                    return -std::numeric_limits<double>::infinity();
                sum += counts[k] * std::log(p);
            }
        }
        return sum;
    }

    // The log-likelihood, its gradient, and the information matrix: the
    // negated Hessian (observed) or its expectation (Fisher's).
    double derivatives(const std::vector<double>& theta, bool expected, std::vector<double>& gradient,
        BorderedTridiagonal& information)
    {
        gradient.assign(parameters(), 0.0);
        double sum = 0;
        for (const bool signal : {false, true}) {
            findBounds(theta, signal);
            const std::vector<double>& counts = signal ? signal_ : noise_;
            const double total = signal ? signalTotal_ : noiseTotal_;
            for (std::size_t k = 0; k <= criteria_; ++k)
                sum += addCell(theta, signal, k, counts[k], total, expected, gradient, information);
        }
        return sum;
    }

private:
    void findBounds(const std::vector<double>& theta, bool signal)
    {
        const double a = signal ? shift(theta) : 0.0;
        const double b = signal ? slope(theta) : 1.0;
        for (std::size_t j = 0; j < criteria_; ++j) {
            Bound& bound = bounds_[j];
            bound.x = b * theta[j] - a;
            bound.tail = bound.x > 0 ? normalUpperTail(bound.x) : normalCdf(bound.x);
            bound.density = normalDensity(bound.x);
        }
    }

    // Φ(upper) − Φ(lower) of category k, from whichever tail keeps its digits;
    // the criteria rise, so a lower bound above 0 has its upper bound above 0 too.
    double probability(std::size_t k) const
    {
        const Bound* lower = k > 0 ? &bounds_[k - 1] : nullptr;
        const Bound* upper = k < criteria_ ? &bounds_[k] : nullptr;
        if (lower && lower->x > 0)
            return lower->tail - (upper ? upper->tail : 0.0);
        return (upper ? upper->cdf() : 1.0) - (lower ? lower->tail : 0.0);
    }

    double addCell(const std::vector<double>& theta, bool signal, std::size_t k, double count, double total,
        bool expected, std::vector<double>& gradient, BorderedTridiagonal& information) const
    {
        const double p = probability(k);
        if (!(p > 0))
            return count > 0 ? -std::numeric_limits<double>::infinity() : 0.0;
        const double b = signal ? slope(theta) : 1.0;
        const bool hasUpper = k < criteria_;
        const bool hasLower = k > 0;
        const double upperCriterion = hasUpper ? theta[k] : 0.0;
        const double lowerCriterion = hasLower ? theta[k - 1] : 0.0;

        // φ at each bound and its slope φ'(x) = −x·φ(x); nothing at an infinite bound.
        const double densityUpper = hasUpper ? bounds_[k].density : 0.0;
        const double densityLower = hasLower ? bounds_[k - 1].density : 0.0;
        const double slopeUpper = hasUpper ? -bounds_[k].x * densityUpper : 0.0;
        const double slopeLower = hasLower ? -bounds_[k - 1].x * densityLower : 0.0;

        std::array<BoundDerivative, 4> terms{};
        std::size_t used = 0;
        const std::size_t shiftIndex = criteria_;
        const std::size_t slopeIndex = criteria_ + 1;
        if (hasLower)
            terms[used++] = {k - 1, 0.0, b};
        if (hasUpper)
            terms[used++] = {k, b, 0.0};
        if (signal) {
            const double byShift = -shiftScale(); // ∂x/∂a, or ∂x/∂μ
            terms[used++] = {shiftIndex, hasUpper ? byShift : 0.0, hasLower ? byShift : 0.0};
            if (model_ == Model::Unequal)
                terms[used++] = {slopeIndex, hasUpper ? upperCriterion : 0.0, hasLower ? lowerCriterion : 0.0};
        }

        std::array<double, 4> first{}; // ∂P/∂θ
        for (std::size_t i = 0; i < used; ++i) {
            first[i] = densityUpper * terms[i].upper - densityLower * terms[i].lower;
            gradient[terms[i].index] += count * first[i] / p;
        }
        for (std::size_t i = 0; i < used; ++i) {
            for (std::size_t j = i; j < used; ++j) {
                if (expected) {
                    information.add(terms[i].index, terms[j].index, total * first[i] * first[j] / p);
                    continue;
                }
                if (count == 0)
                    continue;
                // ∂²P/∂θi∂θj; the slope's cross term with a criterion adds φ at that bound.
                double second =
                    slopeUpper * terms[i].upper * terms[j].upper - slopeLower * terms[i].lower * terms[j].lower;
                if (signal && model_ == Model::Unequal) {
                    const auto pairs = [&](std::size_t x, std::size_t y) {
                        return (terms[i].index == x && terms[j].index == y) ||
                            (terms[i].index == y && terms[j].index == x);
                    };
                    if (hasUpper && pairs(slopeIndex, k))
                        second += densityUpper;
                    if (hasLower && pairs(slopeIndex, k - 1))
                        second -= densityLower;
                }
                information.add(terms[i].index, terms[j].index, count * (first[i] * first[j] / (p * p) - second / p));
            }
        }
        return count > 0 ? count * std::log(p) : 0.0;
    }

    const std::vector<double>& signal_;
    const std::vector<double>& noise_;
    Model model_;
    double fixedSlope_;
    std::size_t criteria_;
    std::vector<Bound> bounds_; // of the row being worked on
    double signalTotal_ = 0;
    double noiseTotal_ = 0;
};

double dot(const std::vector<double>& x, const std::vector<double>& y)
{
    double sum = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        sum += x[i] * y[i];
    return sum;
}

std::vector<double> movedBy(const std::vector<double>& theta, const std::vector<double>& step, double length)
{
    std::vector<double> moved(theta);
    for (std::size_t i = 0; i < moved.size(); ++i)
        moved[i] += length * step[i];
    return moved;
}

// The Newton step from θ: (information)⁻¹·gradient, with the observed
// information where it is positive definite and Fisher's elsewhere.
std::optional<std::vector<double>> newtonStep(RatingLikelihood& likelihood, const std::vector<double>& theta,
    double& logLikelihood, std::vector<double>& gradient)
{
    BorderedTridiagonal observed(likelihood.criteria(), likelihood.border());
    logLikelihood = likelihood.derivatives(theta, false, gradient, observed);
    if (auto step = observed.solve(gradient))
        return step;
    BorderedTridiagonal fisher(likelihood.criteria(), likelihood.border());
    likelihood.derivatives(theta, true, gradient, fisher);
    return fisher.solve(gradient);
}

// The maximum of the log-likelihood from a feasible start, or nothing if it
// is not found: the search leaves the region where the model is finite, or
// runs out of iterations. Convergence: the Newton decrement gᵀ I⁻¹ g (Boyd
// and Vandenberghe 2004, 9.5.1), twice the expected gain of a full step,
// falls below 10⁻²⁰ of the log-likelihood, or below 10⁻¹⁰ of it when no step
// gains anything any more. Far from the maximum a step must gain a share of
// what it promises (Armijo); within one unit of log-likelihood the full
// Newton step is taken unless it loses more than rounding, since with large
// counts the log-likelihood cannot resolve the last gains. A last full step
// takes the parameters to within rounding of the maximum.
// Where a search from a feasible start stopped, and whether at the maximum.
struct Search {
    std::vector<double> theta;
    bool converged = false;
};

Search search(RatingLikelihood& likelihood, std::vector<double> theta)
{
    constexpr int iterations = 100;
    constexpr int halvings = 60;
    std::vector<double> gradient;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        double logLikelihood = 0;
        const auto step = newtonStep(likelihood, theta, logLikelihood, gradient);
        if (!step || !std::isfinite(logLikelihood))
            return {std::move(theta), false};
        const double decrement = dot(gradient, *step);
        const double scale = std::max(1.0, std::abs(logLikelihood));
        const double rounding = 1e-12 * scale;
        const bool nearMaximum = decrement < 1;
        bool converged = decrement <= 1e-20 * scale;
        if (!converged) {
            bool moved = false;
            double length = 1;
            for (int halving = 0; halving < halvings && !moved; ++halving, length /= 2) {
                std::vector<double> trial = movedBy(theta, *step, length);
                const double gain = likelihood.logLikelihood(trial) - logLikelihood;
                if (gain >= 1e-4 * length * decrement || (nearMaximum && length == 1 && gain >= -rounding)) {
                    theta = std::move(trial);
                    moved = true;
                }
            }
            if (!moved) {
                if (decrement > 1e-10 * scale)
                    return {std::move(theta), false};
                converged = true;
            }
        }
        if (converged) {
            std::vector<double> last = movedBy(theta, *step, 1);
            if (likelihood.logLikelihood(last) >= logLikelihood - rounding)
                theta = std::move(last);
            return {std::move(theta), true};
        }
    }
    return {std::move(theta), false};
}

std::optional<std::vector<double>> maximise(RatingLikelihood& likelihood, std::vector<double> theta)
{
    if (!likelihood.feasible(theta))
        return std::nullopt;
    Search found = search(likelihood, std::move(theta));
    if (!found.converged)
        return std::nullopt;
    return std::move(found.theta);
}

// A start from the empirical zROC: rates moved off 0 and 1 by the log-linear
// rule (Hautus 1995), a least-squares line z(H) = a + b·z(F) through the
// points (b fixed for the fixed-slope model), and each criterion midway
// between where the noise row and where the signal row put it.
std::vector<double> startingPoint(
    const std::vector<double>& signal, const std::vector<double>& noise, Model model, double fixedSlope = 1)
{
    const std::size_t criteria = signal.size() - 1;
    double signalTotal = 0;
    double noiseTotal = 0;
    for (std::size_t k = 0; k < signal.size(); ++k) {
        signalTotal += signal[k];
        noiseTotal += noise[k];
    }
    // Point j: "yes" from category j + 1 up.
    std::vector<double> zHit(criteria);
    std::vector<double> zFalseAlarm(criteria);
    double signalAbove = 0;
    double noiseAbove = 0;
    for (std::size_t j = criteria; j-- > 0;) {
        signalAbove += signal[j + 1];
        noiseAbove += noise[j + 1];
        zHit[j] = normalQuantile((signalAbove + 0.5) / (signalTotal + 1));
        zFalseAlarm[j] = normalQuantile((noiseAbove + 0.5) / (noiseTotal + 1));
    }

    double meanHit = 0;
    double meanFalseAlarm = 0;
    for (std::size_t j = 0; j < criteria; ++j) {
        meanHit += zHit[j] / static_cast<double>(criteria);
        meanFalseAlarm += zFalseAlarm[j] / static_cast<double>(criteria);
    }
    double b = fixedSlope;
    if (model == Model::Unequal) {
        double covariance = 0;
        double variance = 0;
        for (std::size_t j = 0; j < criteria; ++j) {
            covariance += (zFalseAlarm[j] - meanFalseAlarm) * (zHit[j] - meanHit);
            variance += (zFalseAlarm[j] - meanFalseAlarm) * (zFalseAlarm[j] - meanFalseAlarm);
        }
        if (variance > 0 && std::isfinite(covariance / variance))
            b = std::clamp(covariance / variance, 0.2, 5.0);
    }
    const double a = meanHit - b * meanFalseAlarm;

    std::vector<double> theta(criteria);
    for (std::size_t j = 0; j < criteria; ++j)
        theta[j] = (-zFalseAlarm[j] + (a - zHit[j]) / b) / 2;
    theta.push_back(model == Model::FixedSlope && b > 1 ? a / b : a);
    if (model == Model::Unequal)
        theta.push_back(b);
    return theta;
}

GoodnessOfFit goodnessOfFit(RatingLikelihood& likelihood, const std::vector<double>& theta,
    const std::vector<double>& signal, const std::vector<double>& noise)
{
    double signalTotal = 0;
    double noiseTotal = 0;
    for (std::size_t k = 0; k < signal.size(); ++k) {
        signalTotal += signal[k];
        noiseTotal += noise[k];
    }
    double g2 = 0;
    for (const bool isSignal : {false, true}) {
        const std::vector<double>& counts = isSignal ? signal : noise;
        const double total = isSignal ? signalTotal : noiseTotal;
        for (std::size_t k = 0; k < counts.size(); ++k)
            if (counts[k] > 0)
                g2 += 2 * counts[k] * std::log(counts[k] / (total * likelihood.cellProbability(theta, isSignal, k)));
    }
    GoodnessOfFit fit;
    fit.df = static_cast<int>(2 * likelihood.criteria() - likelihood.parameters());
    // With no degrees of freedom the model reproduces the table, and G² is 0
    // but for rounding, which grows with the counts.
    fit.g2 = fit.df > 0 ? std::max(0.0, g2) : 0.0;
    if (fit.df > 0)
        fit.p = chiSquaredUpperTail(fit.g2, fit.df);
    return fit;
}

// Criteria from the strictest down.
std::vector<double> strictestFirst(const std::vector<double>& theta, std::size_t criteria)
{
    return {std::make_reverse_iterator(theta.begin() + static_cast<std::ptrdiff_t>(criteria)), theta.rend()};
}

// Why a fit that was sought is not reported, when the profile below does not say more.
const char* const notConverged =
    " fit did not converge, so it is not reported: the search for the likelihood's maximum ran off towards a "
    "corner of the ROC square. More trials, or merging sparse categories, would help.";
const char* const tooFlat =
    " fit is not reported: the likelihood is so flat near its maximum that its parameters cannot be estimated "
    "(a standard error beyond 100), as happens with few trials. More trials would help.";

// The unequal-variance fit at a maximum, or nothing where its standard
// errors cannot be had.
std::optional<UnequalVarianceFit> unequalFitAt(RatingLikelihood& likelihood, const std::vector<double>& theta,
    const std::vector<double>& signal, const std::vector<double>& noise, double z)
{
    const std::size_t criteria = likelihood.criteria();
    UnequalVarianceFit fit;
    fit.a = theta[criteria];
    fit.b = theta[criteria + 1];
    fit.criteria = strictestFirst(theta, criteria);
    fit.logLikelihood = likelihood.logLikelihood(theta);
    fit.fit = goodnessOfFit(likelihood, theta, signal, noise);

    // A_z = Φ(a/s) and d_a = √2·a/s with s = √(1 + b²) (Macmillan and Creelman 2005, ch. 3).
    const double s = std::sqrt(1 + fit.b * fit.b);
    fit.dA = std::numbers::sqrt2 * fit.a / s;
    fit.az = normalCdf(fit.a / s);

    std::vector<double> gradient;
    BorderedTridiagonal information(likelihood.criteria(), likelihood.border());
    likelihood.derivatives(theta, false, gradient, information);
    const auto covariance = information.borderInverse();
    if (!covariance || !usable(std::sqrt((*covariance)[0][0])) || !usable(std::sqrt((*covariance)[1][1])))
        return std::nullopt;
    const auto& cov = *covariance;
    fit.aSe = std::sqrt(cov[0][0]);
    fit.bSe = std::sqrt(cov[1][1]);
    // Delta method: ∂d_a/∂a = √2/s, ∂d_a/∂b = −√2·a·b/s³.
    const double byA = std::numbers::sqrt2 / s;
    const double byB = -std::numbers::sqrt2 * fit.a * fit.b / (s * s * s);
    const double dAVariance = byA * byA * cov[0][0] + 2 * byA * byB * cov[0][1] + byB * byB * cov[1][1];
    fit.dASe = std::sqrt(std::max(0.0, dAVariance));
    fit.dACi = Interval{fit.dA - z * fit.dASe, fit.dA + z * fit.dASe};
    // A_z = Φ(d_a/√2), so se(A_z) = φ(d_a/√2)·se(d_a)/√2, and its interval is d_a's carried through Φ.
    fit.azSe = normalDensity(fit.dA / std::numbers::sqrt2) * fit.dASe / std::numbers::sqrt2;
    fit.azCi = Interval{normalCdf(fit.dACi.low / std::numbers::sqrt2), normalCdf(fit.dACi.high / std::numbers::sqrt2)};
    return fit;
}

// The largest likelihood at one slope b, as the unequal-variance model's
// parameters (the criteria, a and b): its maximum, or where the search ran
// towards a criterion or the shift at infinity, its supremum but for a
// share that the normal tails make negligible.
struct SlopeMaximum {
    std::vector<double> theta;
    double logLikelihood = 0;
    bool converged = false;
};

std::optional<SlopeMaximum> maximumAtSlope(
    const std::vector<double>& signal, const std::vector<double>& noise, double b)
{
    RatingLikelihood likelihood(signal, noise, Model::FixedSlope, b);
    std::vector<double> start = startingPoint(signal, noise, Model::FixedSlope, b);
    if (!likelihood.feasible(start))
        return std::nullopt;
    Search found = search(likelihood, std::move(start));
    const double logLikelihood = likelihood.logLikelihood(found.theta);
    if (!std::isfinite(logLikelihood))
        return std::nullopt;
    found.theta.back() = likelihood.shift(found.theta);
    found.theta.push_back(b);
    return SlopeMaximum{std::move(found.theta), logLikelihood, found.converged};
}

// Where the unequal-variance likelihood is largest when the search from the
// zROC finds no maximum: its profile over b, each point a concave fit at a
// fixed slope, on a grid from smallestSlope to largestSlope evenly spaced in
// log b. A largest value inside the grid is a start for the full fit; one at
// an end, with the profile rising towards it, means the likelihood has no
// maximum but grows as b → 0 or b → ∞.
std::variant<UnequalVarianceFit, std::string> unequalFitFromProfile(
    const std::vector<double>& signal, const std::vector<double>& noise, double z)
{
    constexpr int points = 25;
    // Log-likelihoods closer than this are alike: a G² difference of 2·10⁻⁶.
    constexpr double alike = 1e-6;
    std::vector<std::optional<SlopeMaximum>> profile;
    std::optional<std::size_t> best;
    for (int i = 0; i < points; ++i) {
        const double fraction = static_cast<double>(i) / (points - 1);
        const double b =
            std::clamp(smallestSlope * std::pow(largestSlope / smallestSlope, fraction), smallestSlope, largestSlope);
        profile.push_back(maximumAtSlope(signal, noise, b));
        if (profile.back() && (!best || profile.back()->logLikelihood > profile[*best]->logLikelihood))
            best = profile.size() - 1;
    }
    const std::string unequal = "The unequal-variance";
    if (!best)
        return unequal + notConverged;
    // Towards the ends of the grid the search at a fixed slope may stop at
    // the bounds on the criteria short of its maximum: the ends are the
    // outermost slopes whose maximum was found, and a profile that is
    // highest there, or higher still beyond, rises towards b → 0 or b → ∞.
    const double highest = profile[*best]->logLikelihood;
    std::optional<std::size_t> lowest;
    std::optional<std::size_t> highestSlope;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        if (profile[i] && profile[i]->converged) {
            lowest = lowest.value_or(i);
            highestSlope = i;
        }
    }
    if (!lowest)
        return unequal + notConverged;
    const auto risesTo = [&](std::size_t end, bool low) {
        return (low ? *best < end : *best > end) || profile[end]->logLikelihood >= highest - alike;
    };
    if (risesTo(*lowest, true))
        return unequal +
            " fit has no maximum: its likelihood keeps rising as the zROC slope b falls towards 0 (a signal "
            "distribution ever wider than the noise distribution), so it is not reported. This happens when the "
            "signal ratings crowd into the extreme categories, or when an end category that signal trials use has "
            "no noise trials.";
    if (risesTo(*highestSlope, false))
        return unequal +
            " fit has no maximum: its likelihood keeps rising as the zROC slope b grows without bound (a signal "
            "distribution ever narrower than the noise distribution), so it is not reported. This happens when the "
            "signal ratings crowd into one or two neighbouring categories, or when an end category that noise "
            "trials use has no signal trials.";

    RatingLikelihood likelihood(signal, noise, Model::Unequal);
    const auto found = maximise(likelihood, profile[*best]->theta);
    if (!found)
        return unequal + notConverged;
    if (auto fit = unequalFitAt(likelihood, *found, signal, noise, z))
        return std::move(*fit);
    return unequal + tooFlat;
}

} // namespace

std::variant<UnequalVarianceFit, std::string> fitUnequalVariance(
    const std::vector<double>& signal, const std::vector<double>& noise, double z)
{
    if (signal.size() < 3 || signal.size() != noise.size())
        return std::string("The unequal-variance fit needs at least three categories.");
    RatingLikelihood likelihood(signal, noise, Model::Unequal);
    if (const auto theta = maximise(likelihood, startingPoint(signal, noise, Model::Unequal)))
        if (auto fit = unequalFitAt(likelihood, *theta, signal, noise, z))
            return std::move(*fit);
    // The likelihood is not concave in a and b together, so the search from
    // the zROC may fail where a maximum exists; the profile finds it or says
    // where the likelihood goes instead.
    return unequalFitFromProfile(signal, noise, z);
}

std::variant<EqualVarianceFit, std::string> fitEqualVariance(
    const std::vector<double>& signal, const std::vector<double>& noise, double z)
{
    if (signal.size() < 2 || signal.size() != noise.size())
        return std::string("The equal-variance fit needs at least two categories.");
    RatingLikelihood likelihood(signal, noise, Model::FixedSlope, 1);
    const auto theta = maximise(likelihood, startingPoint(signal, noise, Model::FixedSlope, 1));
    if (!theta)
        return std::string("The equal-variance") + notConverged;

    const std::size_t criteria = likelihood.criteria();
    EqualVarianceFit fit;
    fit.dPrime = (*theta)[criteria];
    fit.criteria = strictestFirst(*theta, criteria);
    fit.logLikelihood = likelihood.logLikelihood(*theta);
    fit.fit = goodnessOfFit(likelihood, *theta, signal, noise);

    std::vector<double> gradient;
    BorderedTridiagonal information(likelihood.criteria(), likelihood.border());
    likelihood.derivatives(*theta, false, gradient, information);
    const auto covariance = information.borderInverse();
    if (!covariance || !usable(std::sqrt((*covariance)[0][0])))
        return std::string("The equal-variance") + tooFlat;
    fit.dPrimeSe = std::sqrt((*covariance)[0][0]);
    fit.dPrimeCi = Interval{fit.dPrime - z * fit.dPrimeSe, fit.dPrime + z * fit.dPrimeSe};
    return fit;
}

GoodnessOfFit equalVersusUnequal(const EqualVarianceFit& equal, const UnequalVarianceFit& unequal)
{
    GoodnessOfFit test;
    test.g2 = std::max(0.0, 2 * (unequal.logLikelihood - equal.logLikelihood));
    test.df = 1;
    test.p = chiSquaredUpperTail(test.g2, 1);
    return test;
}

} // namespace varnelle::analysis
