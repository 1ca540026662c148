#include "analysis/paired/paired_proportions.h"

#include "analysis/two_by_two/proportion_intervals.h"
#include "analysis/two_by_two/screening_measures.h"

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace varnelle::analysis {

namespace {

// A bad argument is a NaN to check, never an exception.
using Policy = boost::math::policies::policy<boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

} // namespace

std::optional<Interval> newcombePairedInterval(const PairedOutcomes& o, double z)
{
    const double n = o.total();
    if (n <= 0)
        return std::nullopt;
    const double a = o.both;
    const double b = o.firstOnly;
    const double c = o.secondOnly;
    const double d = o.neither;
    const double p1 = o.first() / n;
    const double p2 = o.second() / n;
    const Interval first = wilsonInterval(o.first(), n, z);
    const Interval second = wilsonInterval(o.second(), n, z);

    // φ of the table, 0 where a margin is empty; ad − bc is brought n/2
    // nearer 0 where it is positive, and not past it.
    const double margins = (a + b) * (c + d) * (a + c) * (b + d);
    double phi = 0;
    if (margins > 0) {
        const double cross = crossDifference(a, d, b, c);
        phi = (cross > 0 ? std::max(cross - n / 2, 0.0) : cross) / std::sqrt(margins);
    }
    const double lowFirst = p1 - first.low;
    const double highFirst = first.high - p1;
    const double lowSecond = p2 - second.low;
    const double highSecond = second.high - p2;
    const double below =
        std::sqrt(std::max(lowFirst * lowFirst - 2 * phi * lowFirst * highSecond + highSecond * highSecond, 0.0));
    const double above =
        std::sqrt(std::max(highFirst * highFirst - 2 * phi * highFirst * lowSecond + lowSecond * lowSecond, 0.0));
    const double difference = (b - c) / n;
    return Interval{std::max(difference - below, -1.0), std::min(difference + above, 1.0)};
}

McNemarTest mcnemarTest(double firstOnly, double secondOnly)
{
    McNemarTest test;
    const double discordant = firstOnly + secondOnly;
    if (discordant <= 0)
        return test;
    test.discordant = true;
    const double gap = firstOnly - secondOnly;
    test.chiSquare = gap * gap / discordant;
    test.p = boost::math::cdf(
        boost::math::complement(boost::math::chi_squared_distribution<double, Policy>(1), test.chiSquare));
    if (!(discordant <= largestExactDiscordant)) {
        test.exactP.reset();
        test.midP.reset();
        return test;
    }
    const boost::math::binomial_distribution<double, Policy> binomial(discordant, 0.5);
    const double fewer = std::min(firstOnly, secondOnly);
    const double atMost = boost::math::cdf(binomial, fewer);
    const double at = boost::math::pdf(binomial, fewer);
    test.exactP = std::min(1.0, 2 * atMost);
    test.midP = std::min(1.0, 2 * atMost - at);
    return test;
}

std::optional<RatioEstimate> relativeProportion(const PairedOutcomes& o, double z)
{
    const double first = o.first();
    const double second = o.second();
    if (first == 0 && second == 0)
        return std::nullopt;
    RatioEstimate estimate;
    estimate.value = second == 0 ? std::numeric_limits<double>::infinity() : first / second;
    // Without discordant pairs the counts give no spread, and with an empty
    // margin an infinite one: then 0.5 is added to each cell.
    const double discordant = o.firstOnly + o.secondOnly;
    estimate.halfAdded = discordant == 0 || first == 0 || second == 0;
    const double add = estimate.halfAdded ? 0.5 : 0;
    const double a = o.both + add;
    const double b = o.firstOnly + add;
    const double c = o.secondOnly + add;
    const double centre = std::log((a + b) / (a + c));
    const double spread = z * std::sqrt((b + c) / ((a + b) * (a + c)));
    Interval interval{std::exp(centre - spread), std::exp(centre + spread)};
    if (first == 0)
        interval.low = 0;
    if (second == 0)
        interval.high = std::numeric_limits<double>::infinity();
    estimate.interval = holding(interval, estimate.value);
    return estimate;
}

double crossDifference(double a, double d, double b, double c)
{
    const double bc = b * c;
    const double lost = std::fma(-b, c, bc); // bc less its rounded product
    return std::fma(a, d, -bc) + lost;
}

std::optional<double> cohensKappa(const PairedOutcomes& o)
{
    if (o.total() <= 0)
        return std::nullopt;
    // κ = 2(ad − bc) / ((a + b)(b + d) + (a + c)(c + d)), the observed less
    // the chance agreement over the chance disagreement, each times n²; the
    // cross difference kept to its last digits, the denominator a sum of
    // products of margins, which loses none. It is 0 only where each test
    // gives everyone one result.
    const double a = o.both;
    const double b = o.firstOnly;
    const double c = o.secondOnly;
    const double d = o.neither;
    const double chance = (a + b) * (b + d) + (a + c) * (c + d);
    if (!(chance > 0))
        return std::nullopt;
    return 2 * crossDifference(a, d, b, c) / chance;
}

} // namespace varnelle::analysis
