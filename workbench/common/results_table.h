#pragma once

#include <QString>
#include <QStringList>

class QLabel;
class QTableWidget;
class QWidget;

namespace varnelle::workbench {

// A table of results as every mode shows one: read-only, whole rows
// selected, no row numbers, one line a row, Tab moving on to the next
// control, copied by the usual keys. Its columns keep the widths they are
// given (set once for the widest text each holds, not measured again at
// every keystroke); name is its object and accessible name.
QTableWidget* resultsTable(const QStringList& headers, const QString& name, QWidget* parent);

// The notes below a mode's tables: plain text, wrapped and selectable, under
// a bold heading, the two in a widget of their own, hidden until there are
// notes. notes is set to the notes' label, named objectName and accessibleName.
QWidget* notesBlock(
    const QString& heading, const QString& objectName, const QString& accessibleName, QLabel*& notes, QWidget* parent);

} // namespace varnelle::workbench
