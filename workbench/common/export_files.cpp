#include "workbench/common/export_files.h"

#include <QObject>
#include <QSaveFile>

namespace varnelle::workbench {

QString writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QObject::tr("%1 cannot be written: %2").arg(path, file.errorString());
    return {};
}

QString fileNamePart(const QString& text)
{
    QString part;
    for (const QChar c : text.trimmed().toLower())
        part += c.isLetterOrNumber() || c == QLatin1Char('.') ? c : QLatin1Char('-');
    while (part.contains(QStringLiteral("--")))
        part.replace(QStringLiteral("--"), QStringLiteral("-"));
    return part;
}

} // namespace varnelle::workbench
