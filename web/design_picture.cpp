#include "web/design_picture.h"

#include "analysis/designs/design_catalogue.h"
#include "analysis/numbers/report_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace varnelle::web {

namespace {

using analysis::Design;
using analysis::SameDifferentModel;

constexpr int samples = 121;
constexpr double shortestTop = 5; // the d′ axis runs at least this far, where most curves are near 1
constexpr double longestTop = 128; // past this every design's 1 − Pc is below the smallest double

struct Look {
    const char* colour;
    const char* dash;
};
// A colour and a dash each, so that no two curves look alike in print.
const Look looks[] = {{"blue", "solid"}, {"green", "dash"}, {"orange", "dot"}, {"skyBlue", "dashDot"}, {"grey", "dash"},
    {"blue", "dot"}, {"green", "dashDot"}, {"orange", "solid"}};

// The proportion correct of a design at d′: for a design with two rates,
// the best an observer reaches with as many same as different trials.
double proportionCorrect(Design design, std::optional<SameDifferentModel> model, int alternatives, double dPrime)
{
    const auto planned = analysis::plannedProportionCorrect(design,
        analysis::designEntry(design).takesAlternatives ? std::optional<double>(alternatives) : std::nullopt, model,
        dPrime);
    const auto* proportion = std::get_if<analysis::Proportion>(&planned);
    return proportion ? proportion->value : std::nan("");
}

std::vector<std::pair<double, std::string>> ticks(double top)
{
    double step = 1;
    for (const double each : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0})
        if (top / each <= 8) {
            step = each;
            break;
        }
    std::vector<std::pair<double, std::string>> marks;
    for (double at = 0; at <= top + 1e-9; at += step)
        marks.emplace_back(at, twelveDigits(at));
    return marks;
}

} // namespace

std::string designPrompt(const analysis::DesignEntryAnalysis& entries)
{
    return analysis::designEntry(entries.design).takesModel
        ? "Type the four counts of same and different pairs to see d′."
        : "Type the number correct and the trials, or the percent correct, to see d′.";
}

Picture designPicture(const analysis::DesignEntryAnalysis& entries)
{
    Picture picture;
    picture.title = "Psychometric functions";
    const auto& result = entries.result;
    double top = shortestTop;
    if (result && result->dPrime)
        top = std::max(top, *result->dPrime);
    if (result && result->dPrimeCi)
        top = std::max(top, result->dPrimeCi->high);
    top = std::min(std::ceil(top), longestTop);
    picture.x = {0, top, false, true, "d′", ticks(top)};
    picture.y = {0, 1, false, true, "proportion correct (Pc)", {}};
    for (int tenth = 0; tenth <= 10; tenth += 2)
        picture.y.ticks.emplace_back(tenth / 10.0, twelveDigits(tenth / 10.0));

    // The chosen design's curve first, so that it leads the key.
    std::vector<std::pair<Design, std::optional<SameDifferentModel>>> curves;
    for (const analysis::DesignEntry& entry : analysis::designCatalogue()) {
        if (entry.takesModel) {
            curves.emplace_back(entry.design, SameDifferentModel::IndependentObservation);
            curves.emplace_back(entry.design, SameDifferentModel::Differencing);
        } else {
            curves.emplace_back(entry.design, std::nullopt);
        }
    }
    const auto chosen = std::find_if(curves.begin(), curves.end(), [&](const auto& curve) {
        return curve.first == entries.design && (!curve.second || curve.second == entries.model);
    });
    const std::size_t chosenAt = static_cast<std::size_t>(std::distance(curves.begin(), chosen));
    std::vector<std::string> drawn;
    std::vector<Layer> layers;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const auto& [design, model] = curves[i];
        const bool takesAlternatives = analysis::designEntry(design).takesAlternatives;
        // m-AFC's curve needs its m.
        if (takesAlternatives && !entries.alternatives)
            continue;
        Layer layer;
        layer.name = analysis::designTitle(design, takesAlternatives ? entries.alternatives : std::nullopt, model);
        layer.kind = "line";
        layer.colour = looks[i % std::size(looks)].colour;
        layer.look = looks[i % std::size(looks)].dash;
        for (int at = 0; at < samples; ++at) {
            const double dPrime = top * at / (samples - 1);
            layer.points.push_back(
                {dPrime, proportionCorrect(design, model, entries.alternatives.value_or(2), dPrime)});
        }
        drawn.push_back(layer.name);
        if (i == chosenAt)
            layers.insert(layers.begin(), std::move(layer));
        else
            layers.push_back(std::move(layer));
    }
    picture.layers = std::move(layers);

    const std::string design = analysis::designTitle(entries.design, entries.alternatives, entries.model);
    std::string list;
    for (const std::string& name : drawn)
        list += (list.empty() ? "" : ", ") + name;
    picture.description = "The proportion correct against d′ for " + list + "; the " + design +
        " curve, the design chosen, comes first in the key.";
    if (!result) {
        picture.caption = designPrompt(entries);
        picture.description += " No case is drawn yet.";
        return picture;
    }

    // Forced choice: the point d′ comes from, on the curve. Same–different:
    // the proportion correct observed, at the d′ of the two rates.
    const bool sameDifferent = analysis::designEntry(result->design).takesModel;
    const double height = sameDifferent ? result->proportionCorrect : result->usedProportion.value;
    const bool moved = !sameDifferent && height != result->proportionCorrect;
    std::string caption = analysis::designTitle(result->design, result->alternatives, result->model) + ": ";
    if (sameDifferent)
        caption +=
            "H = " + tableNumber(result->hitRate->value) + ", F = " + tableNumber(result->falseAlarmRate->value) + ", ";
    caption += "Pc = " + tableNumber(result->proportionCorrect);
    if (!sameDifferent && entries.input && entries.input->correct && entries.input->trials)
        caption += " (" + twelveDigits(*entries.input->correct) + " of " + twelveDigits(*entries.input->trials) + ")";
    if (moved)
        caption += ", " + tableNumber(height) + " after the correction";
    caption += ", chance " + tableNumber(result->chance);
    if (!result->dPrime) {
        picture.caption = caption + "; no d′";
        picture.description += " " + picture.caption + ".";
        return picture;
    }
    const double dPrime = *result->dPrime;
    caption += "; d′ = " + tableNumber(dPrime);
    if (result->dPrimeCi) {
        const double low = std::max(0.0, result->dPrimeCi->low); // d′ is never below 0: the note says so
        const double high = result->dPrimeCi->high;
        Layer stretch{twelveDigits(result->options.confidence * 100) + " % interval of d′", "line", "vermillion",
            "solid", {}, {}};
        const int alternatives = result->alternatives.value_or(2);
        for (int at = 0; at < samples; ++at) {
            const double x = low + (high - low) * at / (samples - 1);
            stretch.points.push_back(
                {x, sameDifferent ? height : proportionCorrect(result->design, result->model, alternatives, x)});
        }
        picture.layers.push_back(std::move(stretch));
        caption += ", " + twelveDigits(result->options.confidence * 100) + " % interval " +
            tableNumber(result->dPrimeCi->low) + " to " + tableNumber(high);
    }
    picture.layers.push_back({moved ? "corrected" : "observed", "points", moved ? "orange" : "vermillion",
        moved ? "square" : "circle", {{dPrime, height}}, {}});
    picture.caption = caption;
    picture.description += " " + caption + ".";
    return picture;
}

} // namespace varnelle::web
