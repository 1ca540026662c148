#pragma once

#include "analysis/planning/plan_request.h"
#include "workbench/pictures/picture.h"

class QLineSeries;
class QScatterSeries;

namespace varnelle::workbench {

// A plan's picture: the power (or the half-width) against the number of
// people or trials, as the library's curve gives it, with the power or
// half-width wanted drawn across and the answer marked on the curve.
class PlanPicture : public Picture {
    Q_OBJECT

public:
    explicit PlanPicture(QWidget* parent = nullptr);

    // Draws the curve, or, given none, nothing but the reason why not.
    void showPlan(const analysis::PlanCurve* curve, const QString& whyNot = {});

protected:
    // A yes–no case has no plan; nothing is drawn for it.
    void draw(const analysis::AnalysisResult& /*result*/) override { }
    void clear() override;

private:
    void drawCurve(const analysis::PlanCurve& curve);

    QLineSeries* curve_ = nullptr;
    QLineSeries* second_ = nullptr;
    QLineSeries* target_ = nullptr;
    QScatterSeries* answer_ = nullptr;
};

} // namespace varnelle::workbench
