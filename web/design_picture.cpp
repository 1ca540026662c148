#include "web/design_picture.h"

#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/psychometric_series.h"

namespace varnelle::web {

namespace {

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

// A line's look as the page reads it: "solid", or its dashes and gaps in
// widths of the line, "4 2 1 2".
std::string dashText(const std::vector<double>& dashes)
{
    std::string text;
    for (const double length : dashes)
        text += (text.empty() ? "" : " ") + twelveDigits(length);
    return text.empty() ? "solid" : text;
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
    const double top = analysis::psychometricTop(entries);
    picture.x = {0, top, false, true, "d′", ticks(top)};
    picture.y = {0, 1, false, true, "proportion correct (Pc)", {}};
    for (int tenth = 0; tenth <= 10; tenth += 2)
        picture.y.ticks.emplace_back(tenth / 10.0, twelveDigits(tenth / 10.0));

    // The chosen design's curve first, so that it leads the key.
    std::vector<std::string> drawn;
    for (const analysis::PsychometricCurve& curve : analysis::psychometricCurves()) {
        Layer layer;
        layer.points = analysis::curvePoints(curve, entries.alternatives, top);
        if (layer.points.empty())
            continue; // m-AFC's curve needs its m
        layer.name = analysis::curveTitle(curve, entries.alternatives);
        layer.kind = "line";
        layer.colour = analysis::curveColourName(curve.look.colour);
        layer.look = dashText(curve.look.dashes);
        drawn.push_back(layer.name);
        if (analysis::isChosenCurve(curve, entries.design, entries.model))
            picture.layers.insert(picture.layers.begin(), std::move(layer));
        else
            picture.layers.push_back(std::move(layer));
    }

    const std::string design = analysis::designTitle(entries.design, entries.alternatives, entries.model);
    std::string list;
    for (const std::string& name : drawn)
        list += (list.empty() ? "" : ", ") + name;
    picture.description = "The proportion correct against d′ for " + list + "; the " + design +
        " curve, the design chosen, comes first in the key.";
    const auto shown = analysis::psychometricCase(entries);
    if (!shown) {
        picture.caption = designPrompt(entries);
        picture.description += " No case is drawn yet.";
        return picture;
    }
    if (!shown->interval.empty())
        picture.layers.push_back({shown->intervalName, "line", "vermillion", "solid", shown->interval, {}});
    if (shown->observed)
        picture.layers.push_back({"observed", "points", "vermillion", "circle", {*shown->observed}, {}});
    if (shown->corrected)
        picture.layers.push_back({"corrected", "points", "orange", "square", {*shown->corrected}, {}});
    picture.caption = shown->caption;
    picture.description += " " + shown->caption + ".";
    return picture;
}

} // namespace varnelle::web
