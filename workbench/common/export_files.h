#pragma once

#include "analysis/files/result_format.h"

#include <QByteArray>
#include <QString>

namespace varnelle::workbench {

using analysis::ResultFormat;

// Writes the file whole or not at all; empty, or why it cannot be written.
QString writeWhole(const QString& path, const QByteArray& bytes);

// Text as part of a file name: letters, digits, points and single hyphens,
// in lower case: "ROC space, 9/2" → "roc-space-9-2".
QString fileNamePart(const QString& text);

} // namespace varnelle::workbench
