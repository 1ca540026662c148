// The main window and the credits window at twice the normal scale
// (QT_SCALE_FACTOR=2): every control keeps its place and size in proportion,
// and its text still fits.
#include "credits_window/frmCredits.h"
#include "main_window/frmMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Checks that each caption or text fits the box it is drawn in.
void verifyTextFits(const QWidget& window)
{
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        QVERIFY2(needed <= label->height(), qPrintable(label->objectName()));
        if (!label->wordWrap())
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                qPrintable(label->objectName()));
    }
    for (const QCheckBox* check : window.findChildren<QCheckBox*>())
        QVERIFY2(check->sizeHint().width() <= check->width(), qPrintable(check->objectName()));
    for (const QPlainTextEdit* box : window.findChildren<QPlainTextEdit*>())
        QVERIFY2(box->document()->size().height() <= box->viewport()->height() + 1, qPrintable(box->objectName()));
}

} // namespace

class TestHighDpi : public QObject {
    Q_OBJECT

private slots:
    void mainWindowScalesInProportion();
    void creditsWindowScalesInProportion();
};

void TestHighDpi::mainWindowScalesInProportion()
{
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.devicePixelRatio(), 2.0);

    const QPixmap grab = window.grab();
    QCOMPARE(grab.size(), QSize(631, 487) * 2);
    const struct {
        const char* name;
        QRect geometry;
    } controls[] = {{"txtHitRate", QRect(176, 48, 57, 19)}, {"cmdDoIt", QRect(248, 64, 81, 25)},
        {"txtResult", QRect(8, 224, 609, 225)}, {"txtExplanation_0", QRect(360, 64, 257, 145)},
        {"cmdCredits", QRect(520, 456, 81, 25)}};
    for (const auto& control : controls) {
        const QWidget* widget = window.findChild<QWidget*>(QLatin1String(control.name));
        QVERIFY2(widget, control.name);
        QCOMPARE(widget->geometry(), control.geometry); // in device-independent pixels
    }
    verifyTextFits(window);

    // The grab holds the window's own pixels: the Do It button's face is
    // drawn where the design puts it, at twice the size.
    const QImage image = grab.toImage();
    const QRect doIt(QPoint(248, 64) * 2, QSize(81, 25) * 2);
    QVERIFY(image.pixelColor(doIt.center()) != image.pixelColor(QPoint(240, 60) * 2) ||
        image.pixelColor(doIt.topLeft() + QPoint(1, 1)) != image.pixelColor(doIt.topLeft() - QPoint(4, 4)));
    const QByteArray out = qgetenv("VARNELLE_HIGH_DPI_GRAB");
    if (!out.isEmpty())
        grab.save(QString::fromLocal8Bit(out));
}

void TestHighDpi::creditsWindowScalesInProportion()
{
    QWidget owner;
    frmCredits credits(&owner);
    credits.show();
    QVERIFY(QTest::qWaitForWindowExposed(&credits));
    QCOMPARE(credits.grab().size(), QSize(598, 480) * 2);
    const QPushButton* maker = credits.findChild<QPushButton*>(QStringLiteral("cmdMorvathWebsite"));
    QVERIFY(maker);
    QCOMPARE(maker->geometry(), QRect(372, 32, 141, 36));
    verifyTextFits(credits);
}

QTEST_MAIN(TestHighDpi)
#include "test_high_dpi.moc"
