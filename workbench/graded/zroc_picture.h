#pragma once

#include "workbench/pictures/picture.h"

class QLineSeries;
class QScatterSeries;

namespace varnelle::analysis {
struct RatingAnalysis;
}

namespace varnelle::workbench {

// The zROC of a rating table, square: z of the false alarm rate across, z of
// the hit rate up. Its points (those at a rate of 0 or 1 have no z and are
// counted under it), the unequal-variance fit's line z(H) = a + b·z(F) with
// its slope, the equal-variance fit's line of slope 1, and chance.
class ZRocPicture : public Picture {
    Q_OBJECT

public:
    explicit ZRocPicture(QWidget* parent = nullptr);

    void showRatings(const analysis::RatingAnalysis* analysis, const QString& whyNot = {});

protected:
    void draw(const analysis::AnalysisResult& result) override; // never asked for: this picture has no 2×2 table
    void clear() override;

private:
    void drawRatings(const analysis::RatingAnalysis& analysis);

    QLineSeries* chance_ = nullptr;
    QLineSeries* unequal_ = nullptr;
    QLineSeries* equal_ = nullptr;
    QScatterSeries* points_ = nullptr;
};

} // namespace varnelle::workbench
