// Renders the two windows to PNG files for the README and the AppStream
// metadata: the main window as it opens, the main window after a d' report,
// and the credits window. Usage: render_screenshots <output folder>
#include "credits_window/frmCredits.h"
#include "main_window/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <cstdio>

namespace {

bool save(QWidget& window, const QDir& folder, const char* name)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    const bool saved = window.grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    frmMain window;
    window.show();
    bool ok = save(window, folder, "main-window.png");

    auto* hitRate = window.findChild<QLineEdit*>(QStringLiteral("txtHitRate"));
    auto* falseAlarm = window.findChild<QLineEdit*>(QStringLiteral("txtFalseAlarm"));
    auto* doIt = window.findChild<QPushButton*>(QStringLiteral("cmdDoIt"));
    if (!hitRate || !falseAlarm || !doIt)
        return 1;
    hitRate->setText(QStringLiteral("0.42"));
    falseAlarm->setText(QStringLiteral("0.11"));
    doIt->click();
    ok = save(window, folder, "main-window-report.png") && ok;

    frmCredits credits(&window);
    credits.show();
    ok = save(credits, folder, "credits-window.png") && ok;
    return ok ? 0 : 1;
}
