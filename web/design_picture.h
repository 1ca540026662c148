#pragma once

#include "analysis/designs/design_entries.h"
#include "web/page_texts.h"

#include <string>

namespace varnelle::web {

// The psychometric function of every design, with the case's point and the
// interval of its d′ on the chosen design's curve, as the workbench draws them.
Picture designPicture(const analysis::DesignEntryAnalysis& entries);

// What to type while a design case gives no result.
std::string designPrompt(const analysis::DesignEntryAnalysis& entries);

} // namespace varnelle::web
