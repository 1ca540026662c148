// varnelle-workbench: every measure of one data set, its intervals and its pictures.
#include "platform/desktop_key_rules.h"
#include "platform/fonts.h"
#include "platform/graphical_session.h"
#include "workbench/window/workbench_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <optional>

int main(int argc, char* argv[])
{
    // Its connection to the display is held until Qt has its own.
    auto display = std::make_optional<varnelle::DisplayCheck>(argc > 0 ? argv[0] : "varnelle-workbench");
    if (const auto& message = display->problem()) {
        std::fputs(message->c_str(), stderr);
        return 1; // not Qt's abort: there is simply nowhere to show the window
    }
    QApplication application(argc, argv);
    display.reset();
    QApplication::setOrganizationName(QStringLiteral("Morvath"));
    QApplication::setApplicationName(QStringLiteral("Varnelle Workbench"));
    QApplication::setApplicationVersion(QStringLiteral(VARNELLE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(VARNELLE_WORKBENCH_ID));
    varnelle::useProportionalDefaultFont();
    varnelle::installDesktopKeyRules(application);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Every measure of one data set, its intervals and its pictures."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("file"), QStringLiteral("A batch file whose rows to step through."), QStringLiteral("[file]"));
    parser.process(application);
    varnelle::workbench::WorkbenchWindow window;
    window.show();
    // Only for the test that starts the program again and again: it ends, with
    // status 0, as soon as its window is up (tests/platform/check_display_start.sh).
    if (qEnvironmentVariableIsSet("VARNELLE_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    QString problem;
    if (!parser.positionalArguments().isEmpty() &&
        !window.openBatch(parser.positionalArguments().constFirst(), &problem))
        QMessageBox::warning(&window, QObject::tr("Open a batch file"), problem);
    return application.exec();
}
