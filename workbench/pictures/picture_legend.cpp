#include "workbench/pictures/picture_legend.h"

#include <QAreaSeries>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>
#include <QScatterSeries>

#include <algorithm>

namespace varnelle::workbench {

namespace {

constexpr qreal swatchWidth = 26;
constexpr qreal gap = 5; // between a swatch and its name
constexpr qreal spacing = 16; // between entries

} // namespace

PictureLegend::PictureLegend(QGraphicsItem* parent)
    : QGraphicsObject(parent)
{
}

PictureLegend::Entry PictureLegend::entryFor(const QAbstractSeries* series)
{
    Entry entry;
    entry.name = series->name();
    if (const auto* scatter = qobject_cast<const QScatterSeries*>(series)) {
        switch (scatter->markerShape()) {
        case QScatterSeries::MarkerShapeRectangle:
            entry.swatch = Swatch::Square;
            break;
        case QScatterSeries::MarkerShapeTriangle:
            entry.swatch = Swatch::Triangle;
            break;
        case QScatterSeries::MarkerShapeRotatedRectangle:
            entry.swatch = Swatch::Diamond;
            break;
        default:
            entry.swatch = Swatch::Circle;
            break;
        }
        entry.brush = scatter->brush();
        entry.pen = scatter->pen();
    } else if (const auto* area = qobject_cast<const QAreaSeries*>(series)) {
        entry.swatch = Swatch::Area;
        entry.brush = area->brush();
        entry.pen = area->pen();
    } else if (const auto* line = qobject_cast<const QXYSeries*>(series)) {
        entry.pen = line->pen();
    }
    return entry;
}

void PictureLegend::setCaption(const QString& caption)
{
    caption_ = caption;
}

void PictureLegend::setEntries(std::vector<Entry> entries)
{
    entries_ = std::move(entries);
}

void PictureLegend::setTextColour(const QColor& colour)
{
    text_ = colour;
    update();
}

void PictureLegend::setFont(const QFont& font)
{
    font_ = font;
}

qreal PictureLegend::layOut(qreal width)
{
    prepareGeometryChange();
    width_ = std::max<qreal>(width, 1);
    const QFontMetricsF metrics(font_);
    qreal y = 0;
    captionRect_ = {};
    if (!caption_.isEmpty()) {
        captionRect_ = metrics.boundingRect(QRectF(0, 0, width_, 10000), Qt::AlignHCenter | Qt::TextWordWrap, caption_);
        captionRect_.moveTop(0);
        captionRect_.setLeft(0);
        captionRect_.setWidth(width_);
        y = captionRect_.height() + metrics.lineSpacing() * 0.3;
    }

    // Entries flow left to right and wrap; each line is centred.
    placed_.assign(entries_.size(), Placed{});
    const qreal line = std::max<qreal>(metrics.height(), 12);
    std::size_t first = 0;
    while (first < entries_.size()) {
        qreal used = 0;
        std::size_t last = first;
        std::vector<qreal> widths;
        for (; last < entries_.size(); ++last) {
            const qreal entryWidth = swatchWidth + gap + metrics.horizontalAdvance(entries_[last].name);
            const qreal needed = used + (last > first ? spacing : 0) + entryWidth;
            if (last > first && needed > width_)
                break;
            used = needed;
            widths.push_back(entryWidth);
        }
        qreal x = std::max<qreal>(0, (width_ - used) / 2);
        for (std::size_t i = first; i < last; ++i) {
            placed_[i].swatch = QRectF(x, y, swatchWidth, line);
            placed_[i].text = QPointF(x + swatchWidth + gap, y + metrics.ascent() + (line - metrics.height()) / 2);
            x += widths[i - first] + spacing;
        }
        y += line + 2;
        first = last;
    }
    // A name wider than the whole width stands on a line of its own.
    height_ = y;
    update();
    return height_;
}

QRectF PictureLegend::boundingRect() const
{
    return {0, 0, width_, height_};
}

void PictureLegend::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(font_);
    painter->setPen(text_);
    if (!caption_.isEmpty())
        painter->drawText(captionRect_, Qt::AlignHCenter | Qt::TextWordWrap, caption_);
    for (std::size_t i = 0; i < entries_.size() && i < placed_.size(); ++i) {
        const Entry& entry = entries_[i];
        const QRectF box = placed_[i].swatch;
        const QPointF centre = box.center();
        const qreal size = std::min<qreal>(box.height() * 0.75, 10);
        QRectF marker(0, 0, size, size);
        marker.moveCenter(centre);
        painter->setPen(entry.pen);
        painter->setBrush(entry.brush);
        switch (entry.swatch) {
        case Swatch::Line: {
            const qreal y = centre.y();
            painter->drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
            break;
        }
        case Swatch::Area:
            painter->drawRect(box.adjusted(0, box.height() * 0.15, 0, -box.height() * 0.15));
            break;
        case Swatch::Circle:
            painter->drawEllipse(marker);
            break;
        case Swatch::Square:
            painter->drawRect(marker);
            break;
        case Swatch::Triangle: {
            const QPointF points[] = {{marker.center().x(), marker.top()}, marker.bottomRight(), marker.bottomLeft()};
            painter->drawPolygon(points, 3);
            break;
        }
        case Swatch::Diamond: {
            const QPointF points[] = {{marker.center().x(), marker.top()}, {marker.right(), marker.center().y()},
                {marker.center().x(), marker.bottom()}, {marker.left(), marker.center().y()}};
            painter->drawPolygon(points, 4);
            break;
        }
        }
        painter->setPen(text_);
        painter->drawText(placed_[i].text, entry.name);
    }
    painter->restore();
}

} // namespace varnelle::workbench
