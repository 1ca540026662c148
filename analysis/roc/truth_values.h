#pragma once

#include "analysis/numbers/number_reading.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnelle::analysis {

// What the values of a truth column mean. Without a positive value the
// column must hold 1 or 0, true or false, yes or no. With one, a column of
// two values has the other mean the absence of the condition; a column of
// more needs the negative values named too, and rows of any value named by
// neither are left out. Values are compared with letter case folded, or as
// numbers ("2" is "2.0").
struct TruthCoding {
    std::optional<std::string> positive;
    std::vector<std::string> negatives;
};

// The words a coded column's messages use: a truth column's by default, or
// a test result column's (resultWords()). One rule reads both.
struct CodingWords {
    const char* column = "truth column";
    const char* columnOption = "--truth"; // the option that chose the column
    const char* positiveOption = "--positive";
    const char* negativeOption = "--negative";
    const char* positive = "the condition"; // what the positive value means
    const char* negative = "its absence"; // what a negative value means, after the positive
    const char* negativeAlone = "the absence of the condition";
    const char* pair = "a condition and its absence"; // the two classes
    const char* conventional = "1 or 0, true or false, yes or no"; // the values read without a positive one
    const char* analysis = "an ROC analysis"; // what needs both classes
    const char* cell = "truth"; // a cell of the column
    const char* purpose = "say which cases have the condition"; // what the column is for
    // positive or negative, pos or neg, + or − are read without a positive value too.
    bool resultWords = false;
};

// The words of a column of test results, coded by --test-positive and --test-negative.
const CodingWords& resultWords();

// One value of a truth column, as first met (trimmed), and its rows.
struct TruthValue {
    std::string text;
    std::uint64_t rows = 0;
};

// What a truth cell that holds a value says under a coding.
enum class TruthClass {
    Condition,
    NoCondition,
    Other, // a value the coding gives no class
};

// Reads a truth column cell by cell, giving each its class and counting
// every value, so that whatever is wrong with the coding can be said with
// the values the column holds. Each distinct spelling is classified once.
class TruthColumn {
public:
    TruthColumn(TruthCoding coding, NumberStyle style, const CodingWords& words = {});

    // What is wrong with the coding itself, before any cell is read: a
    // positive or negative value that is empty.
    std::optional<std::string> codingProblem() const;

    // A cell that holds a value: empty cells, NA and the like, are the
    // caller's to leave out.
    TruthClass read(std::string_view cell);

    // The values met, in the order met: the first few dozen, the rest
    // counted together.
    const std::vector<TruthValue>& values() const { return values_; }
    std::uint64_t rowsOfOtherValues() const { return otherRows_; }
    // Rows left out as the coding gives their value no class.
    std::uint64_t rowsLeftOut() const { return leftOut_; }

    // Every value met is 1 or 0, true or false, yes or no (at least one met).
    bool conventional() const;

    // Why the column cannot be read under its coding, once every cell is
    // read: a positive or negative value it does not hold, values that are
    // not 1 or 0 without a positive value, more than two values without the
    // negative ones. One or more sentences, naming the values with their rows.
    std::optional<std::string> problem(const std::string& column) const;

    // The note on rows left out for a value that is neither the positive nor
    // a negative one; nothing when none was.
    std::optional<std::string> leftOutNote() const;

    // "The truth column "low" holds "1" (59 cases).", for a message about
    // a column that gives one class only.
    std::string valuesText(const std::string& column) const;

    // The one value that plainly means the condition (positive, disease,
    // case, yes and the like), if exactly one of the values met does.
    std::optional<std::string> conditionWord() const;

private:
    std::size_t indexOf(std::string_view value);
    TruthClass classOf(std::string_view value) const;

    // The class of a value without a positive value: none if it is not conventional.
    std::optional<bool> conventionalClass(std::string_view value) const;

    TruthCoding coding_;
    NumberStyle style_;
    CodingWords words_;
    std::vector<TruthValue> values_;
    std::vector<TruthClass> classes_; // of each value kept
    std::vector<std::pair<std::string, std::size_t>> spellings_; // each spelling met and its value
    std::uint64_t otherRows_ = 0; // rows of values beyond those kept
    std::uint64_t leftOut_ = 0;
    std::vector<std::string> leftOutValues_; // the values left out, the first few
};

// Values as messages and lists show them: numbers in order, then words in
// alphabetical order, letter case folded.
std::vector<TruthValue> inListOrder(std::vector<TruthValue> values);

// "\"1\" (130 cases) and \"2\" (59 cases)": values with their rows, and any
// beyond them counted.
std::string listedTruthValues(const std::vector<TruthValue>& values, std::uint64_t rowsOfOtherValues = 0);

// Values given as a list: each of several options, each perhaps a comma list.
std::vector<std::string> splitValueList(const std::vector<std::string>& given);

} // namespace varnelle::analysis
