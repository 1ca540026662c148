#pragma once

#include "analysis/two_by_two/case_reading.h"

#include <QString>

#include <variant>
#include <vector>

namespace varnelle::workbench {

// One row of a batch file, ready to be put into the inputs.
struct BatchRow {
    analysis::CaseTexts texts;
    QString label; // the row's own columns, such as "participant p7, condition loud"
    QString problem; // why the row is malformed, if it is
};

// Reads a CSV file of the batch format (see varnelle-cli) into its rows, or
// says why it cannot.
std::variant<std::vector<BatchRow>, QString> loadBatchRows(const QString& path);

} // namespace varnelle::workbench
