#include "analysis/two_by_two/result_fields.h"

namespace varnelle::analysis {

std::vector<MeasureRow> measureRows(const AnalysisResult& r)
{
    std::vector<MeasureRow> rows;
    for (const MeasureEntry& measure : measureCatalogue())
        rows.push_back({measure.name, measure.value(r), measure.intervalOf(r), measure.standardErrorOf(r), &measure});
    return rows;
}

} // namespace varnelle::analysis
