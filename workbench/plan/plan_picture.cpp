#include "workbench/plan/plan_picture.h"

#include "analysis/files/header_binding.h"
#include "workbench/common/table_cells.h"

#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace varnelle::workbench {

namespace {

QList<QPointF> points(const std::vector<analysis::PlanPoint>& curve)
{
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(curve.size()));
    for (const analysis::PlanPoint& point : curve)
        list.append({point.count, point.value});
    return list;
}

// A count as the table writes it: 1,234.
QString whole(double count)
{
    return QString::fromStdString(analysis::groupedNumber(static_cast<unsigned long long>(count)));
}

} // namespace

PlanPicture::PlanPicture(QWidget* parent)
    : Picture(tr("Power against N"), parent)
{
    target_ = makeLine(tr("wanted"), palette_colours::grey, Qt::DashLine);
    target_->setObjectName(QStringLiteral("wanted"));
    add(target_);
    second_ = makeLine(QString(), palette_colours::orange, Qt::DashLine);
    second_->setObjectName(QStringLiteral("second"));
    add(second_);
    curve_ = makeLine(QString(), palette_colours::blue);
    curve_->setObjectName(QStringLiteral("curve"));
    QPen pen = curve_->pen();
    pen.setWidthF(2.5);
    curve_->setPen(pen);
    add(curve_);
    answer_ =
        markerSeries(tr("the answer"), palette_colours::vermillion, QScatterSeries::MarkerShapeCircle, markerSize);
    answer_->setObjectName(QStringLiteral("answer"));
    add(answer_);
    xAxis->setLabelFormat(QStringLiteral("%.0f"));
    yAxis->setLabelFormat(QStringLiteral("%.2f"));
    setTickSteps(xAxis,
        {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 1e5, 2e5, 5e5, 1e6, 2e6, 5e6, 1e7,
            1e8, 1e9});
    setTickSteps(yAxis, {0.01, 0.02, 0.05, 0.1, 0.2, 0.25, 0.5, 1});
}

void PlanPicture::clear()
{
    for (QXYSeries* series : std::initializer_list<QXYSeries*>{curve_, second_, target_, answer_})
        series->clear();
}

void PlanPicture::showPlan(const analysis::PlanCurve* curve, const QString& whyNot)
{
    if (!curve || curve->points.empty()) {
        showDrawing(nullptr, whyNot);
        return;
    }
    showDrawing([this, curve] { drawCurve(*curve); });
}

void PlanPicture::drawCurve(const analysis::PlanCurve& curve)
{
    curve_->setName(QString::fromStdString(curve.curveName));
    curve_->replace(points(curve.points));
    second_->setName(QString::fromStdString(curve.secondName));
    second_->replace(points(curve.second));
    const double first = curve.points.front().count;
    const double last = curve.points.back().count;
    if (curve.target)
        target_->replace({{first, *curve.target}, {last, *curve.target}});
    else
        target_->clear();
    answer_->replace({{curve.answer.count, curve.answer.value}});

    // Power from 0 to 1; a half-width from 0 to the widest drawn, at most the
    // tenfold of the one wanted so that the curve's far left does not flatten the rest.
    double top = 1;
    if (!curve.power) {
        top = 0;
        for (const auto* series : {&curve.points, &curve.second})
            for (const analysis::PlanPoint& point : *series)
                top = std::max(top, point.value);
        if (curve.target)
            top = std::min(top, 10 * *curve.target);
    }
    changeAxes([&] {
        padAxis(xAxis, first, last, markerSize);
        padAxis(yAxis, 0, top, markerSize);
    });
    xAxis->setTitleText(QString::fromStdString(curve.countLabel));
    yAxis->setTitleText(QString::fromStdString(curve.valueLabel));

    const QString count = QString::fromStdString(curve.countLabel).toLower();
    QString caption = tr("%1 %2: %3 %4")
                          .arg(whole(curve.answer.count), count, QString::fromStdString(curve.valueLabel).toLower(),
                              displayNumber(curve.answer.value));
    if (curve.target)
        caption += tr(" (%1 wanted)").arg(displayNumber(*curve.target));
    setCaption(caption);
    setDescription(tr("%1 against %2, from %3 to %4. %5")
                       .arg(QString::fromStdString(curve.curveName), count, whole(first), whole(last), caption));
}

} // namespace varnelle::workbench
