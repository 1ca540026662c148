#include "workbench/pictures/picture_export.h"

#include "workbench/pictures/picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cmath>

namespace varnelle::workbench {

namespace {

constexpr double cmPerInch = 2.54;
constexpr double logicalDpi = 96; // the size of a logical pixel, as on screen at scale 1

} // namespace

QString picturePath(const QString& typed, PictureFormat chosen)
{
    const QString suffix = QFileInfo(typed).suffix().toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("svg"))
        return typed;
    return typed + (chosen == PictureFormat::Svg ? QStringLiteral(".svg") : QStringLiteral(".png"));
}

PictureFormat pictureFormat(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0 ? PictureFormat::Svg
                                                                                            : PictureFormat::Png;
}

QByteArray pictureSvg(Picture& picture)
{
    QByteArray svg;
    QBuffer buffer(&svg);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    const QSize size = picture.chart()->size().toSize();
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    // Text is sized in points; at the screen's resolution a point takes as
    // many units of the drawing as pixels of the screen.
    generator.setResolution(picture.logicalDpiY());
    generator.setTitle(picture.accessibleName());
    generator.setDescription(picture.accessibleDescription());
    QPainter painter(&generator);
    picture.renderChart(&painter);
    painter.end();
    return svg;
}

QSize pngPixels(const PngSize& size, QSizeF onScreen)
{
    const double aspect = onScreen.width() > 0 ? onScreen.height() / onScreen.width() : 0.625;
    const double width = size.inPixels ? size.widthPixels : size.widthCm / cmPerInch * size.dotsPerInch;
    return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(width * aspect))};
}

QByteArray picturePng(Picture& shown, Picture& fresh, const PngSize& size)
{
    const QSizeF onScreen = shown.chart()->size();
    const QSize pixels = pngPixels(size, onScreen);
    // Laid out at the width it will have on paper, or as on screen.
    const double logicalWidth = size.inPixels ? onScreen.width() : size.widthCm / cmPerInch * logicalDpi;
    const double scale = pixels.width() / logicalWidth;
    const QSize logical(
        static_cast<int>(std::lround(logicalWidth)), static_cast<int>(std::lround(pixels.height() / scale)));
    fresh.layOut(logical);

    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(shown.palette().color(QPalette::Base));
    QPainter painter(&image); // at the image's own 96 dots per inch, the screen's
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    fresh.renderChart(&painter);
    painter.end();
    // Then the resolution it is meant for, so that it is placed at its size on paper.
    const double dotsPerInch = size.inPixels ? logicalDpi * scale : size.dotsPerInch;
    image.setDotsPerMeterX(static_cast<int>(std::lround(dotsPerInch / 0.0254)));
    image.setDotsPerMeterY(image.dotsPerMeterX());

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return png;
}

} // namespace varnelle::workbench
