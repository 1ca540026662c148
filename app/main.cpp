#include "main_window/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(VARNELLE_APP_ID));
    frmMain window;
    window.show();
    return application.exec();
}
