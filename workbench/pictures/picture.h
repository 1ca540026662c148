#pragma once

#include "analysis/two_by_two/picture_series.h"

#include <QChartView>
#include <QScatterSeries>

#include <functional>
#include <optional>
#include <vector>

namespace varnelle::analysis {
struct AnalysisResult;
}

class QAbstractAxis;
class QAbstractSeries;
class QAreaSeries;
class QLineSeries;
class QValueAxis;

namespace varnelle::workbench {

class PictureLegend;

// One picture of the workbench, drawn with Qt Charts. Under the plot it
// writes the numbers it shows and a key to everything drawn, and only to
// what is drawn; markers at the edge of the plot are drawn whole. It follows
// the desktop's palette, light or dark, and carries an accessible
// description of what it shows, kept up to date with the case.
class Picture : public QChartView {
    Q_OBJECT

public:
    Picture(const QString& name, QWidget* parent);

    // Draws the case, or, given nullptr, nothing but the reason why not.
    void showResult(const analysis::AnalysisResult* result, const QString& whyNot = {});

    // The series of this object name or, failing that, this name.
    QAbstractSeries* series(const QString& name) const;
    PictureLegend* legend() const { return legend_; }
    // The numbers the picture writes under its plot, or why it shows nothing.
    QString caption() const;

    // Lays the chart out at this size, away from the screen, to be rendered for a file.
    void layOut(QSize size);
    // Draws the chart as it is laid out now, from (0, 0).
    void renderChart(QPainter* painter);

protected:
    // The size of the markers of observed points, in most pictures.
    static constexpr qreal markerSize = 11;

    virtual void draw(const analysis::AnalysisResult& result) = 0;
    virtual void clear() = 0;
    // Draws with `drawing`, or, given none, nothing but the reason why not:
    // for a picture of something other than one 2×2 table.
    void showDrawing(const std::function<void()>& drawing, const QString& whyNot = {});

    // Adds a series with both axes attached.
    void add(QAbstractSeries* series);
    // A named line in a colour, and a named area between two lines, tinted.
    static QLineSeries* makeLine(const QString& name, QRgb colour, Qt::PenStyle style = Qt::SolidLine);
    static QAreaSeries* makeArea(const QString& name, QLineSeries* upper, QLineSeries* lower, QRgb colour, int alpha);
    void setDescription(const QString& text);
    void setCaption(const QString& caption);
    // The axis shows [low, high] with room beyond for a marker of this size
    // at either end, so that a point at the edge is drawn whole. A
    // logarithmic axis takes only a positive low.
    void padAxis(QAbstractAxis* axis, double low, double high, qreal markerSize);
    // Attaches, detaches, shows or pads axes, then sets each padded axis's
    // range once for the whole change: attaching an axis moves ranges, and
    // none is set in between.
    void changeAxes(const std::function<void()>& change);
    // Ticks on the axis at the smallest of these steps that leaves room for
    // the labels, so that none is cut short on a small picture.
    void setTickSteps(QValueAxis* axis, QList<double> steps);
    // Keeps the plot's height in this proportion to its width: 1 for the
    // square of ROC space; 0 lets it fill the picture.
    void setAspect(qreal heightOverWidth);
    // Rebuilds the key from what is drawn now.
    void updateLegend();

    QValueAxis* xAxis = nullptr;
    QValueAxis* yAxis = nullptr;

    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Colours the chart and every axis it has now from the palette.
    void followPalette();

private:
    struct PaddedAxis {
        QAbstractAxis* axis;
        double low;
        double high;
        qreal markerSize;
        bool fresh; // given since the last fitting: set even before the plot has a size
    };

    // Lays the key out for the chart's width, or for the width it is about to have.
    void placeLegend(std::optional<QSizeF> size = std::nullopt);
    void fitPlot(const QRectF& plotArea);

    PictureLegend* legend_ = nullptr;
    std::vector<PaddedAxis> padded_;
    std::vector<QAbstractAxis*> hiddenAxes_; // with nothing to draw, an empty frame of axes would say nothing
    std::vector<std::pair<QValueAxis*, QList<double>>> tickSteps_;
    qreal aspect_ = 0;
    bool fitting_ = false;
    QMargins base_; // the margins, with room for the key
    QMargins squaring_; // the room that keeps the plot in its proportion
};

// A series of markers, named for the key and found by that name.
QScatterSeries* markerSeries(const QString& name, QRgb colour, QScatterSeries::MarkerShape shape, qreal size);

// The standard normal distribution function.
double normalCdf(double x);

// A series the library found, as the chart takes it.
QList<QPointF> pointList(const analysis::PointSeries& series);

// Colours that colour-blind readers can tell apart (Okabe and Ito 2008).
namespace palette_colours {
inline constexpr QRgb blue = 0x0072B2;
inline constexpr QRgb orange = 0xE69F00;
inline constexpr QRgb vermillion = 0xD55E00;
inline constexpr QRgb skyBlue = 0x56B4E9;
inline constexpr QRgb green = 0x009E73;
inline constexpr QRgb purple = 0xCC79A7;
inline constexpr QRgb grey = 0x999999;
} // namespace palette_colours

} // namespace varnelle::workbench
