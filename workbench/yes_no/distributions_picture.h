#pragma once

#include "workbench/pictures/picture.h"

class QLineSeries;

namespace varnelle::workbench {

// The two equal-variance normal distributions of signal detection: noise at
// 0 and signal at d′, the criterion, and shaded the hit and false-alarm
// areas beyond it. Drawn from the rates the measures use, after any correction.
class DistributionsPicture : public Picture {
    Q_OBJECT

public:
    explicit DistributionsPicture(QWidget* parent = nullptr);

protected:
    void draw(const analysis::AnalysisResult& result) override;
    void clear() override;

private:
    QLineSeries* noise_ = nullptr;
    QLineSeries* signal_ = nullptr;
    QLineSeries* criterion_ = nullptr;
    QLineSeries* hitEdge_ = nullptr; // the top of the hit area
    QLineSeries* falseAlarmEdge_ = nullptr; // the top of the false-alarm area
    QLineSeries* hitBase_ = nullptr;
    QLineSeries* falseAlarmBase_ = nullptr;
};

} // namespace varnelle::workbench
