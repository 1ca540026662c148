#pragma once

#include "analysis/designs/design.h"
#include "analysis/designs/psychometric_series.h"
#include "workbench/pictures/picture.h"

#include <optional>
#include <utility>
#include <vector>

class QLineSeries;
class QScatterSeries;

namespace varnelle::analysis {
struct DesignEntryAnalysis;
} // namespace varnelle::analysis

namespace varnelle::workbench {

// Every design's psychometric function, the proportion correct Pc against
// d′, as the library's series give them: a curve for each design of the
// catalogue (m-AFC for the alternatives chosen; a design with a model once
// for each model), each in its own look. The chosen design's curve is drawn
// thicker, with the case on it: the point d′ comes from and the stretch of
// the curve its interval spans. For same–different the point is the
// observed proportion correct at the d′ of the two rates, its interval
// drawn across at that height.
class PsychometricPicture : public Picture {
    Q_OBJECT

public:
    explicit PsychometricPicture(QWidget* parent = nullptr);

    // Draws the curves and the case, or the curves and, under them, why
    // there is no case yet.
    void showDesign(const analysis::DesignEntryAnalysis& entries, const QString& whyNot = {});

    // The object name of a design's curve: "triangle", "mafc",
    // "same-different independent".
    static QString curveName(analysis::Design design, std::optional<analysis::SameDifferentModel> model = {});

protected:
    // A yes–no case has no psychometric function; nothing is drawn for it.
    void draw(const analysis::AnalysisResult& /*result*/) override { }
    void clear() override;

private:
    struct Curve {
        analysis::PsychometricCurve curve;
        QLineSeries* series;
        QPen pen;
    };

    void drawCurves(std::optional<int> alternatives, double top);
    void drawCase(const analysis::DesignEntryAnalysis& entries);

    std::vector<Curve> curves_;
    QLineSeries* interval_ = nullptr;
    QScatterSeries* observed_ = nullptr;
    QScatterSeries* corrected_ = nullptr;
    // What the curves are drawn for now: they change only with these.
    std::optional<int> drawnAlternatives_;
    double drawnTop_ = 0;
    std::optional<std::pair<analysis::Design, std::optional<analysis::SameDifferentModel>>> drawnChoice_;
};

} // namespace varnelle::workbench
