#include "workbench/common/table_copy.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTableWidget>

#include <set>

namespace varnelle::workbench {

namespace {

QString cellText(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* cell = table->item(row, column);
    return cell ? cell->text() : QString();
}

// A cell as one field of tab-separated text: no tab or line break inside.
QString field(QString text)
{
    return text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

QMimeData* tableMimeData(const QTableWidget* table)
{
    std::set<int> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    if (rows.empty())
        for (int row = 0; row < table->rowCount(); ++row)
            rows.insert(row);

    QStringList lines;
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>");
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem* header = table->horizontalHeaderItem(column);
        const QString text = header ? header->text() : QString();
        headers << field(text);
        html += QStringLiteral("<th>%1</th>").arg(text.toHtmlEscaped());
    }
    lines << headers.join(QLatin1Char('\t'));
    html += QStringLiteral("</tr>\n");
    for (const int row : rows) {
        QStringList cells;
        html += QStringLiteral("<tr>");
        for (int column = 0; column < table->columnCount(); ++column) {
            const QString text = cellText(table, row, column);
            cells << field(text);
            html += QStringLiteral("<td>%1</td>").arg(text.toHtmlEscaped());
        }
        lines << cells.join(QLatin1Char('\t'));
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n");

    auto* data = new QMimeData;
    data->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    data->setHtml(html);
    return data;
}

void enableTableCopy(QTableWidget* table)
{
    auto* copy = new QAction(QObject::tr("&Copy"), table);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    table->addAction(copy);
    QObject::connect(
        copy, &QAction::triggered, table, [table] { QApplication::clipboard()->setMimeData(tableMimeData(table)); });
}

} // namespace varnelle::workbench
