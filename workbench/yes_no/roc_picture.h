#pragma once

#include "workbench/pictures/picture.h"

class QLineSeries;
class QScatterSeries;

namespace varnelle::workbench {

// ROC space: false alarm rate across, hit rate up. The chance line, the
// observed point, its iso-sensitivity curve (every point of the same d′),
// the curves of the interval's ends when there is one, and the iso-bias
// curve (every point of the same c) through the point.
class RocPicture : public Picture {
    Q_OBJECT

public:
    explicit RocPicture(QWidget* parent = nullptr);

protected:
    void draw(const analysis::AnalysisResult& result) override;
    void clear() override;

private:
    QLineSeries* chance_ = nullptr;
    QLineSeries* isoSensitivity_ = nullptr;
    QLineSeries* intervalLow_ = nullptr;
    QLineSeries* intervalHigh_ = nullptr;
    QLineSeries* isoBias_ = nullptr;
    QScatterSeries* observed_ = nullptr;
    QScatterSeries* corrected_ = nullptr;
};

} // namespace varnelle::workbench
