#pragma once

#include <optional>
#include <string>

namespace varnelle::analysis {

// Counts above this would no longer be whole numbers held exactly, nor their sums.
inline constexpr double largestCount = 1e15;

// What is wrong with a number that should be a whole count of `least` or
// more, as the rest of a sentence that begins with the count's name:
// "2.5 is not a whole number of 0 or more."; nothing when it is one.
std::optional<std::string> wholeCountProblem(double value, double least);

// The count a rate of so many trials stands for: the whole number when the
// product is one but for rounding (0.7 × 10 is 7), else the product.
double impliedCount(double rate, double trials);

} // namespace varnelle::analysis
