#include "workbench/yes_no/roc_picture.h"

#include "analysis/two_by_two/analysis_result.h"
#include "analysis/two_by_two/picture_series.h"
#include "workbench/common/table_cells.h"

#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

namespace varnelle::workbench {

RocPicture::RocPicture(QWidget* parent)
    : Picture(tr("ROC space"), parent)
{
    chance_ = makeLine(tr("chance"), palette_colours::grey, Qt::DotLine);
    chance_->append({{0, 0}, {1, 1}});
    isoSensitivity_ = makeLine(tr("same d′"), palette_colours::blue);
    intervalLow_ = makeLine(tr("interval of d′"), palette_colours::skyBlue, Qt::DashLine);
    intervalLow_->setObjectName(QStringLiteral("interval of d′, low"));
    intervalHigh_ = makeLine(tr("interval of d′"), palette_colours::skyBlue, Qt::DashLine);
    intervalHigh_->setObjectName(QStringLiteral("interval of d′, high"));
    isoBias_ = makeLine(tr("same c"), palette_colours::green, Qt::DashDotLine);
    observed_ =
        markerSeries(tr("observed"), palette_colours::vermillion, QScatterSeries::MarkerShapeCircle, markerSize);
    corrected_ =
        markerSeries(tr("corrected"), palette_colours::orange, QScatterSeries::MarkerShapeRectangle, markerSize);
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{
             chance_, isoSensitivity_, intervalLow_, intervalHigh_, isoBias_, observed_, corrected_})
        add(series);
    for (QValueAxis* axis : {xAxis, yAxis}) {
        setTickSteps(axis, {0.2, 0.5, 1});
        axis->setLabelFormat(QStringLiteral("%.1f"));
        padAxis(axis, 0, 1, markerSize);
    }
    xAxis->setTitleText(tr("false alarm rate (F)"));
    yAxis->setTitleText(tr("hit rate (H)"));
    setAspect(1); // ROC space is a square
}

void RocPicture::clear()
{
    for (QXYSeries* series : std::initializer_list<QXYSeries*>{
             isoSensitivity_, intervalLow_, intervalHigh_, isoBias_, observed_, corrected_})
        series->clear();
}

void RocPicture::draw(const analysis::AnalysisResult& result)
{
    const analysis::RocSpaceSeries series = analysis::rocSpaceSeries(result);
    observed_->replace({{series.observed.x, series.observed.y}});
    const bool moved = series.corrected.has_value();
    corrected_->replace(moved ? QList<QPointF>{{series.corrected->x, series.corrected->y}} : QList<QPointF>{});
    QString caption =
        tr("H = %1, F = %2").arg(displayNumber(result.rawHitRate), displayNumber(result.rawFalseAlarmRate));
    if (moved)
        caption +=
            tr("; corrected H = %1, F = %2").arg(displayNumber(result.hitRate), displayNumber(result.falseAlarmRate));
    if (!result.dPrime || !result.c) {
        for (QLineSeries* series : {isoSensitivity_, intervalLow_, intervalHigh_, isoBias_})
            series->clear();
        setCaption(caption);
        setDescription(tr("ROC space with the observed point at false alarm rate %1 and hit rate %2; without a "
                          "finite d′ there are no curves through it.")
                           .arg(displayNumber(result.rawFalseAlarmRate))
                           .arg(displayNumber(result.rawHitRate)));
        return;
    }
    isoSensitivity_->replace(pointList(series.sameDPrime));
    if (result.dPrimeCi) {
        const QString name = tr("%1 % interval of d′").arg(QString::number(result.options.confidence * 100, 'g', 12));
        intervalLow_->setName(name);
        intervalHigh_->setName(name);
        intervalLow_->replace(pointList(series.intervalLow));
        intervalHigh_->replace(pointList(series.intervalHigh));
    } else {
        intervalLow_->clear();
        intervalHigh_->clear();
    }
    isoBias_->replace(pointList(series.sameC));
    setCaption(caption + tr("; d′ = %1, c = %2").arg(displayNumber(*result.dPrime), displayNumber(*result.c)));
    setDescription(tr("ROC space: the %1 point at false alarm rate %2 and hit rate %3, on the curve of every "
                      "point with d′ = %4%5, and on the curve of every point with c = %6. The diagonal is "
                      "chance.")
                       .arg(moved ? tr("corrected") : tr("observed"))
                       .arg(displayNumber(result.falseAlarmRate))
                       .arg(displayNumber(result.hitRate))
                       .arg(displayNumber(*result.dPrime))
                       .arg(result.dPrimeCi ? tr(" (dashed, the interval's ends %1 and %2)")
                                                  .arg(displayNumber(result.dPrimeCi->low))
                                                  .arg(displayNumber(result.dPrimeCi->high))
                                            : QString())
                       .arg(displayNumber(*result.c)));
}

} // namespace varnelle::workbench
