#include "workbench/designs/psychometric_picture.h"

#include "analysis/designs/design_analysis.h"
#include "analysis/designs/design_entries.h"
#include "workbench/common/table_cells.h"

#include <QFontMetricsF>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <cmath>

namespace varnelle::workbench {

using analysis::Design;
using analysis::SameDifferentModel;

namespace {

constexpr int samples = 121;
constexpr double shortestTop = 5; // the d′ axis runs at least this far, where most curves are near 1
constexpr double longestTop = 128; // past this every design's 1 − Pc is below the smallest double
constexpr qreal curveWidth = 2;
constexpr qreal chosenWidth = 4.5;
constexpr QRgb wine = 0x882255; // apart from the Okabe–Ito colours the others take

// The curves' colours and dashes, each apart from every other's, given out
// in the order of the catalogue's designs (one curve for each model of a
// design that has them); the last two are spare.
struct Look {
    QRgb colour;
    Qt::PenStyle style;
    QList<qreal> dashes;
};

const Look looks[] = {
    {palette_colours::blue, Qt::SolidLine, {}},
    {palette_colours::purple, Qt::CustomDashLine, {7, 2}},
    {palette_colours::green, Qt::DashLine, {}},
    {palette_colours::orange, Qt::DotLine, {}},
    {palette_colours::skyBlue, Qt::DashDotLine, {}},
    {palette_colours::grey, Qt::DashDotDotLine, {}},
    {wine, Qt::CustomDashLine, {1, 2, 1, 2, 5, 2}},
    {wine, Qt::CustomDashLine, {9, 2, 2, 2}},
    {palette_colours::vermillion, Qt::CustomDashLine, {3, 3}},
    {palette_colours::green, Qt::CustomDashLine, {12, 3}},
};

QString shortest(double value)
{
    return QString::number(value, 'g', 12);
}

QString titleOf(Design design, std::optional<int> alternatives = {}, std::optional<SameDifferentModel> model = {})
{
    return QString::fromStdString(analysis::designTitle(design, alternatives, model));
}

// The proportion correct of a curve's design at d′: for a design with two
// rates, the best an observer reaches with as many same as different trials.
double proportionCorrect(Design design, std::optional<SameDifferentModel> model, int alternatives, double dPrime)
{
    const auto planned = analysis::plannedProportionCorrect(design,
        analysis::designEntry(design).takesAlternatives ? std::optional<double>(alternatives) : std::nullopt, model,
        dPrime);
    const auto* proportion = std::get_if<analysis::Proportion>(&planned);
    return proportion ? proportion->value : std::nan("");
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
    for (const analysis::DesignEntry& entry : analysis::designCatalogue()) {
        std::vector<std::optional<SameDifferentModel>> models{std::nullopt};
        if (entry.takesModel)
            models = {SameDifferentModel::IndependentObservation, SameDifferentModel::Differencing};
        for (const auto& model : models) {
            const Look& look = looks[curves_.size() % std::size(looks)];
            QPen pen(QColor(look.colour), curveWidth, look.style);
            if (!look.dashes.isEmpty())
                pen.setDashPattern(look.dashes);
            auto* series = makeLine(titleOf(entry.design, std::nullopt, model), look.colour);
            series->setObjectName(curveName(entry.design, model));
            series->setPen(pen);
            curves_.push_back({entry.design, model, series, pen});
            add(series);
        }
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
        if (analysis::designEntry(curve.design).takesAlternatives) {
            curve.series->setName(titleOf(curve.design, alternatives));
            if (!alternatives) {
                curve.series->clear();
                continue;
            }
        }
        QList<QPointF> points;
        points.reserve(samples);
        for (int i = 0; i < samples; ++i) {
            const double dPrime = top * i / (samples - 1);
            points.append({dPrime, proportionCorrect(curve.design, curve.model, alternatives.value_or(2), dPrime)});
        }
        curve.series->replace(points);
    }
}

void PsychometricPicture::showDesign(const analysis::DesignEntryAnalysis& entries, const QString& whyNot)
{
    double top = shortestTop;
    if (entries.result && entries.result->dPrime)
        top = std::max(top, *entries.result->dPrime);
    if (entries.result && entries.result->dPrimeCi)
        top = std::max(top, entries.result->dPrimeCi->high);
    top = std::min(std::ceil(top), longestTop);
    drawCurves(entries.alternatives, top);
    // Pens change only with the choice: setting one lays the chart out again.
    const std::pair chosenNow{entries.design, entries.model};
    if (chosenNow != drawnChoice_) {
        drawnChoice_ = chosenNow;
        for (const Curve& curve : curves_) {
            const bool chosen = curve.design == entries.design && (!curve.model || curve.model == entries.model);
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
    for (QXYSeries* series : std::initializer_list<QXYSeries*>{interval_, observed_, corrected_})
        series->clear();
    if (!entries.result)
        return;
    const analysis::DesignResult& result = *entries.result;
    const bool sameDifferent = analysis::designEntry(result.design).takesModel;
    // Forced choice: the point d′ comes from, on the curve. Same–different:
    // the proportion correct observed, at the d′ of the two rates.
    const double height = sameDifferent ? result.proportionCorrect : result.usedProportion.value;
    const bool moved = !sameDifferent && height != result.proportionCorrect;
    QString caption = titleOf(result.design, result.alternatives, result.model) + QStringLiteral(": ");
    if (sameDifferent)
        caption += tr("H = %1, F = %2, ")
                       .arg(displayNumber(result.hitRate->value), displayNumber(result.falseAlarmRate->value));
    caption += tr("Pc = %1").arg(displayNumber(result.proportionCorrect));
    if (!sameDifferent && entries.input && entries.input->correct && entries.input->trials)
        caption += tr(" (%1 of %2)").arg(shortest(*entries.input->correct), shortest(*entries.input->trials));
    if (moved)
        caption += tr(", %1 after the correction").arg(displayNumber(height));
    caption += tr(", chance %1").arg(displayNumber(result.chance));

    if (!result.dPrime) {
        setCaption(caption + tr("; no d′"));
        return;
    }
    const double dPrime = *result.dPrime;
    (moved ? corrected_ : observed_)->replace({{dPrime, height}});
    caption += tr("; d′ = %1").arg(displayNumber(dPrime));
    if (result.dPrimeCi) {
        const double low = std::max(0.0, result.dPrimeCi->low); // d′ is never below 0: the note says so
        const double high = result.dPrimeCi->high;
        QList<QPointF> stretch;
        if (sameDifferent) {
            stretch = {{low, height}, {high, height}};
        } else {
            const int alternatives = result.alternatives.value_or(2);
            stretch.append({low, proportionCorrect(result.design, result.model, alternatives, low)});
            for (const Curve& curve : curves_)
                if (curve.design == result.design)
                    for (const QPointF& at : curve.series->points())
                        if (at.x() > low && at.x() < high)
                            stretch.append(at);
            stretch.append({high, proportionCorrect(result.design, result.model, alternatives, high)});
        }
        interval_->replace(stretch);
        const QString level = shortest(result.options.confidence * 100);
        interval_->setName(tr("%1 % interval of d′").arg(level));
        caption += tr(", %1 % interval %2 to %3").arg(level, displayNumber(result.dPrimeCi->low), displayNumber(high));
    }
    setCaption(caption);
}

} // namespace varnelle::workbench
