#include "workbench/predictive_values_picture.h"

#include "analysis/two_by_two/analyse.h"
#include "workbench/table_cells.h"

#include <QAreaSeries>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QValueAxis>

#include <cmath>

namespace varnelle::workbench {

namespace {

constexpr int steps = 100; // base rates 0, 0.01, ..., 1; or as many steps through the powers of ten
constexpr qreal markerSize = 10;
constexpr double logarithmicBelow = 0.1;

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
        tr("PPV at the base rate"), palette_colours::vermillion, QScatterSeries::MarkerShapeCircle, markerSize);
    chosenNpv_ = markerSeries(
        tr("NPV at the base rate"), palette_colours::blue, QScatterSeries::MarkerShapeRectangle, markerSize);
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
        padAxis(axis, 0, 1, markerSize);
    }
    xAxis->setTitleText(tr("base rate"));
    yAxis->setTitleText(tr("predictive value"));
    followPalette();
}

bool PredictiveValuesPicture::logarithmicFor(const std::optional<double>& baseRate)
{
    return baseRate && *baseRate > 0 && *baseRate < logarithmicBelow;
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
            padAxis(logAxis_, lowest, 1, markerSize);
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
    const bool logarithmic = scale_ == Scale::Logarithmic || (scale_ == Scale::Automatic && logarithmicFor(chosen));
    // A logarithmic axis starts at the power of ten at or below a tenth of
    // the chosen base rate, and at 0.001 or lower.
    double lowest = 0.001;
    if (chosen && *chosen > 0) {
        const double tenth = std::max(*chosen / 10, 1e-300); // never 0, which has no logarithm
        lowest = std::min(lowest, std::pow(10, std::floor(std::log10(tenth))));
    }
    // A logarithmic axis cannot take a base rate of 0: the linear one is
    // attached before its points are, the logarithmic one after.
    if (!logarithmic)
        useAxis(false, lowest);

    // Each base rate analysed as the library would, so the curves and the
    // table can never disagree. Bands only where the table has intervals.
    const bool bands = result.sensitivityCi.has_value();
    QList<QPointF> ppv, npv, ppvLow, ppvHigh, npvLow, npvHigh;
    analysis::CaseInput input = result.input;
    for (int i = 0; i <= steps; ++i) {
        const double baseRate =
            logarithmic ? std::pow(10, std::log10(lowest) * (steps - i) / steps) : static_cast<double>(i) / steps;
        input.baseRate = baseRate;
        const auto outcome = analysis::analyse(input, result.options, analysis::SettingNotes::Left);
        const auto* at = std::get_if<analysis::AnalysisResult>(&outcome);
        if (!at)
            continue;
        if (at->ppv)
            ppv.append({baseRate, *at->ppv});
        if (at->npv)
            npv.append({baseRate, *at->npv});
        if (bands && at->ppvCi) {
            ppvLow.append({baseRate, at->ppvCi->low});
            ppvHigh.append({baseRate, at->ppvCi->high});
        }
        if (bands && at->npvCi) {
            npvLow.append({baseRate, at->npvCi->low});
            npvHigh.append({baseRate, at->npvCi->high});
        }
    }
    ppv_->replace(ppv);
    npv_->replace(npv);
    ppvLow_->replace(ppvLow);
    ppvHigh_->replace(ppvHigh);
    npvLow_->replace(npvLow);
    npvHigh_->replace(npvHigh);
    const bool placed = chosen && (!logarithmic || *chosen > 0);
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
                              .arg(ppvLow.isEmpty() ? QString() : tr(", with their interval bands"));
    if (chosen)
        description += QLatin1Char(' ') + caption() + QLatin1Char('.');
    setDescription(description);
}

} // namespace varnelle::workbench
