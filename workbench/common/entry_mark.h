#pragma once

class QAction;
class QLineEdit;
class QString;

namespace varnelle::workbench {

// Marks an entry that cannot be used: a warning icon at its end whose tooltip,
// like the entry's accessible description, says why. An empty reason takes the
// mark away. mark is the entry's own, kept by the caller between calls.
void markEntry(QLineEdit* entry, QAction*& mark, const QString& reason);

} // namespace varnelle::workbench
