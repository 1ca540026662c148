#include "workbench/common/table_cells.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace varnelle::workbench {

QString displayNumber(double value)
{
    return QString::fromStdString(analysis::rounded(value, analysis::displayDigits));
}

QString fullDigits(double value)
{
    return QString::fromStdString(analysis::rounded(value, analysis::displayFullDigits));
}

QString percentOf(double proportion)
{
    return QString::fromStdString(analysis::percentText(proportion));
}

QTableWidgetItem* cellAt(QTableWidget* table, int row, int column)
{
    QTableWidgetItem* cell = table->item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table->setItem(row, column, cell);
    }
    return cell;
}

void setCell(
    QTableWidgetItem* cell, const QString& text, const QString& toolTip, const QVariant& data, Qt::Alignment alignment)
{
    cell->setText(text);
    cell->setToolTip(toolTip);
    cell->setData(Qt::UserRole, data);
    cell->setTextAlignment(alignment);
}

void showNumber(
    QTableWidgetItem* cell, const std::optional<double>& value, const QString& whyAbsent, const QString& method)
{
    if (!value) {
        setCell(cell, absentMark, whyAbsent, QVariant(), Qt::AlignRight | Qt::AlignVCenter);
        return;
    }
    const QString tip =
        method.isEmpty() ? fullDigits(*value) : QStringLiteral("%1\n%2").arg(fullDigits(*value), method);
    setCell(cell, displayNumber(*value), tip, *value, Qt::AlignRight | Qt::AlignVCenter);
}

QString fromLibrary(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString explained(std::string_view definition, std::string_view source)
{
    if (source.empty())
        return fromLibrary(definition);
    return QObject::tr("%1\nSource: %2").arg(fromLibrary(definition), fromLibrary(source));
}

QWidget* labelled(QLabel* label, QWidget* control, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    label->setParent(box);
    control->setParent(box);
    layout->addWidget(label);
    layout->addWidget(control);
    return box;
}

void showInterval(QTableWidgetItem* cell, const std::optional<analysis::Interval>& interval, const QString& method)
{
    if (!interval)
        setCell(cell, absentMark, QString(), QVariant());
    else
        setCell(cell, QString::fromStdString(analysis::intervalText(interval, analysis::displayDigits)),
            QObject::tr("%1 to %2\n%3 interval").arg(fullDigits(interval->low), fullDigits(interval->high), method),
            QVariantList{interval->low, interval->high});
}

int rowsHeight(const QTableWidget* table)
{
    return table->horizontalHeader()->sizeHint().height() +
        table->rowCount() * table->verticalHeader()->defaultSectionSize() + 2 * table->frameWidth();
}

} // namespace varnelle::workbench
