#include "workbench/common/results_table.h"

#include "workbench/common/table_cells.h"
#include "workbench/common/table_copy.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace varnelle::workbench {

QTableWidget* resultsTable(const QStringList& headers, const QString& name, QWidget* parent)
{
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->setAccessibleName(name);
    table->setObjectName(name);
    table->setTabKeyNavigation(false); // Tab moves on to the next control
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->setWordWrap(false);
    enableTableCopy(table);
    return table;
}

QWidget* notesBlock(
    const QString& heading, const QString& objectName, const QString& accessibleName, QLabel*& notes, QWidget* parent)
{
    notes = new QLabel(parent);
    notes->setObjectName(objectName);
    notes->setAccessibleName(accessibleName);
    notes->setWordWrap(true);
    notes->setTextFormat(Qt::PlainText);
    notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* title = new QLabel(heading, parent);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    QWidget* block = labelled(title, notes, parent);
    block->setVisible(false);
    return block;
}

} // namespace varnelle::workbench
