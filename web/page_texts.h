#pragma once

#include "analysis/two_by_two/analysis_result.h"
#include "analysis/two_by_two/case_reading.h"
#include "analysis/two_by_two/picture_series.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnelle::web {

// The texts of the page's tables, in the workbench's words and digits.

// Four places with a true minus sign, "∞", or the absent mark "—".
std::string tableNumber(const std::optional<double>& value);
// Twelve significant digits at most: a tick, a threshold or a count in a caption.
std::string twelveDigits(double value);
// Every digit, for the cell's title.
std::string fullNumber(double value);
// "0.6501 to 3.4675", or the absent mark.
std::string tableInterval(const std::optional<analysis::Interval>& interval);
// "95 % interval" at the options' level, or "Interval" without one.
std::string intervalHeader(const analysis::Options* options);
std::string intervalHeader(std::optional<double> confidence);
// How a measure's interval is found ("Wilson score", "log", ...), or empty.
std::string intervalMethodText(std::string_view measure, analysis::IntervalMethod method);
// What to type while the case gives no result.
std::string casePrompt(analysis::CaseTexts::Kind kind);

struct MeasureHelp {
    std::string definition;
    std::string source;
    std::string interval; // how its interval is found, by either method
};
MeasureHelp measureHelpOf(std::string_view measure);

// A picture as the page draws it: axes with their ticks, and layers of
// points each named for the key (an unnamed layer is not in the key).
struct Axis {
    double from = 0; // at the left or the bottom
    double to = 1;
    bool logarithmic = false;
    bool shown = true;
    std::string title;
    std::vector<std::pair<double, std::string>> ticks;
};

struct Layer {
    std::string name;
    std::string kind; // "line", "band" (between points and base), "points", "icons"
    std::string colour; // "blue", "orange", "vermillion", "skyBlue", "green", "grey", "purple", "wine"
    // A line's "solid", "dash", "dot", "dashDot", or its dashes and gaps in
    // widths of the line ("4 2 1 2"); "hatch" for a band; the marker of points or icons.
    std::string look;
    analysis::PointSeries points;
    analysis::PointSeries base;
};

struct Picture {
    std::string title;
    std::string caption;
    std::string description; // the text alternative
    std::string message; // why nothing is drawn, if nothing is
    double aspect = 0; // height over width, or 0 for any
    Axis x;
    Axis y;
    std::vector<Layer> layers;
};

// The pictures of a yes–no result, by number: distributions, ROC space,
// predictive values and 1,000 people.
inline constexpr int yesNoPictureCount = 4;
Picture yesNoPicture(const analysis::AnalysisResult& result, int number, analysis::BaseRateScale scale);

} // namespace varnelle::web
