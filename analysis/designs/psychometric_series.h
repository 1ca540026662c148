#pragma once

#include "analysis/designs/design.h"
#include "analysis/two_by_two/picture_series.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnelle::analysis {

struct DesignEntryAnalysis;

// The point series the picture of psychometric functions is drawn from, so
// that the workbench and the page draw the same curves, in the same looks,
// from the library's functions.

inline constexpr int psychometricSamples = 121; // points along each curve

// The colours curves take, apart from those of the case's point and interval
// (vermillion): the Okabe–Ito colours that colour-blind readers tell apart
// (Okabe and Ito 2008), and wine beside them.
enum class CurveColour { Blue, Purple, Green, Orange, SkyBlue, Grey, Wine };
inline constexpr std::size_t curveColourCount = 7;

std::string_view curveColourName(CurveColour colour); // "blue", "purple", "skyBlue", ...
std::uint32_t curveColourRgb(CurveColour colour); // 0x0072B2, ...

// How one curve is drawn: a colour and a dash pattern, its dashes and gaps
// in widths of the line, alternately (none for a solid line).
struct CurveLook {
    CurveColour colour = CurveColour::Blue;
    std::vector<double> dashes;

    bool operator==(const CurveLook&) const = default;
};

// The look of the curve in this place: the colours in turn, and a dash
// pattern of its own for every place (the first solid, then dashes, dots and
// their mixes, made longer as the places go on), so that no two curves look
// alike however many designs there are, in colour or in print.
CurveLook curveLook(std::size_t place);

// One curve of the picture: a design's, or a design's under one of its models.
struct PsychometricCurve {
    Design design = Design::TwoAfc;
    std::optional<SameDifferentModel> model; // a design with a model has a curve for each
    CurveLook look;
};

// Every curve, in the catalogue's order, each in its own look.
std::vector<PsychometricCurve> psychometricCurves();

// "2-AFC", "4-AFC" with its alternatives (else "m-AFC"), "same–different,
// differencing": how the key names the curve.
std::string curveTitle(const PsychometricCurve& curve, std::optional<int> alternatives);

// Whether the curve is the one of the design (and model) chosen.
bool isChosenCurve(const PsychometricCurve& curve, Design design, std::optional<SameDifferentModel> model);

// The d′ axis runs from 0 to this: at least 5, far enough for the case's d′
// and its interval, a whole number, never past 128 (where every design's
// 1 − Pc is below the smallest double).
double psychometricTop(const DesignEntryAnalysis& entries);

// The proportion correct along the curve from d′ = 0 to top, at `samples`
// evenly spaced points; for a design with a model, the best an observer
// reaches with as many same as different trials. None for m-AFC without
// its alternatives.
PointSeries curvePoints(
    const PsychometricCurve& curve, std::optional<int> alternatives, double top, int samples = psychometricSamples);

// The case on the picture. Forced choice: the point d′ comes from, on its
// curve, and the stretch of the curve its interval spans (from 0 where the
// interval starts below it). Same–different: the observed proportion
// correct at the d′ of the two rates, its interval drawn across at that
// height. The caption says it in numbers ("triangle: Pc = 0.4000 (24 of
// 60), chance 0.3333; d′ = 1.4720, 95 % interval …").
struct PsychometricCase {
    std::optional<PicturePoint> observed; // as counted, where d′ comes from it
    std::optional<PicturePoint> corrected; // where the correction moved the proportion d′ comes from
    PointSeries interval; // empty without an interval of d′
    std::string intervalName; // "95 % interval of d′"
    std::string caption;
};

// None without a result.
std::optional<PsychometricCase> psychometricCase(const DesignEntryAnalysis& entries, int samples = psychometricSamples);

} // namespace varnelle::analysis
