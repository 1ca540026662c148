#include "main_window/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    frmMain window;
    window.show();
    return application.exec();
}
