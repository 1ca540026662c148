#include "workbench/common/mode.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace varnelle::workbench {

void Mode::bringOnShow()
{
    if (isSeen())
        return;
    emit wanted(this);
    comeOnShow();
}

bool Mode::exportResults(const QString& path, ResultFormat format, QString* problem) const
{
    QString failure;
    if (const auto text = resultText(format, &failure))
        failure = writeWhole(path, QByteArray::fromStdString(*text));
    if (problem)
        *problem = failure;
    return failure.isEmpty();
}

bool Mode::cannotWrite(bool found, bool entryProblems, const QString& inputsLine, QString* whyNot)
{
    if (found && !entryProblems)
        return false;
    if (whyNot)
        *whyNot = found ? tr("Mend the marked entries first: %1").arg(inputsLine)
                        : tr("There are no results to export: %1").arg(inputsLine);
    return true;
}

bool Mode::writePicture(const QString& path, const QByteArray& bytes, QString* problem)
{
    const QString failure = bytes.isEmpty() ? tr("The picture could not be made.") : writeWhole(path, bytes);
    if (problem)
        *problem = failure;
    return failure.isEmpty();
}

QString Mode::exportTitle(ResultFormat) const
{
    return tr("Export the results");
}

QString Mode::exportStem(ResultFormat) const
{
    return QStringLiteral("varnelle");
}

QString Mode::copyResults() const
{
    const auto text = resultText(ResultFormat::Text);
    if (!text)
        return tr("There are no results to copy until every entry can be used.");
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(*text));
    if (copiesCsv())
        if (const auto csv = resultText(ResultFormat::Csv))
            data->setData(QStringLiteral("text/csv"), QByteArray::fromStdString(*csv));
    if (const auto json = resultText(ResultFormat::Json))
        data->setData(QStringLiteral("application/json"), QByteArray::fromStdString(*json));
    QApplication::clipboard()->setMimeData(data);
    return tr("The results are on the clipboard.");
}

} // namespace varnelle::workbench
