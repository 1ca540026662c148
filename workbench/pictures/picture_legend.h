#pragma once

#include <QBrush>
#include <QFont>
#include <QGraphicsObject>
#include <QPen>

#include <vector>

class QAbstractSeries;

namespace varnelle::workbench {

// The key under a picture: first its caption, the numbers it shows, then a
// swatch for each thing drawn, in the line's own pen and dashes, the
// marker's own shape or the area's own fill, with its name. Lines wrap to
// the width given; no name is ever cut short.
class PictureLegend : public QGraphicsObject {
    Q_OBJECT

public:
    enum class Swatch { Line, Area, Circle, Square, Triangle, Diamond };
    struct Entry {
        QString name;
        Swatch swatch = Swatch::Line;
        QPen pen;
        QBrush brush;
    };

    explicit PictureLegend(QGraphicsItem* parent = nullptr);

    // An entry that shows a series as it is drawn.
    static Entry entryFor(const QAbstractSeries* series);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setEntries(std::vector<Entry> entries);
    const std::vector<Entry>& entries() const { return entries_; }
    void setTextColour(const QColor& colour);
    void setFont(const QFont& font);

    // Lays the key out in this width; gives the height it takes.
    qreal layOut(qreal width);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    struct Placed {
        QRectF swatch;
        QPointF text;
    };

    QString caption_;
    std::vector<Entry> entries_;
    QFont font_;
    QColor text_;
    qreal width_ = 0;
    qreal height_ = 0;
    QRectF captionRect_;
    std::vector<Placed> placed_;
};

} // namespace varnelle::workbench
