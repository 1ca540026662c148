#pragma once

class QMimeData;
class QTableWidget;

namespace varnelle::workbench {

// The selected rows of a table, or all of them when none is selected, with
// the column headers: as tab-separated text for a spreadsheet and as an HTML
// table for a word processor, each cell as the table shows it.
QMimeData* tableMimeData(const QTableWidget* table);

// Ctrl+C (the desktop's Copy key) in the table puts tableMimeData() on the clipboard.
void enableTableCopy(QTableWidget* table);

} // namespace varnelle::workbench
