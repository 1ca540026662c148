#pragma once

#include "analysis/files/result_format.h"
#include "analysis/numbers/report_text.h"

#include <string>
#include <vector>

namespace varnelle::analysis {

struct AnalysisResult;
class RowWriter;

// One JSON object with every field of the result: first what produced it
// (the input as given, the correction, confidence and interval method), then
// every measure. An absent measure is null, an open interval end is null,
// numbers are in shortest round-trip form, intervals are [low, high].
std::string jsonObject(const AnalysisResult& result);

// The names of the result columns of a table (a batch's output), from
// "correction" to "notes": the JSON keys, each interval as _low and _high and
// the natural frequencies as four per_1000_ columns. The rates and base rate
// the measures used are "used_hit_rate", "used_false_alarm_rate" and
// "used_base_rate", so that no result column has the name of an input.
const std::vector<std::string>& resultColumnNames();

// This result's cells in the columns of resultColumnNames(). Absent values
// are empty; notes are joined by "; ".
void writeResultCells(RowWriter& row, const AnalysisResult& result);

// The table `varnelle-cli batch` writes for a file of this one case, from
// its result already found: the input columns as read (a percent as its
// proportion: "32 %" is written 0.32), the result columns (whose notes leave
// out those that hold for the whole file, as a batch's rows do) and an
// empty error column.
std::string caseCsv(const AnalysisResult& result);

// The case in an export format: textReport() at the report's default
// digits, jsonObject() or caseCsv().
std::string caseExport(const AnalysisResult& result, ResultFormat format);

// The readable report: input, rates, every measure with its interval, the
// natural frequencies and the notes.
std::string textReport(const AnalysisResult& result, ReportDigits digits = {});

} // namespace varnelle::analysis
