#pragma once

#include <QSize>
#include <QString>

namespace varnelle::workbench {

class Picture;

// How large a PNG is made: a width on paper at a number of dots per inch,
// laid out as the picture would be at that width on screen; or a width in
// pixels, the picture as it is on screen, scaled. The height follows the
// picture on screen.
struct PngSize {
    bool inPixels = false;
    double widthCm = 16;
    int dotsPerInch = 300;
    int widthPixels = 1600;
};

enum class PictureFormat { Png, Svg };

// The path a picture is written to: with the suffix of the format chosen
// unless the name already ends in ".png" or ".svg", which then decides.
QString picturePath(const QString& typed, PictureFormat chosen);
PictureFormat pictureFormat(const QString& path);

// The SVG of a picture as it is laid out (on screen, as it is there), its
// text the same size relative to the picture as there.
QByteArray pictureSvg(Picture& picture);

// The PNG of a picture laid out at `size`; `fresh` is a picture of the same
// kind showing the same case, made for the purpose and not on screen.
QByteArray picturePng(Picture& shown, Picture& fresh, const PngSize& size);

// The size in pixels and on paper a PngSize gives a picture of this aspect.
QSize pngPixels(const PngSize& size, QSizeF onScreen);

} // namespace varnelle::workbench
