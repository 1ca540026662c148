#include "web/page_texts.h"

#include "analysis/numbers/number_format.h"
#include "analysis/numbers/report_text.h"
#include "analysis/two_by_two/measure_catalogue.h"
#include "analysis/two_by_two/result_fields.h"

#include <cmath>
#include <cstdio>

namespace varnelle::web {

namespace {

const std::string absentMark = analysis::absentMark;

// The library's rule for the text of a number a person reads: rounded, with
// the true minus sign, never "−0.0000".
std::string places(double value, int digits)
{
    return analysis::rounded(value, {digits, false, analysis::MinusSign::True});
}

// 0.95 as "95": twelve significant digits hide the binary representation.
std::string percentText(double proportion)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", proportion * 100);
    return text;
}

std::string withInterval(const std::optional<double>& value, const std::optional<analysis::Interval>& interval)
{
    if (!value)
        return "undefined";
    if (!interval)
        return places(*value, 4);
    return places(*value, 4) + " (" + places(interval->low, 4) + " to " + places(interval->high, 4) + ")";
}

std::vector<std::pair<double, std::string>> evenTicks(double from, double to, double step, int digits)
{
    std::vector<std::pair<double, std::string>> ticks;
    const auto first = static_cast<long>(std::ceil(from / step - 1e-9));
    const auto last = static_cast<long>(std::floor(to / step + 1e-9));
    for (long i = first; i <= last; ++i)
        ticks.emplace_back(static_cast<double>(i) * step, places(static_cast<double>(i) * step, digits));
    return ticks;
}

Axis unitAxis(const std::string& title)
{
    return {0, 1, false, true, title, evenTicks(0, 1, 0.2, 1)};
}

Picture distributions(const analysis::AnalysisResult& result)
{
    Picture picture;
    picture.title = "Distributions";
    const auto series = analysis::distributionSeries(result);
    picture.y = {0, 0.5, false, true, "density", evenTicks(0, 0.5, 0.1, 1)};
    if (!series) {
        picture.x = {-4, 4, false, true, "evidence (noise SD units)", evenTicks(-4, 4, 2, 0)};
        picture.message = "No d′ to draw: the notes say why.";
        picture.description = picture.message;
        return picture;
    }
    const double dPrime = *result.dPrime;
    picture.x = {series->from, series->to, false, true, "evidence (noise SD units)",
        evenTicks(series->from, series->to, series->to - series->from > 12 ? 2 : 1, 0)};
    const analysis::PointSeries floor{{series->hits.front().x, 0}, {series->to, 0}};
    picture.layers = {
        {"hits", "band", "orange", "solid", series->hits, floor},
        {"false alarms", "band", "blue", "hatch", series->falseAlarms, floor},
        {"noise", "line", "blue", "solid", series->noise, {}},
        {"signal", "line", "vermillion", "solid", series->signal, {}},
        {"criterion", "line", "grey", "dash", {{series->criterion, 0}, {series->criterion, 0.5}}, {}},
    };
    picture.caption = "d′ = " + places(dPrime, 4) + ", c = " + places(*result.c, 4) +
        " (H = " + places(result.hitRate, 4) + ", F = " + places(result.falseAlarmRate, 4) + ")";
    picture.description =
        "Two normal distributions of equal spread: noise centred at 0 and signal at d′ = " + places(dPrime, 4) +
        ". The criterion stands at " + places(series->criterion, 4) + "; beyond it lie the hits, " +
        places(result.hitRate, 4) + " of the signal, and the false alarms, " + places(result.falseAlarmRate, 4) +
        " of the noise.";
    return picture;
}

Picture rocSpace(const analysis::AnalysisResult& result)
{
    const analysis::RocSpaceSeries series = analysis::rocSpaceSeries(result);
    Picture picture;
    picture.title = "ROC space";
    picture.aspect = 1; // ROC space is a square
    picture.x = unitAxis("false alarm rate (F)");
    picture.y = unitAxis("hit rate (H)");
    const std::string interval = percentText(result.options.confidence) + " % interval of d′";
    picture.layers = {
        {"chance", "line", "grey", "dot", series.chance, {}},
        {"same d′", "line", "blue", "solid", series.sameDPrime, {}},
        {interval, "line", "skyBlue", "dash", series.intervalLow, {}},
        {interval, "line", "skyBlue", "dash", series.intervalHigh, {}},
        {"same c", "line", "green", "dashDot", series.sameC, {}},
        {"observed", "points", "vermillion", "circle", {series.observed}, {}},
    };
    if (series.corrected)
        picture.layers.push_back({"corrected", "points", "orange", "square", {*series.corrected}, {}});
    const bool moved = series.corrected.has_value();
    picture.caption = "H = " + places(result.rawHitRate, 4) + ", F = " + places(result.rawFalseAlarmRate, 4);
    if (moved)
        picture.caption += "; corrected H = " + places(result.hitRate, 4) + ", F = " + places(result.falseAlarmRate, 4);
    if (!result.dPrime || !result.c) {
        picture.description = "ROC space with the observed point at false alarm rate " +
            places(result.rawFalseAlarmRate, 4) + " and hit rate " + places(result.rawHitRate, 4) +
            "; without a finite d′ there are no curves through it.";
        return picture;
    }
    picture.caption += "; d′ = " + places(*result.dPrime, 4) + ", c = " + places(*result.c, 4);
    picture.description = std::string("ROC space: the ") + (moved ? "corrected" : "observed") +
        " point at false alarm rate " + places(result.falseAlarmRate, 4) + " and hit rate " +
        places(result.hitRate, 4) + ", on the curve of every point with d′ = " + places(*result.dPrime, 4) +
        (result.dPrimeCi ? " (dashed, the interval's ends " + places(result.dPrimeCi->low, 4) + " and " +
                    places(result.dPrimeCi->high, 4) + ")"
                         : std::string()) +
        ", and on the curve of every point with c = " + places(*result.c, 4) + ". The diagonal is chance.";
    return picture;
}

Picture predictiveValues(const analysis::AnalysisResult& result, analysis::BaseRateScale scale)
{
    const analysis::PredictiveValueSeries series = analysis::predictiveValueSeries(result, scale);
    Picture picture;
    picture.title = "Predictive values";
    picture.y = unitAxis("predictive value");
    if (series.logarithmic) {
        picture.x = {series.lowest, 1, true, true, "base rate (logarithmic)", {}};
        for (double tick = series.lowest; tick <= 1.0000001; tick *= 10)
            picture.x.ticks.emplace_back(tick, analysis::shortestText(std::pow(10, std::round(std::log10(tick)))));
    } else {
        picture.x = unitAxis("base rate");
    }
    picture.layers = {
        {"PPV interval", "band", "vermillion", "solid", series.ppvHigh, series.ppvLow},
        {"NPV interval", "band", "blue", "hatch", series.npvHigh, series.npvLow},
        {"PPV", "line", "vermillion", "solid", series.ppv, {}},
        {"NPV", "line", "blue", "dash", series.npv, {}},
    };
    if (series.chosen) {
        const double chosen = *series.chosen;
        picture.layers.push_back({"chosen base rate", "line", "grey", "dot", {{chosen, 0}, {chosen, 1}}, {}});
        if (result.ppv)
            picture.layers.push_back(
                {"PPV at the base rate", "points", "vermillion", "circle", {{chosen, *result.ppv}}, {}});
        if (result.npv)
            picture.layers.push_back({"NPV at the base rate", "points", "blue", "square", {{chosen, *result.npv}}, {}});
    }
    const std::optional<double> chosen = result.input.baseRate;
    char shown[32] = "";
    if (chosen)
        std::snprintf(shown, sizeof shown, "%.6g", *chosen);
    picture.caption = chosen ? std::string("At a base rate of ") + shown + ": PPV " +
            withInterval(result.ppv, result.ppvCi) + ", NPV " + withInterval(result.npv, result.npvCi)
                             : "No base rate chosen: give one to mark its PPV and NPV.";
    char lowest[32];
    std::snprintf(lowest, sizeof lowest, "%.6g", series.lowest);
    picture.description = std::string("PPV and NPV for every base rate from ") + (series.logarithmic ? lowest : "0") +
        " to 1" + (series.logarithmic ? " on a logarithmic scale" : "") + ", for sensitivity " +
        places(result.sensitivity, 4) + " and specificity " + places(result.specificity, 4) +
        (series.ppvLow.empty() ? "" : ", with their interval bands") + ".";
    if (chosen)
        picture.description += " " + picture.caption + ".";
    return picture;
}

std::string people(long count, const char* one, const char* many)
{
    return count == 1 ? std::string("1 ") + one : std::to_string(count) + " " + many;
}

Picture thousandPeople(const analysis::AnalysisResult& result)
{
    using analysis::PeopleIcons;
    Picture picture;
    picture.title = "1,000 people";
    picture.aspect = static_cast<double>(PeopleIcons::rows) / PeopleIcons::columns; // square cells
    // Row 0 at the top.
    picture.x = {-0.5, PeopleIcons::columns - 0.5, false, false, "", {}};
    picture.y = {PeopleIcons::rows - 0.5, -0.5, false, false, "", {}};
    const auto icons = analysis::peopleIcons(result);
    if (!icons) {
        picture.message = "Give a base rate to see 1,000 people.";
        picture.description = picture.message;
        return picture;
    }
    const analysis::NaturalFrequencies& counts = icons->people;
    picture.layers = {
        {people(counts.truePositives, "true positive", "true positives"), "icons", "vermillion", "circle",
            icons->groups[0], {}},
        {people(counts.falsePositives, "false positive", "false positives"), "icons", "blue", "square",
            icons->groups[1], {}},
        {people(counts.falseNegatives, "false negative", "false negatives"), "icons", "orange", "triangle",
            icons->groups[2], {}},
        {people(counts.trueNegatives, "true negative", "true negatives"), "icons", "skyBlue", "diamond",
            icons->groups[3], {}},
    };
    const long positives = counts.truePositives + counts.falsePositives;
    picture.caption = positives == 0 ? "Of the 1,000 people, no one tests positive."
                                     : "Of the " + std::to_string(positives) + " people who test positive, " +
            std::to_string(counts.truePositives) + " have the condition.";
    picture.description = "1,000 people at a base rate of " + places(result.input.baseRate.value_or(0), 4) + ": " +
        std::to_string(counts.truePositives) + " true positives, " + std::to_string(counts.falseNegatives) +
        " false negatives, " + std::to_string(counts.falsePositives) + " false positives and " +
        std::to_string(counts.trueNegatives) + " true negatives. " + picture.caption;
    return picture;
}

} // namespace

std::string tableNumber(const std::optional<double>& value)
{
    return value ? places(*value, 4) : absentMark;
}

std::string twelveDigits(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

std::string fullNumber(double value)
{
    return analysis::rounded(value, analysis::displayFullDigits);
}

std::string tableInterval(const std::optional<analysis::Interval>& interval)
{
    return interval ? places(interval->low, 4) + " to " + places(interval->high, 4) : absentMark;
}

std::string intervalHeader(const analysis::Options* options)
{
    return intervalHeader(options ? std::optional(options->confidence) : std::nullopt);
}

std::string intervalHeader(std::optional<double> confidence)
{
    return confidence ? percentText(*confidence) + " % interval" : "Interval";
}

std::string intervalMethodText(std::string_view name, analysis::IntervalMethod method)
{
    const analysis::MeasureEntry* measure = analysis::measureByName(name);
    return measure ? analysis::intervalMethodText(*measure, method) : std::string();
}

std::string casePrompt(analysis::CaseTexts::Kind kind)
{
    return kind == analysis::CaseTexts::Kind::Rates
        ? "Type the hit rate and the false alarm rate; their numbers of trials give the intervals."
        : "Type the four counts of the table; every measure follows as you type. The base rate is optional.";
}

MeasureHelp measureHelpOf(std::string_view name)
{
    MeasureHelp help;
    const analysis::MeasureEntry* measure = analysis::measureByName(name);
    if (!measure)
        return help;
    const std::string wilson = analysis::intervalMethodText(*measure, analysis::IntervalMethod::Wilson);
    const std::string exact = analysis::intervalMethodText(*measure, analysis::IntervalMethod::Exact);
    help.interval = wilson == exact ? wilson : wilson + " or " + exact;
    help.definition = measure->definition;
    help.source = measure->source;
    return help;
}

Picture yesNoPicture(const analysis::AnalysisResult& result, int number, analysis::BaseRateScale scale)
{
    switch (number) {
    case 0:
        return distributions(result);
    case 1:
        return rocSpace(result);
    case 2:
        return predictiveValues(result, scale);
    default:
        return thousandPeople(result);
    }
}

} // namespace varnelle::web
