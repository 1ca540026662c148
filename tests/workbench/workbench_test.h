// What the workbench's widget tests share: settings in a folder of the
// test's own, the desktop's rules installed as the program installs them, a
// way to let the layouts and redraws the event loop holds happen, and the
// readings of what the window shows: a table's cells, a picture's points
// and legend, a menu's entry, a dialog as it opens, a file written.
#pragma once

#include "platform/desktop_key_rules.h"
#include "workbench/pictures/picture.h"
#include "workbench/pictures/picture_legend.h"

#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QCoreApplication>
#include <QFile>
#include <QLineSeries>
#include <QMainWindow>
#include <QMenuBar>
#include <QSettings>
#include <QString>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXYSeries>

#include <functional>

namespace workbench_test {

// Settings under `folder`, for an application of this name; the program's
// key and wheel rules on the application.
inline void startLikeTheProgram(const QString& folder, const QString& application)
{
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    QCoreApplication::setOrganizationName(QStringLiteral("VarnelleTests"));
    QCoreApplication::setApplicationName(application);
    varnelle::installDesktopKeyRules(*QCoreApplication::instance());
}

// Lets the layouts and redraws the event loop has waiting happen, the ones
// they queue included.
inline void settle()
{
    for (int round = 0; round < 8; ++round)
        QTest::qWait(5);
}

// A cell's text as the table shows it; empty for a cell with no item.
inline QString textOf(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* cell = table->item(row, column);
    return cell ? cell->text() : QString();
}

// A cell's full value, which the table keeps beside its rounded text.
inline double valueOf(const QTableWidget* table, int row, int column)
{
    return table->item(row, column)->data(Qt::UserRole).toDouble();
}

// The row whose first cell is the name, or −1.
inline int rowOf(const QTableWidget* table, const QString& name)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (textOf(table, row, 0) == name)
            return row;
    return -1;
}

// The points of a picture's series of this name (an area's upper line);
// none if it has no such series.
inline QList<QPointF> pointsOf(const varnelle::workbench::Picture* picture, const QString& name)
{
    if (auto* series = qobject_cast<QXYSeries*>(picture->series(name)))
        return series->points();
    if (auto* area = qobject_cast<QAreaSeries*>(picture->series(name)))
        return area->upperSeries()->points();
    return {};
}

// The names in a picture's legend, in its order.
inline QStringList legendNames(const varnelle::workbench::Picture* picture)
{
    QStringList names;
    for (const varnelle::workbench::PictureLegend::Entry& entry : picture->legend()->entries())
        names << entry.name;
    return names;
}

// The entry of the window's menus with this text, access key and all ("Copy the &table").
inline QAction* menuAction(const QMainWindow& window, const QString& text)
{
    for (QAction* action : window.menuBar()->findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Does what a person would with the modal dialog that opens next.
inline void whenDialogOpens(const std::function<void(QWidget*)>& act)
{
    QTimer::singleShot(0, [act] {
        QWidget* dialog = nullptr;
        for (int tries = 0; tries < 200 && !dialog; ++tries) {
            dialog = QApplication::activeModalWidget();
            if (!dialog)
                QTest::qWait(10);
        }
        QVERIFY(dialog);
        act(dialog);
    });
}

// Writes a file in the folder; its path, or empty if it could not be written.
inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

// A file's text, or empty if it cannot be read.
inline QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace workbench_test
