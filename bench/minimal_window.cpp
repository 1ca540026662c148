// Floors for the start-up figures: the smallest Qt Widgets program that shows
// a window of Varnelle's size, and, with the argument "--label", the same
// window with one line of text in the program's font, which shows what
// drawing any text at all costs.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal window"));
    window.resize(631, 487);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto* label = new QLabel(QStringLiteral("What is the hit rate of the device (e.g., PDS = 0.42)?"), &window);
        label->setFont(QFont(QStringLiteral("Liberation Sans"), 8));
        label->move(8, 52);
    }
    window.show();
    return application.exec();
}
