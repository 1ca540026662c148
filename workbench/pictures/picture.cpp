#include "workbench/pictures/picture.h"

#include "workbench/pictures/picture_legend.h"

#include <QAbstractSeries>
#include <QAreaSeries>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QResizeEvent>
#include <QValueAxis>

#include <cmath>
#include <numbers>

namespace varnelle::workbench {

namespace {

const QSize smallest(240, 180);

bool drawn(const QAbstractSeries* series)
{
    if (!series->isVisible() || series->name().isEmpty())
        return false;
    if (const auto* area = qobject_cast<const QAreaSeries*>(series))
        return area->upperSeries() && area->upperSeries()->count() > 0;
    if (const auto* xy = qobject_cast<const QXYSeries*>(series))
        return xy->count() > 0;
    return true;
}

} // namespace

Picture::Picture(const QString& name, QWidget* parent)
    : QChartView(parent)
{
    setObjectName(name);
    setAccessibleName(name);
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(smallest);
    setFocusPolicy(Qt::NoFocus); // nothing in it answers keys; its tab takes the focus
    chart()->legend()->setVisible(false); // the key under the plot wraps instead of cutting names short
    legend_ = new PictureLegend(chart());
    legend_->setFont(font());
    xAxis = new QValueAxis(chart());
    yAxis = new QValueAxis(chart());
    chart()->addAxis(xAxis, Qt::AlignBottom);
    chart()->addAxis(yAxis, Qt::AlignLeft);
    connect(chart(), &QChart::plotAreaChanged, this, &Picture::fitPlot);
    // Queued: the margins the key needs change the chart's own size limits,
    // which must not feed back into the resize that moved them.
    connect(
        chart(), &QGraphicsWidget::geometryChanged, this, [this] { placeLegend(); }, Qt::QueuedConnection);
    followPalette();
}

void Picture::add(QAbstractSeries* series)
{
    chart()->addSeries(series);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);
}

QLineSeries* Picture::makeLine(const QString& name, QRgb colour, Qt::PenStyle style)
{
    auto* series = new QLineSeries;
    series->setName(name);
    series->setObjectName(name);
    series->setPen(QPen(QColor(colour), 2, style));
    return series;
}

QAreaSeries* Picture::makeArea(const QString& name, QLineSeries* upper, QLineSeries* lower, QRgb colour, int alpha)
{
    auto* series = new QAreaSeries(upper, lower);
    series->setName(name);
    series->setObjectName(name);
    QColor fill(colour);
    fill.setAlpha(alpha);
    series->setBrush(fill);
    series->setPen(Qt::NoPen);
    return series;
}

QAbstractSeries* Picture::series(const QString& name) const
{
    const QList<QAbstractSeries*> all = chart()->series();
    for (QAbstractSeries* candidate : all)
        if (candidate->objectName() == name)
            return candidate;
    for (QAbstractSeries* candidate : all)
        if (candidate->name() == name)
            return candidate;
    return nullptr;
}

QString Picture::caption() const
{
    return legend_->caption();
}

void Picture::showResult(const analysis::AnalysisResult* result, const QString& whyNot)
{
    showDrawing(result ? std::function<void()>([this, result] { draw(*result); }) : std::function<void()>(), whyNot);
}

void Picture::showDrawing(const std::function<void()>& drawing, const QString& whyNot)
{
    if (drawing) {
        for (QAbstractAxis* axis : hiddenAxes_)
            axis->setVisible(true);
        hiddenAxes_.clear();
        drawing();
    } else {
        for (QAbstractAxis* axis : chart()->axes())
            if (axis->isVisible()) {
                axis->setVisible(false);
                hiddenAxes_.push_back(axis);
            }
        clear();
        setCaption(whyNot);
        setDescription(whyNot);
    }
    updateLegend();
}

void Picture::setDescription(const QString& text)
{
    setAccessibleDescription(text);
    setToolTip(text);
}

void Picture::setCaption(const QString& caption)
{
    legend_->setCaption(caption);
}

void Picture::updateLegend()
{
    std::vector<PictureLegend::Entry> entries;
    QStringList named;
    const QList<QAbstractSeries*> all = chart()->series();
    for (const QAbstractSeries* series : all)
        if (drawn(series) && !named.contains(series->name())) {
            named << series->name();
            entries.push_back(PictureLegend::entryFor(series));
        }
    legend_->setEntries(std::move(entries));
    placeLegend();
}

void Picture::placeLegend(std::optional<QSizeF> size)
{
    const QSizeF laidOut = size.value_or(chart()->size());
    constexpr qreal side = 10;
    const qreal height = legend_->layOut(laidOut.width() - 2 * side);
    legend_->setPos(side, laidOut.height() - height - 6);
    const QMargins wanted(6, 6, 14, static_cast<int>(std::ceil(height)) + 8);
    if (wanted != base_) {
        base_ = wanted;
        chart()->setMargins(base_ + squaring_);
    }
}

void Picture::padAxis(QAbstractAxis* axis, double low, double high, qreal markerSize)
{
    const auto found =
        std::find_if(padded_.begin(), padded_.end(), [axis](const PaddedAxis& p) { return p.axis == axis; });
    if (found != padded_.end())
        *found = {axis, low, high, markerSize, true};
    else
        padded_.push_back({axis, low, high, markerSize, true});
    fitPlot(chart()->plotArea()); // the axis's one range for this drawing, unless axes are being changed
}

void Picture::changeAxes(const std::function<void()>& change)
{
    if (fitting_) {
        change();
        return;
    }
    fitting_ = true;
    change();
    fitting_ = false;
    fitPlot(chart()->plotArea());
}

void Picture::setTickSteps(QValueAxis* axis, QList<double> steps)
{
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(steps.value(0, 1));
    tickSteps_.emplace_back(axis, std::move(steps));
}

void Picture::setAspect(qreal heightOverWidth)
{
    aspect_ = heightOverWidth;
    fitPlot(chart()->plotArea());
}

void Picture::fitPlot(const QRectF& plotArea)
{
    // Setting a range lays the chart out again, which calls this while Qt
    // Charts is still handing the range to the series one by one; a range
    // set from there would be undone by the series not yet told, each undoing
    // laying the chart out and calling this again, without end. So this never
    // runs inside itself, and sets each range once.
    if (fitting_)
        return;
    fitting_ = true;
    for (PaddedAxis& padded : padded_) {
        const qreal length = padded.axis->orientation() == Qt::Horizontal ? plotArea.width() : plotArea.height();
        const qreal room = padded.markerSize / 2 + 2;
        const bool sized = length > 4 * room; // else the plot's size is not known yet
        if (!sized && !padded.fresh)
            continue; // as it was until the plot has a size
        padded.fresh = false;
        if (auto* log = qobject_cast<QLogValueAxis*>(padded.axis)) {
            const double low = std::log10(padded.low);
            const double high = std::log10(padded.high);
            const double beyond = sized ? room * (high - low) / (length - 2 * room) : 0;
            const double from = std::pow(10, low - beyond);
            const double to = std::pow(10, high + beyond);
            // Only a range a logarithmic axis can show: positive, finite and not empty.
            if (from > 0 && to > from && std::isfinite(to) &&
                !(qFuzzyCompare(log->min(), from) && qFuzzyCompare(log->max(), to)))
                log->setRange(from, to);
            continue;
        }
        const double beyond = sized ? room * (padded.high - padded.low) / (length - 2 * room) : 0;
        const double from = padded.low - beyond;
        const double to = padded.high + beyond;
        if (!std::isfinite(from) || !std::isfinite(to) || !(to > from))
            continue;
        if (auto* value = qobject_cast<QValueAxis*>(padded.axis); value && value->min() == from && value->max() == to)
            continue;
        padded.axis->setRange(from, to);
    }
    for (const auto& [axis, steps] : tickSteps_) {
        const bool across = axis->orientation() == Qt::Horizontal;
        const QFontMetricsF metrics(axis->labelsFont());
        const qreal label = across ? metrics.horizontalAdvance(QStringLiteral("-0.00")) : metrics.height();
        const qreal length = across ? plotArea.width() : plotArea.height();
        const double span = axis->max() - axis->min();
        double chosen = steps.value(steps.size() - 1, 1);
        for (const double step : steps)
            if (span > 0 && length * step / span >= 1.6 * label) {
                chosen = step;
                break;
            }
        if (axis->tickInterval() != chosen)
            axis->setTickInterval(chosen);
    }
    if (aspect_ > 0) {
        // The plot as it would be without the room that keeps its proportion.
        const qreal width = plotArea.width() + squaring_.left() + squaring_.right();
        const qreal height = plotArea.height() + squaring_.top() + squaring_.bottom();
        QMargins wanted;
        if (plotArea.width() > 20 && plotArea.height() > 20) {
            const bool wide = width * aspect_ > height;
            const int extra = std::max(0, static_cast<int>(wide ? width - height / aspect_ : height - width * aspect_));
            wanted = wide ? QMargins(extra / 2, 0, extra - extra / 2, 0) : QMargins(0, extra / 2, 0, extra - extra / 2);
        } // else too small to judge: without the room, the next layout shows the plot as it is
        // Set after the layout that called this has finished, never inside it.
        if (wanted != squaring_)
            QMetaObject::invokeMethod(
                this,
                [this, wanted] {
                    squaring_ = wanted;
                    chart()->setMargins(base_ + squaring_);
                },
                Qt::QueuedConnection);
    }
    fitting_ = false;
}

void Picture::layOut(QSize size)
{
    // From no room kept for the plot's proportion, which for another size
    // could hold the chart larger than this one.
    squaring_ = {};
    placeLegend(QSizeF(size)); // the chart cannot be made smaller than its margins
    chart()->resize(size);
    // Each pass may move the margins, for the key or a plot in proportion;
    // the next lays the chart out again within them.
    for (int pass = 0; pass < 6; ++pass) {
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (chart()->size() != QSizeF(size))
            chart()->resize(size);
        chart()->layout()->activate();
    }
}

void Picture::renderChart(QPainter* painter)
{
    const QRectF bounds = chart()->sceneBoundingRect();
    scene()->render(painter, QRectF(QPointF(0, 0), bounds.size()), bounds);
}

void Picture::followPalette()
{
    // The chart's own theme only for its text and grid; the background is
    // the window's, so the picture sits in light and dark desktops alike.
    const QPalette colours = palette();
    chart()->setBackgroundBrush(colours.brush(QPalette::Base));
    chart()->setPlotAreaBackgroundVisible(false);
    chart()->setTitleBrush(colours.brush(QPalette::Text));
    legend_->setTextColour(colours.color(QPalette::Text));
    for (QAbstractAxis* axis : chart()->axes()) {
        axis->setLabelsColor(colours.color(QPalette::Text));
        axis->setTitleBrush(colours.brush(QPalette::Text));
        QColor grid = colours.color(QPalette::Text);
        grid.setAlpha(40);
        axis->setGridLineColor(grid);
        axis->setLinePenColor(colours.color(QPalette::Mid));
    }
    setBackgroundBrush(colours.brush(QPalette::Base));
}

void Picture::resizeEvent(QResizeEvent* event)
{
    placeLegend(QSizeF(event->size())); // margins for the new width first: they bound the chart's size
    QChartView::resizeEvent(event);
    // The view takes the chart's minimum as its own, and that grows with
    // the room kept for the key; the picture may still be made smaller.
    setMinimumSize(smallest);
}

void Picture::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        followPalette();
    QChartView::changeEvent(event);
}

QScatterSeries* markerSeries(const QString& name, QRgb colour, QScatterSeries::MarkerShape shape, qreal size)
{
    auto* series = new QScatterSeries;
    series->setName(name);
    series->setObjectName(name);
    series->setColor(QColor(colour));
    series->setBorderColor(QColor(colour).darker(140));
    series->setMarkerShape(shape);
    series->setMarkerSize(size);
    return series;
}

double normalCdf(double x)
{
    return 0.5 * std::erfc(-x / std::numbers::sqrt2);
}

QList<QPointF> pointList(const analysis::PointSeries& series)
{
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(series.size()));
    for (const analysis::PicturePoint& point : series)
        points.append({point.x, point.y});
    return points;
}

} // namespace varnelle::workbench
