#pragma once

#include "analysis/paired/paired_analysis.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace varnelle::analysis {

// How a file of people is read: a truth column and the two tests' result
// columns, found by name as a batch finds its columns.
struct PairedFileSettings {
    std::string truth;
    std::string testA;
    std::string testB;
    // The truth value that means the condition, every other value its
    // absence; without it the truth is 1 or 0, true or false, yes or no.
    std::optional<std::string> positive;
    // The result that means a positive test; without it a result is 1 or 0,
    // true or false, yes or no, positive or negative, pos or neg, + or −.
    std::optional<std::string> testPositive;
    char separator = 0; // ',', ';' or '\t'; 0: found from the header line
};

// The file counted into a paired study. A row whose truth or result is empty
// is left out, and one that cannot be read is left out and counted.
struct PairedFile {
    PairedStudy study;
    std::uint64_t rows = 0; // rows of the file, empty ones aside
    std::uint64_t missing = 0; // left out for an empty truth or result
    std::uint64_t unreadable = 0; // left out for a value that is not one
    std::vector<std::string> notes; // the rows left out, the file's encoding
};

// Why the file cannot be counted: a problem of use (no such column, an empty
// file) is told apart from data (no row could be read).
struct PairedFileProblem {
    std::string message;
    bool usage = false;
};

std::variant<PairedFile, PairedFileProblem> readPairedFile(std::istream& in, const PairedFileSettings& settings);

// A test result cell: positive, negative, or none for a value that is not one.
std::optional<bool> readTestResult(std::string_view text, const std::optional<std::string>& positive);

} // namespace varnelle::analysis
