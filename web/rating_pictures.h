#pragma once

#include "analysis/roc/rating_analysis.h"
#include "web/page_texts.h"

namespace varnelle::web {

// The pictures of a rating table, by number: the ROC curve with both
// binormal fits, and the zROC, as the workbench draws them.
inline constexpr int ratingPictureCount = 2;
Picture ratingPicture(const analysis::RatingAnalysis& analysis, int number);

} // namespace varnelle::web
