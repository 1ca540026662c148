#include "workbench/common/entry_mark.h"

#include <QAction>
#include <QLineEdit>
#include <QStyle>

namespace varnelle::workbench {

void markEntry(QLineEdit* entry, QAction*& mark, const QString& reason)
{
    if (reason.isEmpty()) {
        delete mark; // leaves the entry's actions as well
        mark = nullptr;
        entry->setAccessibleDescription(QString());
        return;
    }
    if (!mark)
        mark =
            entry->addAction(entry->style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::TrailingPosition);
    mark->setToolTip(reason);
    entry->setAccessibleDescription(reason);
}

} // namespace varnelle::workbench
