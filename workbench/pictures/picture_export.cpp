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

QSize paperLayout(const PngSize& size)
{
    return {static_cast<int>(std::lround(size.widthCm / cmPerInch * logicalDpi)),
        static_cast<int>(std::lround(size.heightCm / cmPerInch * logicalDpi))};
}

QByteArray pictureSvg(const Picture& shown, Picture& fresh, const PngSize& size)
{
    const QSize laidOut = paperLayout(size);
    fresh.layOut(laidOut);
    QByteArray svg;
    QBuffer buffer(&svg);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(laidOut);
    generator.setViewBox(QRect(QPoint(0, 0), laidOut));
    // Text is sized in points; at the screen's resolution a point takes as
    // many units of the drawing as pixels of the screen.
    generator.setResolution(shown.logicalDpiY());
    generator.setTitle(shown.accessibleName());
    generator.setDescription(shown.accessibleDescription());
    QPainter painter(&generator);
    fresh.renderChart(&painter);
    painter.end();
    return svg;
}

QSize pngPixels(const PngSize& size)
{
    const double aspect = size.widthCm > 0 ? size.heightCm / size.widthCm : 0.75;
    const double width = size.inPixels ? size.widthPixels : size.widthCm / cmPerInch * size.dotsPerInch;
    return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(width * aspect))};
}

QByteArray picturePng(const Picture& shown, Picture& fresh, const PngSize& size)
{
    const QSize pixels = pngPixels(size);
    // Laid out at the size it will have on paper; in pixels, the paper's shape scaled.
    const QSize logical = paperLayout(size);
    const double scale = pixels.width() / static_cast<double>(logical.width());
    fresh.layOut(logical);

    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(shown.palette().color(QPalette::Base));
    QPainter painter(&image); // at the image's own 96 dots per inch, the screen's
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, pixels.height() / static_cast<double>(logical.height()));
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

QByteArray pictureFile(const QString& path, const Picture& shown, Picture& fresh, const PngSize& size)
{
    fresh.setPalette(shown.palette());
    return pictureFormat(path) == PictureFormat::Svg ? pictureSvg(shown, fresh, size) : picturePng(shown, fresh, size);
}

} // namespace varnelle::workbench
