// Renders the windows to PNG files for the README and the AppStream
// metadata: the main window as it opens, the main window after a d' report,
// the credits window, and the workbench as it opens, with each of its
// pictures, at a low base rate and on a small screen; and each mode of the
// workbench on an 800 × 600 screen and at 1280 × 720, or under
// QT_SCALE_FACTOR=2 on an 800 × 600 screen of twice the pixels. A
// picture that is still blank is not written, and the run fails.
// Usage: render_screenshots <output folder>
#include "platform/fonts.h"
#include "tools/screenshots/screenshots.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    varnelle::useProportionalDefaultFont(); // as the programs start
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    // At twice the scale, only the modes' screenshots are made again.
    std::vector<varnelle::screenshots::Screenshot> shots;
    if (application.devicePixelRatio() < 2)
        shots = varnelle::screenshots::renderScreenshots();
    for (auto& shot : varnelle::screenshots::renderModeScreenshots())
        shots.push_back(std::move(shot));
    for (const auto& shot : shots) {
        const QString path = folder.filePath(shot.fileName);
        QString why;
        if (shot.image.isNull()) {
            std::printf("could not render %s\n", qPrintable(path));
            ok = false;
            continue;
        }
        if (!shot.pictureArea.isEmpty() &&
            !varnelle::screenshots::holdsDrawnPicture(shot.image, shot.pictureArea, &why)) {
            std::printf("not written, its picture is blank (%s): %s\n", qPrintable(why), qPrintable(path));
            ok = false;
            continue;
        }
        const bool saved = shot.image.save(path, "PNG");
        std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
        ok = saved && ok;
    }
    return ok ? 0 : 1;
}
