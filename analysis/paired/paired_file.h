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
    // The truth as a scores file's is read (TruthCoding): without a positive
    // value 1 or 0, true or false, yes or no; with one, a column of two values
    // has the other mean the absence of the condition, and a column of more
    // needs the negative values named, rows of any other value left out.
    std::optional<std::string> positive;
    std::vector<std::string> negatives;
    // The test results by the same rule, their words also positive or
    // negative, pos or neg, + or −; a result that is none (indeterminate,
    // equivocal, inconclusive, ? or .) leaves its row out, counted in a note.
    std::optional<std::string> testPositive;
    std::vector<std::string> testNegatives;
    char separator = 0; // ',', ';' or '\t'; 0: found from the header line
};

// The file counted into a paired study. A row whose truth or result is empty
// is left out, and one that cannot be read is left out and counted.
struct PairedFile {
    PairedStudy study;
    std::uint64_t rows = 0; // rows of the file, empty ones aside
    std::uint64_t missing = 0; // left out for an empty truth or result
    std::uint64_t noResult = 0; // left out for a result that is none, such as indeterminate
    std::uint64_t otherValues = 0; // left out for a value the coding gives no class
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

// Whether a result cell says there is no result: indeterminate, equivocal,
// inconclusive, ? or . in any letter case.
bool isNoResult(std::string_view text);

} // namespace varnelle::analysis
