#pragma once

#include <QString>

namespace varnelle::workbench {

// The page "What the measures mean", as HTML, from the library's
// catalogues: every measure of a 2×2 table, the ROC measures of rating
// tables and scores (under the anchor "graded") and every design (under
// "designs"), each with its definition, interval method and source.
QString helpPage();

} // namespace varnelle::workbench
