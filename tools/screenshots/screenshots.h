#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

namespace varnelle::screenshots {

// One screenshot: the name of its file, the image, and the area of the
// workbench's picture that it shows (empty for the calculator's windows).
struct Screenshot {
    QString fileName;
    QImage image;
    QRect pictureArea;
};

// The calculator as it opens and after a d' report, its credits window, and
// the workbench showing each of its pictures for one case and a design's
// psychometric functions. Each window is
// grabbed once it is laid out and its picture drawn; a picture still blank
// after a few seconds is grabbed blank, and a window whose controls could
// not be found has no image, for the caller to refuse. Needs a QApplication.
std::vector<Screenshot> renderScreenshots();

// Each mode of the workbench with a picture on show, in the window as it
// opens on an 800 × 600 screen (760 × 570) and at 1280 × 720: yes–no's ROC
// space, a rating table's ROC curve, a scores file's ROC curve and a
// design's psychometric functions. At twice the scale (QT_SCALE_FACTOR=2)
// only the first size, in files named "-scale2". Needs a QApplication.
std::vector<Screenshot> renderModeScreenshots();

// Whether an area of an image holds a drawn picture rather than a blank
// background: enough of its pixels unlike the background, and some of them
// in colour, as every picture's lines and areas are. When not, says why.
bool holdsDrawnPicture(const QImage& image, const QRect& area, QString* why = nullptr);

} // namespace varnelle::screenshots
