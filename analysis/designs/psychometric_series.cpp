#include "analysis/designs/psychometric_series.h"

#include "analysis/designs/design_analysis.h"
#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/design_entries.h"
#include "analysis/numbers/report_text.h"

#include <algorithm>
#include <cmath>

namespace varnelle::analysis {

namespace {

constexpr double shortestTop = 5; // the d′ axis runs at least this far, where most curves are near 1
constexpr double longestTop = 128; // past this every design's 1 − Pc is below the smallest double

// Each colour's name, as the page's palette knows it, and its value, in the
// order of CurveColour.
struct NamedColour {
    std::string_view name;
    std::uint32_t rgb;
};
constexpr NamedColour curveColours[curveColourCount] = {{"blue", 0x0072B2}, {"purple", 0xCC79A7}, {"green", 0x009E73},
    {"orange", 0xE69F00}, {"skyBlue", 0x56B4E9}, {"grey", 0x999999}, {"wine", 0x882255}};

// The dash patterns named by their shapes: solid, dashed, dotted, dash-dot
// and dash-dot-dot. Those after them are made (see curveLook()).
const std::vector<double> namedDashes[] = {{}, {4, 2}, {1, 2}, {4, 2, 1, 2}, {4, 2, 1, 2, 1, 2}};

// A long dash and one to three dots, the dash 3 widths longer for every
// three patterns: each differs from every other and from the named ones.
std::vector<double> madeDashes(std::size_t number)
{
    const std::size_t longer = number / 3; // whole threes of patterns before this one
    std::vector<double> dashes{7 + 3 * static_cast<double>(longer), 2};
    for (std::size_t dot = 0; dot <= number % 3; ++dot)
        dashes.insert(dashes.end(), {1, 2});
    return dashes;
}

std::string number(double value)
{
    return rounded(value, displayDigits);
}

// The proportion correct of a curve's design at d′.
double proportionCorrect(Design design, std::optional<SameDifferentModel> model, int alternatives, double dPrime)
{
    const auto planned = plannedProportionCorrect(design,
        designEntry(design).takesAlternatives ? std::optional<double>(alternatives) : std::nullopt, model, dPrime);
    const auto* proportion = std::get_if<Proportion>(&planned);
    return proportion ? proportion->value : std::nan("");
}

} // namespace

std::string_view curveColourName(CurveColour colour)
{
    return curveColours[static_cast<std::size_t>(colour)].name;
}

std::uint32_t curveColourRgb(CurveColour colour)
{
    return curveColours[static_cast<std::size_t>(colour)].rgb;
}

CurveLook curveLook(std::size_t place)
{
    CurveLook look;
    look.colour = static_cast<CurveColour>(place % curveColourCount);
    look.dashes = place < std::size(namedDashes) ? namedDashes[place] : madeDashes(place - std::size(namedDashes));
    return look;
}

std::vector<PsychometricCurve> psychometricCurves()
{
    std::vector<PsychometricCurve> curves;
    for (const DesignEntry& entry : designCatalogue()) {
        if (!entry.takesModel) {
            curves.push_back({entry.design, std::nullopt, curveLook(curves.size())});
            continue;
        }
        for (const SameDifferentModel model :
            {SameDifferentModel::IndependentObservation, SameDifferentModel::Differencing})
            curves.push_back({entry.design, model, curveLook(curves.size())});
    }
    return curves;
}

std::string curveTitle(const PsychometricCurve& curve, std::optional<int> alternatives)
{
    return designTitle(curve.design, alternatives, curve.model);
}

bool isChosenCurve(const PsychometricCurve& curve, Design design, std::optional<SameDifferentModel> model)
{
    return curve.design == design && (!curve.model || curve.model == model);
}

double psychometricTop(const DesignEntryAnalysis& entries)
{
    double top = shortestTop;
    if (entries.result && entries.result->dPrime)
        top = std::max(top, *entries.result->dPrime);
    if (entries.result && entries.result->dPrimeCi)
        top = std::max(top, entries.result->dPrimeCi->high);
    return std::min(std::ceil(top), longestTop);
}

PointSeries curvePoints(const PsychometricCurve& curve, std::optional<int> alternatives, double top, int samples)
{
    const bool takesAlternatives = designEntry(curve.design).takesAlternatives;
    if (takesAlternatives && !alternatives)
        return {};
    samples = std::max(samples, 2);
    PointSeries points;
    points.reserve(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const double dPrime = top * i / (samples - 1);
        points.push_back({dPrime, proportionCorrect(curve.design, curve.model, alternatives.value_or(2), dPrime)});
    }
    return points;
}

std::optional<PsychometricCase> psychometricCase(const DesignEntryAnalysis& entries, int samples)
{
    if (!entries.result)
        return std::nullopt;
    const DesignResult& result = *entries.result;
    PsychometricCase shown;
    const bool sameDifferent = designEntry(result.design).takesModel;
    const double height = sameDifferent ? result.proportionCorrect : result.usedProportion.value;
    const bool moved = !sameDifferent && height != result.proportionCorrect;
    std::string caption = designTitle(result.design, result.alternatives, result.model) + ": ";
    if (sameDifferent && result.hitRate && result.falseAlarmRate)
        caption += "H = " + number(result.hitRate->value) + ", F = " + number(result.falseAlarmRate->value) + ", ";
    caption += "Pc = " + number(result.proportionCorrect);
    if (!sameDifferent && entries.input && entries.input->correct && entries.input->trials)
        caption += " (" + countText(*entries.input->correct) + " of " + countText(*entries.input->trials) + ")";
    if (moved)
        caption += ", " + number(height) + " after the correction";
    caption += ", chance " + number(result.chance);
    if (!result.dPrime) {
        shown.caption = caption + "; no d′";
        return shown;
    }
    const double dPrime = *result.dPrime;
    (moved ? shown.corrected : shown.observed) = PicturePoint{dPrime, height};
    caption += "; d′ = " + number(dPrime);
    if (result.dPrimeCi) {
        const double low = std::max(0.0, result.dPrimeCi->low); // d′ is never below 0: the note says so
        const double high = result.dPrimeCi->high;
        samples = std::max(samples, 2);
        const int alternatives = result.alternatives.value_or(2);
        for (int i = 0; i < samples; ++i) {
            const double x = i + 1 == samples ? high : low + (high - low) * i / (samples - 1);
            shown.interval.push_back(
                {x, sameDifferent ? height : proportionCorrect(result.design, result.model, alternatives, x)});
        }
        const std::string level = percentText(result.options.confidence);
        shown.intervalName = level + " % interval of d′";
        caption += ", " + level + " % interval " + number(result.dPrimeCi->low) + " to " + number(high);
    }
    shown.caption = caption;
    return shown;
}

} // namespace varnelle::analysis
