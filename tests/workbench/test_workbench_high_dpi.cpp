// The workbench at twice the normal scale (QT_SCALE_FACTOR=2): the window
// fits a 1600 × 1000 screen, in yes–no and with a design, pictures are
// exported at the size asked for whatever the screen, and the table's
// numbers, an LR+ near a million among them, still fit their column.
#include "workbench/designs/design_inputs.h"
#include "workbench/designs/design_mode.h"
#include "workbench/pictures/picture.h"
#include "workbench/window/workbench_window.h"
#include "workbench/yes_no/inputs_panel.h"
#include "workbench/yes_no/results_panel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

using namespace varnelle::workbench;
using varnelle::analysis::Field;

class TestWorkbenchHighDpi : public QObject {
    Q_OBJECT

private slots:
    void fitsAndDrawsAtTwiceTheScale();
};

void TestWorkbenchHighDpi::fitsAndDrawsAtTwiceTheScale()
{
    const QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    WorkbenchWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.devicePixelRatio(), 2.0);
    // 1600 × 1000 pixels at twice the scale are 800 × 500 logical pixels,
    // less the window's frame and the desktop's panel.
    const QSize smallest = window.minimumSizeHint().expandedTo(window.minimumSize());
    QVERIFY2(smallest.width() <= 800 && smallest.height() <= 460,
        qPrintable(QStringLiteral("%1 × %2").arg(smallest.width()).arg(smallest.height())));

    const std::pair<Field, const char*> entries[] = {{Field::Hits, "987654"}, {Field::Misses, "12346"},
        {Field::FalseAlarms, "1"}, {Field::CorrectRejections, "999999"}, {Field::BaseRate, "0.001"}};
    for (const auto& [field, text] : entries)
        window.inputs()->entry(field)->setText(QString::fromLatin1(text));
    QVERIFY(window.current());

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("roc.png"));
    QVERIFY(window.exportPicture(WorkbenchWindow::Roc, png));
    const QImage image(png);
    QCOMPARE(image.width(), 1890); // 16 cm at 300 dpi, as at any scale

    QTableWidget* table = window.results()->measures();
    for (int row = 0; row < table->rowCount(); ++row)
        for (const int column : {0, 1}) {
            const QString text = table->item(row, column)->text();
            QVERIFY2(table->fontMetrics().horizontalAdvance(text) < table->columnWidth(column), qPrintable(text));
        }

    // With the design whose inputs take the most room, same–different.
    auto* design = window.findChild<QComboBox*>(QStringLiteral("design"));
    QVERIFY(design);
    design->setCurrentIndex(design->findData(QStringLiteral("same-different")));
    QVERIFY(window.design()->isChosen());
    QVERIFY(window.design()->inputs()->isVisible());
    const QSize designSmallest = window.minimumSizeHint().expandedTo(window.minimumSize());
    QVERIFY2(designSmallest.width() <= 800 && designSmallest.height() <= 460,
        qPrintable(QStringLiteral("%1 × %2").arg(designSmallest.width()).arg(designSmallest.height())));
}

QTEST_MAIN(TestWorkbenchHighDpi)
#include "test_workbench_high_dpi.moc"
