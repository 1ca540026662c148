// What the workbench's widget tests start from: settings in a folder of the
// test's own, the desktop's rules installed as the program installs them,
// and a way to let the layouts and redraws the event loop holds happen.
#pragma once

#include "platform/desktop_key_rules.h"

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QtTest>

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

} // namespace workbench_test
