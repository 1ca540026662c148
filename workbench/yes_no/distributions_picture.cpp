#include "workbench/yes_no/distributions_picture.h"

#include "analysis/two_by_two/analysis_result.h"
#include "analysis/two_by_two/picture_series.h"
#include "workbench/common/table_cells.h"

#include <QAreaSeries>
#include <QLineSeries>
#include <QValueAxis>

namespace varnelle::workbench {

namespace {

QString signedText(double value)
{
    return QString::number(value, 'f', 4).replace(QLatin1Char('-'), QStringLiteral("−"));
}

} // namespace

DistributionsPicture::DistributionsPicture(QWidget* parent)
    : Picture(tr("Distributions"), parent)
{
    hitEdge_ = new QLineSeries(this);
    hitBase_ = new QLineSeries(this);
    falseAlarmEdge_ = new QLineSeries(this);
    falseAlarmBase_ = new QLineSeries(this);
    // The hits are filled and the false alarms hatched over them, so where
    // the two overlap each still shows as itself and no third colour appears.
    add(makeArea(tr("hits"), hitEdge_, hitBase_, palette_colours::orange, 110));
    auto* falseAlarms = makeArea(tr("false alarms"), falseAlarmEdge_, falseAlarmBase_, palette_colours::blue, 255);
    falseAlarms->setBrush(QBrush(QColor(palette_colours::blue), Qt::BDiagPattern));
    add(falseAlarms);
    noise_ = makeLine(tr("noise"), palette_colours::blue);
    signal_ = makeLine(tr("signal"), palette_colours::vermillion);
    criterion_ = makeLine(tr("criterion"), palette_colours::grey, Qt::DashLine);
    add(noise_);
    add(signal_);
    add(criterion_);
    xAxis->setTitleText(tr("evidence (noise SD units)"));
    yAxis->setTitleText(tr("density"));
    yAxis->setRange(0, 0.5);
    yAxis->setLabelFormat(QStringLiteral("%.1f"));
    setTickSteps(yAxis, {0.1, 0.2, 0.5});
    setTickSteps(xAxis, {1, 2, 4});
    xAxis->setLabelFormat(QStringLiteral("%.0f"));
}

void DistributionsPicture::clear()
{
    for (QLineSeries* series : {noise_, signal_, criterion_, hitEdge_, hitBase_, falseAlarmEdge_, falseAlarmBase_})
        series->clear();
}

void DistributionsPicture::draw(const analysis::AnalysisResult& result)
{
    const auto series = analysis::distributionSeries(result);
    if (!series) {
        showResult(nullptr, tr("No d′ to draw: the notes say why."));
        return;
    }
    const double dPrime = *result.dPrime;
    const double criterion = series->criterion;
    const double to = series->to;
    xAxis->setRange(series->from, to);

    noise_->replace(pointList(series->noise));
    signal_->replace(pointList(series->signal));
    criterion_->replace({{criterion, 0}, {criterion, 0.5}});
    const double shadeFrom = series->hits.front().x;
    hitEdge_->replace(pointList(series->hits));
    hitBase_->replace({{shadeFrom, 0}, {to, 0}});
    falseAlarmEdge_->replace(pointList(series->falseAlarms));
    falseAlarmBase_->replace({{shadeFrom, 0}, {to, 0}});

    setCaption(tr("d′ = %1, c = %2 (H = %3, F = %4)")
                   .arg(signedText(dPrime), signedText(*result.c), signedText(result.hitRate),
                       signedText(result.falseAlarmRate)));
    setDescription(tr("Two normal distributions of equal spread: noise centred at 0 and signal at d′ = %1. "
                      "The criterion stands at %2; beyond it lie the hits, %3 of the signal, and the false "
                      "alarms, %4 of the noise.")
                       .arg(displayNumber(dPrime))
                       .arg(displayNumber(criterion))
                       .arg(displayNumber(result.hitRate))
                       .arg(displayNumber(result.falseAlarmRate)));
}

} // namespace varnelle::workbench
