#include "web/rating_pictures.h"

#include "analysis/numbers/normal_distribution.h"
#include "analysis/numbers/report_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace varnelle::web {

namespace {

std::vector<std::pair<double, std::string>> ticks(double from, double to, double step)
{
    std::vector<std::pair<double, std::string>> marks;
    for (double at = std::ceil(from / step) * step; at <= to + 1e-9; at += step)
        marks.emplace_back(at, at == 0 ? std::string("0") : twelveDigits(at));
    return marks;
}

// The ROC curve of the zROC line z(H) = intercept + slope·z(F).
analysis::PointSeries binormalCurve(double intercept, double slope)
{
    analysis::PointSeries points{{0, 0}};
    constexpr int samples = 161;
    for (int i = 0; i < samples; ++i) {
        const double z = -8 + 16.0 * i / (samples - 1);
        points.push_back({analysis::normalCdf(z), analysis::normalCdf(intercept + slope * z)});
    }
    points.push_back({1, 1});
    return points;
}

std::string count(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

Picture rocCurve(const analysis::RatingAnalysis& analysis)
{
    Picture picture;
    picture.title = "ROC curve";
    picture.aspect = 1;
    picture.x = {0, 1, false, true, "false alarm rate (F)", ticks(0, 1, 0.2)};
    picture.y = {0, 1, false, true, "hit rate (H)", ticks(0, 1, 0.2)};
    analysis::PointSeries points;
    for (const analysis::RocPoint& at : analysis.points)
        points.push_back({at.falseAlarmRate, at.hitRate});
    analysis::PointSeries empirical{{0, 0}};
    empirical.insert(empirical.end(), points.begin(), points.end());
    empirical.push_back({1, 1});
    picture.layers.push_back({"chance", "line", "grey", "dot", {{0, 0}, {1, 1}}, {}});
    picture.layers.push_back({"empirical ROC", "line", "blue", "solid", empirical, {}});
    std::string caption = "AUC = " + tableNumber(analysis.empirical.auc);
    if (const auto& fit = analysis.unequalVariance) {
        picture.layers.push_back({"unequal-variance fit", "line", "orange", "dash", binormalCurve(fit->a, fit->b), {}});
        caption +=
            "; A_z = " + tableNumber(fit->az) + " (a = " + tableNumber(fit->a) + ", b = " + tableNumber(fit->b) + ")";
    }
    if (const auto& fit = analysis.equalVariance) {
        picture.layers.push_back({"equal-variance fit", "line", "green", "dashDot", binormalCurve(fit->dPrime, 1), {}});
        caption += "; d′ = " + tableNumber(fit->dPrime) + " (equal variance)";
    }
    picture.layers.push_back({"cut-off points", "points", "vermillion", "circle", points, {}});
    picture.caption = caption;
    picture.description = "The empirical ROC curve of the rating table through its " +
        count(analysis.points.size(), "cut-off point", "cut-off points") + ", area " +
        tableNumber(analysis.empirical.auc) +
        (analysis.unequalVariance
                ? ", with the unequal-variance binormal fit (A_z " + tableNumber(analysis.unequalVariance->az) + ")"
                : std::string()) +
        (analysis.equalVariance ? " and the equal-variance fit (d′ " + tableNumber(analysis.equalVariance->dPrime) + ")"
                                : std::string()) +
        ". The diagonal is chance.";
    return picture;
}

analysis::PointSeries line(double intercept, double slope, double low, double high)
{
    return {{low, intercept + slope * low}, {high, intercept + slope * high}};
}

Picture zRoc(const analysis::RatingAnalysis& analysis)
{
    Picture picture;
    picture.title = "zROC";
    picture.aspect = 1;
    analysis::PointSeries points;
    std::size_t withoutZ = 0;
    double low = -2;
    double high = 2;
    for (const analysis::RocPoint& at : analysis.points) {
        if (at.falseAlarmRate <= 0 || at.falseAlarmRate >= 1 || at.hitRate <= 0 || at.hitRate >= 1) {
            ++withoutZ;
            continue;
        }
        const analysis::PicturePoint z{
            analysis::normalQuantile(at.falseAlarmRate), analysis::normalQuantile(at.hitRate)};
        points.push_back(z);
        low = std::min({low, z.x, z.y});
        high = std::max({high, z.x, z.y});
    }
    low = std::floor(low * 2 - 1) / 2; // half a unit of room, on a half unit
    high = std::ceil(high * 2 + 1) / 2;
    const double step = high - low > 8 ? 2 : 1;
    picture.x = {low, high, false, true, "z(F)", ticks(low, high, step)};
    picture.y = {low, high, false, true, "z(H)", ticks(low, high, step)};
    picture.layers.push_back({"chance", "line", "grey", "dot", line(0, 1, low, high), {}});
    std::string caption;
    const auto add = [&caption](const std::string& part) { caption += (caption.empty() ? "" : "; ") + part; };
    if (const auto& fit = analysis.unequalVariance) {
        picture.layers.push_back({"unequal-variance fit (slope b = " + tableNumber(fit->b) + ")", "line", "orange",
            "dash", line(fit->a, fit->b, low, high), {}});
        add("z(H) = " + tableNumber(fit->a) + " + " + tableNumber(fit->b) + "·z(F)");
    }
    if (const auto& fit = analysis.equalVariance) {
        picture.layers.push_back(
            {"equal-variance fit", "line", "green", "dashDot", line(fit->dPrime, 1, low, high), {}});
        add("equal variance: z(H) = " + tableNumber(fit->dPrime) + " + z(F)");
    }
    picture.layers.push_back({"cut-off points", "points", "vermillion", "circle", points, {}});
    if (withoutZ > 0)
        add(count(withoutZ, "point", "points") + " at a rate of 0 or 1 cannot be drawn in z");
    if (!analysis.unequalVariance && !analysis.equalVariance)
        add("no fit: the notes say why");
    picture.caption = caption;
    picture.description = "The zROC of the rating table: " + count(points.size(), "point", "points") + " in z" +
        (analysis.unequalVariance ? ", with the fitted line of intercept " + tableNumber(analysis.unequalVariance->a) +
                    " and slope " + tableNumber(analysis.unequalVariance->b)
                                  : std::string()) +
        ". The diagonal is chance.";
    return picture;
}

} // namespace

Picture ratingPicture(const analysis::RatingAnalysis& analysis, int number)
{
    return number == 1 ? zRoc(analysis) : rocCurve(analysis);
}

} // namespace varnelle::web
