#pragma once

namespace varnelle::analysis {

// The forms one result is exported in, each exactly as varnelle-cli writes
// it: its readable report, its JSON object, and the CSV of a batch of it.
enum class ResultFormat { Text, Csv, Json };

} // namespace varnelle::analysis
