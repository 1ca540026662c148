#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnelle::analysis {

// "a, b and c": names as a message lists them.
std::string listedNames(const std::vector<std::string>& names);

// What is wrong with a name that is none of those offered, for every list a
// user chooses from (designs, plans, corrections, interval methods, formats,
// separators, columns): `what` as the user typed it ("--format"), then
// "\"jsnl\" is not one of csv, tsv and jsonl; did you mean jsonl?", the
// nearest name within a few letters (letter case, spaces, hyphens and
// underscores folded), else the list alone.
std::string unknownChoice(std::string_view what, std::string_view typed, const std::vector<std::string>& names);

} // namespace varnelle::analysis
