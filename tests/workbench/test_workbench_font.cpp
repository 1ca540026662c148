// The workbench's text, its pictures' and its dialogs' in a proportional
// face, with the font the program starts with. ctest runs this twice: as the
// system is, and with fontconfig limited to the Liberation fonts, as on a
// minimal system where "sans-serif" resolves to Liberation Mono.
#include "platform/fonts.h"
#include "workbench/pictures/picture.h"
#include "workbench/window/workbench_window.h"

#include <QChart>
#include <QLegend>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

using varnelle::workbench::WorkbenchWindow;

class TestWorkbenchFont : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void applicationFontIsProportional();
    void everyControlIsProportional();
    void everyPictureIsProportional();

private:
    QTemporaryDir settingsDir;
};

namespace {

QString describe(const QFont& font)
{
    const QFontInfo info(font);
    return QStringLiteral("%1 (asked for %2)").arg(info.family(), font.families().join(QLatin1Char(',')));
}

} // namespace

void TestWorkbenchFont::initTestCase()
{
    QVERIFY(settingsDir.isValid());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    qInfo("the desktop's default font: %s", qPrintable(describe(QApplication::font())));
    varnelle::useProportionalDefaultFont(); // as the program starts
    qInfo("the program's default font: %s", qPrintable(describe(QApplication::font())));
}

void TestWorkbenchFont::applicationFontIsProportional()
{
    const QFont font = QApplication::font();
    QVERIFY2(!QFontInfo(font).fixedPitch(), qPrintable(describe(font)));
}

void TestWorkbenchFont::everyControlIsProportional()
{
    WorkbenchWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMessageBox dialog(
        QMessageBox::Warning, QStringLiteral("Export the picture"), QStringLiteral("It cannot be written."));
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets << &window << &dialog << dialog.findChildren<QWidget*>();
    QStringList fixed;
    for (const QWidget* widget : widgets)
        if (QFontInfo(widget->font()).fixedPitch())
            fixed << QStringLiteral("%1 \"%2\": %3")
                         .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                             describe(widget->font()));
    QVERIFY2(fixed.isEmpty(), qPrintable(fixed.join(QLatin1Char('\n'))));
}

void TestWorkbenchFont::everyPictureIsProportional()
{
    WorkbenchWindow window;
    QStringList fixed;
    for (int index = 0; index < WorkbenchWindow::PictureCount; ++index) {
        const QChart* chart = window.picture(static_cast<WorkbenchWindow::PictureIndex>(index))->chart();
        QList<std::pair<QString, QFont>> fonts{
            {QStringLiteral("title"), chart->titleFont()}, {QStringLiteral("legend"), chart->legend()->font()}};
        for (const QAbstractAxis* axis : chart->axes())
            fonts.append({{QStringLiteral("axis labels"), axis->labelsFont()},
                {QStringLiteral("axis title"), axis->titleFont()}});
        for (const auto& [what, font] : fonts)
            if (QFontInfo(font).fixedPitch())
                fixed << QStringLiteral("picture %1, %2: %3").arg(index).arg(what, describe(font));
    }
    QVERIFY2(fixed.isEmpty(), qPrintable(fixed.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestWorkbenchFont)
#include "test_workbench_font.moc"
