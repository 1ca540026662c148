#pragma once

#include "analysis/roc/cutoff.h"
#include "workbench/pictures/picture.h"

#include <optional>

class QLineSeries;
class QScatterSeries;

namespace varnelle::analysis {
struct RatingAnalysis;
}

namespace varnelle::workbench {

struct LoadedScores;

// The empirical ROC curve, square, with chance. For a rating table: its
// points, one a cut-off between neighbouring ratings, and the fitted
// unequal- and equal-variance binormal curves. For scores: each score's
// curve, the threshold of largest Youden's J and the cut-off chosen.
class GradedRocPicture : public Picture {
    Q_OBJECT

public:
    explicit GradedRocPicture(QWidget* parent = nullptr);

    void showRatings(const analysis::RatingAnalysis* analysis, const QString& whyNot = {});
    void showScores(
        const LoadedScores* scores, const std::optional<analysis::Cutoff>& cutoff, const QString& whyNot = {});

protected:
    void draw(const analysis::AnalysisResult& result) override; // never asked for: this picture has no 2×2 table
    void clear() override;

private:
    void drawRatings(const analysis::RatingAnalysis& analysis);
    void drawScores(const LoadedScores& scores, const std::optional<analysis::Cutoff>& cutoff);

    QLineSeries* chance_ = nullptr;
    QLineSeries* empirical_ = nullptr;
    QLineSeries* second_ = nullptr;
    QLineSeries* unequal_ = nullptr;
    QLineSeries* equal_ = nullptr;
    QScatterSeries* points_ = nullptr;
    QScatterSeries* youden_ = nullptr;
    QScatterSeries* cutoff_ = nullptr;
};

// Points (F, H) of the binormal ROC curve z(H) = intercept + slope·z(F),
// from (0, 0) to (1, 1).
QList<QPointF> binormalCurve(double intercept, double slope);

} // namespace varnelle::workbench
