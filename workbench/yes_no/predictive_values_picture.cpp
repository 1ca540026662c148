#include "workbench/yes_no/predictive_values_picture.h"

#include "analysis/two_by_two/analyse.h"
#include "analysis/two_by_two/picture_series.h"
#include "workbench/common/table_cells.h"

#include <QAreaSeries>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QValueAxis>

#include <cmath>

namespace varnelle::workbench {

namespace {

// Smaller than other pictures' points: two share one base rate.
constexpr qreal baseRateMarkerSize = 10;

QString valueWithInterval(const std::optional<double>& value, const std::optional<analysis::Interval>& interval)
{
    if (!value)
        return QObject::tr("undefined");
    if (!interval)
        return displayNumber(*value);
    return QObject::tr("%1 (%2 to %3)")
        .arg(displayNumber(*value), displayNumber(interval->low), displayNumber(interval->high));
}

} // namespace

PredictiveValuesPicture::PredictiveValuesPicture(QWidget* parent)
    : Picture(tr("Predictive values"), parent)
{
    ppvHigh_ = new QLineSeries(this);
    ppvLow_ = new QLineSeries(this);
    npvHigh_ = new QLineSeries(this);
    npvLow_ = new QLineSeries(this);
    ppv_ = makeLine(tr("PPV"), palette_colours::vermillion);
    npv_ = makeLine(tr("NPV"), palette_colours::blue, Qt::DashLine);
    chosen_ = makeLine(tr("chosen base rate"), palette_colours::grey, Qt::DotLine);
    chosenPpv_ = markerSeries(
        tr("PPV at the base rate"), palette_colours::vermillion, QScatterSeries::MarkerShapeCircle, baseRateMarkerSize);
    chosenNpv_ = markerSeries(
        tr("NPV at the base rate"), palette_colours::blue, QScatterSeries::MarkerShapeRectangle, baseRateMarkerSize);
    // One band filled, the other hatched over it, so that where they overlap
    // each still shows as itself and no third colour appears.
    auto* npvBand = makeArea(tr("NPV interval"), npvHigh_, npvLow_, palette_colours::blue, 255);
    npvBand->setBrush(QBrush(QColor(palette_colours::blue), Qt::FDiagPattern));
    all_ = {makeArea(tr("PPV interval"), ppvHigh_, ppvLow_, palette_colours::vermillion, 60), npvBand, ppv_, npv_,
        chosen_, chosenPpv_, chosenNpv_};
    for (QAbstractSeries* series : all_)
        add(series);

    logAxis_ = new QLogValueAxis(chart());
    logAxis_->setBase(10);
    logAxis_->setLabelFormat(QStringLiteral("%g"));
    logAxis_->setTitleText(tr("base rate (logarithmic)"));
    logAxis_->setVisible(false);
    chart()->addAxis(logAxis_, Qt::AlignBottom);
    for (QValueAxis* axis : {xAxis, yAxis}) {
        setTickSteps(axis, {0.2, 0.5, 1});
        axis->setLabelFormat(QStringLiteral("%.1f"));
        padAxis(axis, 0, 1, baseRateMarkerSize);
    }
    xAxis->setTitleText(tr("base rate"));
    yAxis->setTitleText(tr("predictive value"));
    followPalette();
}

bool PredictiveValuesPicture::logarithmicFor(const std::optional<double>& baseRate)
{
    return analysis::clinicalBaseRate(baseRate);
}

void PredictiveValuesPicture::setScale(Scale scale)
{
    scale_ = scale;
    if (shown_) {
        const analysis::AnalysisResult result = *shown_;
        showResult(&result);
    }
}

void PredictiveValuesPicture::useAxis(bool logarithmic, double lowest)
{
    logarithmic_ = logarithmic;
    QAbstractAxis* wanted = logarithmic ? static_cast<QAbstractAxis*>(logAxis_) : xAxis;
    QAbstractAxis* other = logarithmic ? static_cast<QAbstractAxis*>(xAxis) : logAxis_;
    changeAxes([&] {
        for (QAbstractSeries* series : all_) {
            if (series->attachedAxes().contains(other))
                series->detachAxis(other);
            if (!series->attachedAxes().contains(wanted))
                series->attachAxis(wanted);
        }
        other->setVisible(false);
        wanted->setVisible(true);
        if (logarithmic)
            padAxis(logAxis_, lowest, 1, baseRateMarkerSize);
    });
}

void PredictiveValuesPicture::clear()
{
    shown_.reset();
    for (QXYSeries* series : std::initializer_list<QXYSeries*>{
             ppv_, npv_, ppvLow_, ppvHigh_, npvLow_, npvHigh_, chosen_, chosenPpv_, chosenNpv_})
        series->clear();
}

void PredictiveValuesPicture::draw(const analysis::AnalysisResult& result)
{
    shown_ = result;
    const std::optional<double> chosen = result.input.baseRate;
    const analysis::PredictiveValueSeries series = analysis::predictiveValueSeries(result,
        scale_ == Scale::Logarithmic  ? analysis::BaseRateScale::Logarithmic
            : scale_ == Scale::Linear ? analysis::BaseRateScale::Linear
                                      : analysis::BaseRateScale::Automatic);
    const bool logarithmic = series.logarithmic;
    const double lowest = logarithmic ? series.lowest : 0.001;
    // A logarithmic axis cannot take a base rate of 0: the linear one is
    // attached before its points are, the logarithmic one after.
    if (!logarithmic)
        useAxis(false, lowest);

    ppv_->replace(pointList(series.ppv));
    npv_->replace(pointList(series.npv));
    ppvLow_->replace(pointList(series.ppvLow));
    ppvHigh_->replace(pointList(series.ppvHigh));
    npvLow_->replace(pointList(series.npvLow));
    npvHigh_->replace(pointList(series.npvHigh));
    const bool placed = series.chosen.has_value();
    chosen_->replace(placed ? QList<QPointF>{{*chosen, 0}, {*chosen, 1}} : QList<QPointF>{});
    chosenPpv_->replace(placed && result.ppv ? QList<QPointF>{{*chosen, *result.ppv}} : QList<QPointF>{});
    chosenNpv_->replace(placed && result.npv ? QList<QPointF>{{*chosen, *result.npv}} : QList<QPointF>{});
    if (logarithmic)
        useAxis(true, lowest);

    if (chosen)
        setCaption(tr("At a base rate of %1: PPV %2, NPV %3")
                       .arg(QString::number(*chosen, 'g', 6), valueWithInterval(result.ppv, result.ppvCi),
                           valueWithInterval(result.npv, result.npvCi)));
    else
        setCaption(tr("No base rate chosen: give one to mark its PPV and NPV."));

    QString description = tr("PPV and NPV for every base rate from %1 to 1%2, for sensitivity %3 and specificity %4%5.")
                              .arg(logarithmic ? QString::number(lowest, 'g', 6) : QStringLiteral("0"))
                              .arg(logarithmic ? tr(" on a logarithmic scale") : QString())
                              .arg(result.sensitivity, 0, 'f', 4)
                              .arg(result.specificity, 0, 'f', 4)
                              .arg(series.ppvLow.empty() ? QString() : tr(", with their interval bands"));
    if (chosen)
        description += QLatin1Char(' ') + caption() + QLatin1Char('.');
    setDescription(description);
}

} // namespace varnelle::workbench
