#pragma once

#include "workbench/pictures/picture.h"

class QLineSeries;
class QScatterSeries;

namespace varnelle::analysis {
struct PairedAnalysis;
}

namespace varnelle::workbench {

// The two tests in ROC space, square, with chance: each test at (1 −
// specificity, sensitivity), with the intervals of both as bars across the
// point. A test whose sensitivity or specificity is absent is not drawn.
class PairedRocPicture : public Picture {
    Q_OBJECT

public:
    explicit PairedRocPicture(QWidget* parent = nullptr);

    // Draws the analysis, or, given nullptr, nothing but the reason why not.
    void showPaired(const analysis::PairedAnalysis* analysis, const QString& whyNot = {});

protected:
    void draw(const analysis::AnalysisResult& result) override; // never asked for: no single 2×2 table
    void clear() override;

private:
    struct TestSeries {
        QScatterSeries* point = nullptr;
        QLineSeries* across = nullptr; // the interval of 1 − specificity
        QLineSeries* down = nullptr; // the interval of sensitivity
    };
    void drawPaired(const analysis::PairedAnalysis& analysis);

    QLineSeries* chance_ = nullptr;
    TestSeries a_;
    TestSeries b_;
};

} // namespace varnelle::workbench
