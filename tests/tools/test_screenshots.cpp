// The screenshots that the README and the AppStream metadata show, as the
// renderer makes them and as they are in docs/: every one there, and each
// of the workbench's pictures drawn, never an empty area.
#include "platform/fonts.h"
#include "tools/screenshots/screenshots.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <cmath>

using varnelle::screenshots::holdsDrawnPicture;

class TestScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void blankAreasAreTold_data();
    void blankAreasAreTold();
    void everyScreenshotIsRendered();
    void everyPictureIsDrawn_data();
    void everyPictureIsDrawn();
    void everyModeIsShown();

private:
    std::vector<varnelle::screenshots::Screenshot> shots_;
};

void TestScreenshots::initTestCase()
{
    varnelle::useProportionalDefaultFont();
    shots_ = varnelle::screenshots::renderScreenshots();
}

namespace {

// A picture's area as a chart leaves it before anything is drawn, or with
// only its frame: the background, grey axes and grid, black labels.
QImage frameOnly(QColor background)
{
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(160, 160, 160), 1));
    for (int x = 60; x < 620; x += 70)
        painter.drawLine(x, 20, x, 360);
    for (int y = 20; y < 360; y += 40)
        painter.drawLine(60, y, 620, y);
    painter.setPen(background.lightness() < 128 ? Qt::white : Qt::black);
    for (int x = 60; x < 620; x += 70)
        painter.drawText(x - 8, 380, QStringLiteral("0.%1").arg(x / 70));
    return image;
}

QImage withCurve(QImage image, QRgb colour, bool filled)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath curve;
    curve.moveTo(60, 360);
    for (int x = 60; x <= 620; x += 4)
        curve.lineTo(x, 360 - 300 * std::exp(-std::pow((x - 340) / 90.0, 2)));
    if (filled) {
        QColor tint(colour);
        tint.setAlpha(80);
        painter.fillPath(curve, tint);
    }
    painter.setPen(QPen(QColor(colour), 2));
    painter.drawPath(curve);
    return image;
}

} // namespace

void TestScreenshots::blankAreasAreTold_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("drawn");

    QImage empty(640, 400, QImage::Format_RGB32);
    empty.fill(Qt::white);
    const QRect all(0, 0, 640, 400);
    QTest::newRow("empty") << empty << all << false;
    QTest::newRow("axes, grid and labels only") << frameOnly(Qt::white) << all << false;
    QTest::newRow("the same on a dark desktop") << frameOnly(QColor(0x2b, 0x2b, 0x2b)) << all << false;
    QTest::newRow("a curve") << withCurve(frameOnly(Qt::white), 0x0072B2, false) << all << true;
    QTest::newRow("a filled area") << withCurve(frameOnly(Qt::white), 0xE69F00, true) << all << true;
    QTest::newRow("a curve on a dark desktop")
        << withCurve(frameOnly(QColor(0x2b, 0x2b, 0x2b)), 0x56B4E9, false) << all << true;
    QTest::newRow("a curve outside the area")
        << withCurve(frameOnly(Qt::white), 0x0072B2, false) << QRect(0, 0, 55, 400) << false;
    QTest::newRow("an area outside the image")
        << withCurve(frameOnly(Qt::white), 0x0072B2, false) << QRect(700, 0, 200, 200) << false;
}

void TestScreenshots::blankAreasAreTold()
{
    QFETCH(QImage, image);
    QFETCH(QRect, area);
    QFETCH(bool, drawn);
    QString why;
    QCOMPARE(holdsDrawnPicture(image, area, &why), drawn);
    QCOMPARE(why.isEmpty(), drawn); // a blank area is told with its reason
}

void TestScreenshots::everyScreenshotIsRendered()
{
    // The files the README and the AppStream metadata name.
    const QStringList expected{QStringLiteral("main-window.png"), QStringLiteral("main-window-report.png"),
        QStringLiteral("credits-window.png"), QStringLiteral("workbench-first-view.png"),
        QStringLiteral("workbench-distributions.png"), QStringLiteral("workbench-roc.png"),
        QStringLiteral("workbench-predictive-values.png"), QStringLiteral("workbench-people.png"),
        QStringLiteral("workbench-low-base-rate.png"), QStringLiteral("workbench-800x600.png"),
        QStringLiteral("workbench-rating-roc.png"), QStringLiteral("workbench-zroc.png"),
        QStringLiteral("workbench-scores-roc.png"), QStringLiteral("workbench-design.png")};
    QStringList names;
    QStringList withPicture;
    for (const auto& shot : shots_) {
        names << shot.fileName;
        if (!shot.pictureArea.isEmpty())
            withPicture << shot.fileName;
        QVERIFY2(!shot.image.isNull(), qPrintable(shot.fileName));
        QVERIFY2(shot.image.width() >= 400 && shot.image.height() >= 300, qPrintable(shot.fileName));
    }
    QCOMPARE(names, expected);
    QCOMPARE(withPicture, expected.mid(4)); // the first view has nothing drawn yet
    const QDir docs(qEnvironmentVariable("VARNELLE_DOCS"));
    for (const QString& name : expected)
        QVERIFY2(docs.exists(name), qPrintable(docs.filePath(name)));
}

void TestScreenshots::everyPictureIsDrawn_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QRect>("area");

    // Each picture as rendered now, and the copy in docs/ that the README
    // shows, in the same area of the window.
    const QDir docs(qEnvironmentVariable("VARNELLE_DOCS"));
    for (const auto& shot : shots_) {
        if (shot.pictureArea.isEmpty())
            continue;
        QTest::addRow("rendered %s", qPrintable(shot.fileName)) << shot.image << shot.pictureArea;
        QTest::addRow("docs/%s", qPrintable(shot.fileName)) << QImage(docs.filePath(shot.fileName)) << shot.pictureArea;
    }
}

void TestScreenshots::everyPictureIsDrawn()
{
    QFETCH(QImage, image);
    QFETCH(QRect, area);
    QVERIFY(!image.isNull());
    QString why;
    QVERIFY2(holdsDrawnPicture(image, area, &why), qPrintable(why));
}

void TestScreenshots::everyModeIsShown()
{
    // Each mode with its picture drawn, on an 800 × 600 screen and at
    // 1280 × 720, or at twice the scale; and each of them in docs/.
    const bool twice = qApp->devicePixelRatio() >= 2;
    QStringList expected;
    for (const char* screen : {"800x600", "1280x720"}) {
        if (twice && QLatin1String(screen) != QLatin1String("800x600"))
            continue;
        for (const char* mode : {"yes-no", "rating-table", "scores-file", "paired-tests", "design", "plan"})
            expected << QStringLiteral("workbench-%1-%2%3")
                            .arg(QLatin1String(mode), QLatin1String(screen),
                                twice ? QStringLiteral("-scale2.png") : QStringLiteral(".png"));
    }
    QStringList names;
    for (const auto& shot : varnelle::screenshots::renderModeScreenshots()) {
        names << shot.fileName;
        QVERIFY2(!shot.image.isNull(), qPrintable(shot.fileName));
        QString why;
        QVERIFY2(holdsDrawnPicture(shot.image, shot.pictureArea, &why), qPrintable(shot.fileName + ": " + why));
    }
    QCOMPARE(names, expected);
    const QDir docs(qEnvironmentVariable("VARNELLE_DOCS"));
    for (const QString& name : std::as_const(expected))
        QVERIFY2(docs.exists(name), qPrintable(docs.filePath(name)));
}

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
