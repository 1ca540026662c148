#include "workbench/designs/psychometric_picture.h"

#include "analysis/designs/design_analysis.h"
#include "analysis/designs/design_entries.h"

#include <QFontMetricsF>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

namespace varnelle::workbench {

using analysis::Design;
using analysis::SameDifferentModel;

namespace {

constexpr qreal curveWidth = 2;
constexpr qreal chosenWidth = 4.5;

QString titleOf(Design design, std::optional<int> alternatives = {}, std::optional<SameDifferentModel> model = {})
{
    return QString::fromStdString(analysis::designTitle(design, alternatives, model));
}

} // namespace

PsychometricPicture::PsychometricPicture(QWidget* parent)
    : Picture(tr("Psychometric functions"), parent)
{
    // Under the curves, so that where they cross it each shows as itself.
    interval_ = makeLine(tr("interval of d′"), palette_colours::vermillion);
    interval_->setObjectName(QStringLiteral("interval of d′"));
    QColor band(palette_colours::vermillion);
    band.setAlpha(110);
    interval_->setPen(QPen(band, 12, Qt::SolidLine, Qt::FlatCap));
    add(interval_);
    for (const analysis::PsychometricCurve& curve : analysis::psychometricCurves()) {
        const QRgb colour = analysis::curveColourRgb(curve.look.colour);
        QPen pen(QColor(colour), curveWidth, Qt::SolidLine);
        if (!curve.look.dashes.empty())
            pen.setDashPattern(QList<qreal>(curve.look.dashes.begin(), curve.look.dashes.end()));
        auto* series = makeLine(QString::fromStdString(analysis::curveTitle(curve, std::nullopt)), colour);
        series->setObjectName(curveName(curve.design, curve.model));
        series->setPen(pen);
        curves_.push_back({curve, series, pen});
        add(series);
    }
    observed_ =
        markerSeries(tr("observed"), palette_colours::vermillion, QScatterSeries::MarkerShapeCircle, markerSize);
    corrected_ =
        markerSeries(tr("corrected"), palette_colours::orange, QScatterSeries::MarkerShapeRectangle, markerSize);
    add(observed_);
    add(corrected_);

    xAxis->setTitleText(tr("d′"));
    // The name in full where the plot is tall enough for it, else its symbol, never cut short.
    connect(chart(), &QChart::plotAreaChanged, this, [this](const QRectF& plot) {
        const QString full = tr("proportion correct (Pc)");
        const QString title =
            QFontMetricsF(yAxis->titleFont()).horizontalAdvance(full) <= plot.height() ? full : tr("Pc");
        if (yAxis->titleText() != title)
            yAxis->setTitleText(title);
    });
    yAxis->setTitleText(tr("proportion correct (Pc)"));
    xAxis->setLabelFormat(QStringLiteral("%g"));
    yAxis->setLabelFormat(QStringLiteral("%.1f"));
    setTickSteps(xAxis, {0.5, 1, 2, 5, 10, 20});
    setTickSteps(yAxis, {0.1, 0.2, 0.5, 1});
    padAxis(yAxis, 0, 1, markerSize);
}

QString PsychometricPicture::curveName(Design design, std::optional<SameDifferentModel> model)
{
    QString name = QString::fromLatin1(analysis::designName(design));
    if (analysis::designEntry(design).takesModel && model)
        name += QLatin1Char(' ') + QString::fromLatin1(analysis::modelName(*model));
    return name;
}

void PsychometricPicture::clear()
{
    for (const Curve& curve : curves_)
        curve.series->clear();
    for (QXYSeries* series : std::initializer_list<QXYSeries*>{interval_, observed_, corrected_})
        series->clear();
    drawnTop_ = 0;
}

void PsychometricPicture::drawCurves(std::optional<int> alternatives, double top)
{
    if (alternatives == drawnAlternatives_ && top == drawnTop_)
        return; // the curves depend on nothing else
    if (top != drawnTop_)
        padAxis(xAxis, 0, top, markerSize); // only then: each new range lays every curve out again
    drawnAlternatives_ = alternatives;
    drawnTop_ = top;
    for (const Curve& curve : curves_) {
        if (analysis::designEntry(curve.curve.design).takesAlternatives)
            curve.series->setName(QString::fromStdString(analysis::curveTitle(curve.curve, alternatives)));
        curve.series->replace(pointList(analysis::curvePoints(curve.curve, alternatives, top)));
    }
}

void PsychometricPicture::showDesign(const analysis::DesignEntryAnalysis& entries, const QString& whyNot)
{
    drawCurves(entries.alternatives, analysis::psychometricTop(entries));
    // Pens change only with the choice: setting one lays the chart out again.
    const std::pair chosenNow{entries.design, entries.model};
    if (chosenNow != drawnChoice_) {
        drawnChoice_ = chosenNow;
        for (const Curve& curve : curves_) {
            const bool chosen = analysis::isChosenCurve(curve.curve, entries.design, entries.model);
            QPen pen = curve.pen;
            pen.setWidthF(chosen ? chosenWidth : curveWidth);
            curve.series->setPen(pen);
        }
    }
    drawCase(entries);
    if (!entries.result)
        setCaption(whyNot);

    QStringList drawn;
    for (const Curve& curve : curves_)
        if (curve.series->count() > 0)
            drawn << curve.series->name();
    const QString design = titleOf(entries.design, entries.alternatives, entries.model);
    setDescription(tr("The proportion correct against d′ for %1; the %2 curve, the design chosen, is drawn thicker. %3")
                       .arg(drawn.join(QStringLiteral(", ")), design, caption()));
    updateLegend();
}

void PsychometricPicture::drawCase(const analysis::DesignEntryAnalysis& entries)
{
    const auto shown = analysis::psychometricCase(entries);
    for (QXYSeries* series : std::initializer_list<QXYSeries*>{interval_, observed_, corrected_})
        series->clear();
    if (!shown)
        return;
    if (shown->observed)
        observed_->replace({{shown->observed->x, shown->observed->y}});
    if (shown->corrected)
        corrected_->replace({{shown->corrected->x, shown->corrected->y}});
    if (!shown->interval.empty()) {
        interval_->replace(pointList(shown->interval));
        interval_->setName(QString::fromStdString(shown->intervalName));
    }
    setCaption(QString::fromStdString(shown->caption));
}

} // namespace varnelle::workbench
