#pragma once

#include <QSize>
#include <QString>

namespace varnelle::workbench {

class Picture;

// How large an exported picture is: a size on paper, at which it is laid
// out anew whatever the shape of its pane, and for a PNG the dots per inch;
// or a PNG's width in pixels, the paper's shape scaled to it. An SVG is
// laid out at the same size on paper as a PNG.
struct PngSize {
    bool inPixels = false;
    double widthCm = 16;
    double heightCm = 12;
    int dotsPerInch = 300;
    int widthPixels = 1600;
};

enum class PictureFormat { Png, Svg };

// The path a picture is written to: with the suffix of the format chosen
// unless the name already ends in ".png" or ".svg", which then decides.
QString picturePath(const QString& typed, PictureFormat chosen);
PictureFormat pictureFormat(const QString& path);

// The size a picture is laid out at for paper of this size, in the screen's
// logical pixels: its text as large against it as a screen's against a page.
QSize paperLayout(const PngSize& size);

// The SVG of `fresh` laid out at the paper size, its text in the units of
// the screen `shown` is on.
QByteArray pictureSvg(const Picture& shown, Picture& fresh, const PngSize& size);

// The PNG of `fresh` laid out at `size`. `fresh` is a picture of the same
// kind showing the same case, made for the purpose and not on screen.
QByteArray picturePng(const Picture& shown, Picture& fresh, const PngSize& size);

// The picture's file by the path's suffix; empty if it cannot be made.
QByteArray pictureFile(const QString& path, const Picture& shown, Picture& fresh, const PngSize& size);

// The size in pixels a PngSize gives.
QSize pngPixels(const PngSize& size);

} // namespace varnelle::workbench
