#include "platform/desktop_shell.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace varnelle {

void openWebAddress(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

} // namespace varnelle
