#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnelle::cli {

// Footers of --help made from the library's lists, so that a new measure,
// column or design is in the help as soon as it is in its catalogue.

// The words of the text in lines no wider than the footers' 100 columns:
// the first after `lead`, each of the others after `indent` spaces; a line
// break ends each.
std::string wrappedHelp(std::string_view text, std::string_view lead = {}, std::size_t indent = 0);

// "The result columns, which --columns picks from: correction, confidence,
// …, notes." for a batch's result columns.
std::string resultColumnsHelp(const std::vector<std::string>& columns);

// Every design of the catalogue, a line each: its name, what it is, the
// other names it takes and what else it needs.
std::string designsHelp();

} // namespace varnelle::cli
