#include "main_window/frmMain.h"
#include "platform/desktop_key_rules.h"
#include "platform/fonts.h"
#include "platform/graphical_session.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <optional>

int main(int argc, char* argv[])
{
    // Its connection to the display is held until Qt has its own.
    auto display = std::make_optional<varnelle::DisplayCheck>(argc > 0 ? argv[0] : "varnelle");
    if (const auto& message = display->problem()) {
        std::fputs(message->c_str(), stderr);
        return 1; // not Qt's abort: there is simply nowhere to show the window
    }
    QApplication application(argc, argv);
    display.reset();
    QGuiApplication::setDesktopFileName(QStringLiteral(VARNELLE_APP_ID));
    varnelle::useProportionalDefaultFont(); // for the message boxes; the windows set their own
    varnelle::installDesktopKeyRules(application);
    frmMain window;
    window.show();
    // Only for the test that starts the program again and again: it ends, with
    // status 0, as soon as its window is up (tests/platform/check_display_start.sh).
    if (qEnvironmentVariableIsSet("VARNELLE_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}
