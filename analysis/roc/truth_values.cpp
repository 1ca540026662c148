#include "analysis/roc/truth_values.h"

#include "analysis/files/header_binding.h"
#include "analysis/roc/score_file.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace varnelle::analysis {

namespace {

// Values counted one by one; a column of more is the wrong column, and its
// message names the first of them.
constexpr std::size_t keptValues = 32;
// Spellings remembered, so that each is classified once.
constexpr std::size_t keptSpellings = 256;
// Values a message names before it counts the rest.
constexpr std::size_t listedValues = 8;

std::string casesText(std::uint64_t rows)
{
    return groupedNumber(rows) + (rows == 1 ? " case" : " cases");
}

// The value folded, without spaces, hyphens or underscores.
std::string squeezedWord(std::string_view value)
{
    std::string word;
    for (const char c : value)
        if (c != ' ' && c != '-' && c != '_')
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

bool meansTheCondition(std::string_view value)
{
    static constexpr std::array<std::string_view, 16> words{"positive", "positives", "pos", "disease", "diseased",
        "case", "cases", "yes", "true", "present", "abnormal", "affected", "malignant", "sick", "ill", "event"};
    const std::string word = squeezedWord(value);
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Numbers in order, then words in alphabetical order, letter case folded.
bool listedBefore(const TruthValue& x, const TruthValue& y)
{
    const auto number = [](const std::string& text) { return readNumberText(text); };
    const auto a = number(x.text);
    const auto b = number(y.text);
    const double* first = std::get_if<double>(&a);
    const double* second = std::get_if<double>(&b);
    if (first && second)
        return *first < *second;
    if (first || second)
        return first != nullptr;
    return squeezedWord(x.text) < squeezedWord(y.text);
}

std::string listOf(const std::vector<TruthValue>& unordered, std::uint64_t rowsOfOtherValues)
{
    const std::vector<TruthValue> values = inListOrder(unordered);
    std::vector<std::string> items;
    for (std::size_t i = 0; i < values.size() && i < listedValues; ++i)
        items.push_back(quotedForMessage(values[i].text) + " (" + casesText(values[i].rows) + ")");
    if (values.size() > listedValues) {
        std::uint64_t rows = rowsOfOtherValues;
        for (std::size_t i = listedValues; i < values.size(); ++i)
            rows += values[i].rows;
        items.push_back("other values (" + casesText(rows) + ")");
    } else if (rowsOfOtherValues > 0) {
        items.push_back("other values (" + casesText(rowsOfOtherValues) + ")");
    }
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i)
        list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return list;
}

} // namespace

std::vector<TruthValue> inListOrder(std::vector<TruthValue> values)
{
    std::stable_sort(values.begin(), values.end(), listedBefore);
    return values;
}

const CodingWords& resultWords()
{
    static const CodingWords words{"result column", "--test-a and --test-b", "--test-positive", "--test-negative",
        "a positive result", "a negative one", "a negative result", "a positive and a negative result",
        "1 or 0, true or false, yes or no, positive or negative, pos or neg, + or −", "a paired analysis", "result",
        "give each person's test result", true};
    return words;
}

TruthColumn::TruthColumn(TruthCoding coding, NumberStyle style, const CodingWords& words)
    : coding_(std::move(coding))
    , style_(style)
    , words_(words)
{
}

std::optional<std::string> TruthColumn::codingProblem() const
{
    if (coding_.positive && trimmedText(*coding_.positive).empty())
        return std::string(words_.positiveOption) + " is empty; give the value that means " + words_.positive +
            ", such as " + words_.positiveOption + " 1.";
    return std::nullopt;
}

std::optional<bool> TruthColumn::conventionalClass(std::string_view value) const
{
    if (const auto condition = readTruth(value, std::nullopt, style_))
        return condition;
    if (!words_.resultWords)
        return std::nullopt;
    const std::string folded = lowerCase(trimmedText(value));
    for (const auto& [yes, no] :
        {std::pair{"positive", "negative"}, std::pair{"pos", "neg"}, std::pair{"+", "-"}, std::pair{"+", "−"}}) {
        if (folded == yes)
            return true;
        if (folded == no)
            return false;
    }
    return std::nullopt;
}

TruthClass TruthColumn::classOf(std::string_view value) const
{
    const auto matches = [&](const std::string& wanted) { return readTruth(value, wanted, style_) == true; };
    if (!coding_.positive) {
        const auto condition = conventionalClass(value);
        return condition ? (*condition ? TruthClass::Condition : TruthClass::NoCondition) : TruthClass::Other;
    }
    if (matches(*coding_.positive))
        return TruthClass::Condition;
    if (coding_.negatives.empty() || std::any_of(coding_.negatives.begin(), coding_.negatives.end(), matches))
        return TruthClass::NoCondition;
    return TruthClass::Other;
}

std::size_t TruthColumn::indexOf(std::string_view value)
{
    for (const auto& [spelling, index] : spellings_)
        if (spelling == value)
            return index;
    // Another spelling of a value met ("yes" and "Yes", "2" and "2.0") is that value.
    std::size_t index = values_.size();
    for (std::size_t i = 0; i < values_.size() && index == values_.size(); ++i)
        if (readTruth(value, values_[i].text, style_) == true)
            index = i;
    if (index == values_.size()) {
        if (values_.size() >= keptValues)
            return index;
        values_.push_back({std::string(value), 0});
        classes_.push_back(classOf(value));
    }
    if (spellings_.size() < keptSpellings)
        spellings_.emplace_back(std::string(value), index);
    return index;
}

TruthClass TruthColumn::read(std::string_view cell)
{
    const std::string_view value = trimmedText(cell);
    const std::size_t index = indexOf(value);
    TruthClass truth = TruthClass::Other;
    if (index < values_.size()) {
        ++values_[index].rows;
        truth = classes_[index];
    } else {
        ++otherRows_;
        truth = classOf(value);
    }
    if (truth == TruthClass::Other)
        ++leftOut_;
    return truth;
}

bool TruthColumn::conventional() const
{
    return !values_.empty() && otherRows_ == 0 && std::all_of(values_.begin(), values_.end(), [this](const auto& v) {
        return conventionalClass(v.text).has_value();
    });
}

std::optional<std::string> TruthColumn::conditionWord() const
{
    std::optional<std::string> found;
    for (const TruthValue& value : values_) {
        if (!meansTheCondition(value.text))
            continue;
        if (found)
            return std::nullopt; // two such words: neither is plainly the one
        found = value.text;
    }
    return found;
}

std::string TruthColumn::valuesText(const std::string& column) const
{
    return "The " + std::string(words_.column) + " " + quotedForMessage(column) + " holds " +
        listOf(values_, otherRows_) + ".";
}

std::optional<std::string> TruthColumn::problem(const std::string& column) const
{
    if (auto problem = codingProblem())
        return problem;
    if (values_.empty() && otherRows_ == 0)
        return std::nullopt; // no values: the messages about rows say what is wrong
    const CodingWords& w = words_;
    const std::string the = std::string("The ") + w.column + " " + quotedForMessage(column);
    const std::string positiveOption = w.positiveOption;
    const std::string negativeOption = w.negativeOption;
    if (otherRows_ > 0 && (!coding_.positive || coding_.negatives.empty())) {
        // A column of scores or of identifiers, chosen by mistake.
        std::string examples;
        for (std::size_t i = 0; i < 3; ++i)
            examples += (i == 0 ? "" : i == 2 ? " and " : ", ") + quotedForMessage(values_[i].text);
        return the + " holds more than " + std::to_string(keptValues) + " different values, such as " + examples +
            ", so it seems not to " + w.purpose + "; give " + w.columnOption + " the column that does.";
    }
    const std::string holds = the + " holds " + listOf(values_, otherRows_);
    const std::optional<std::string> word = conditionWord();
    const std::size_t count = values_.size() + (otherRows_ > 0 ? 1 : 0); // at least
    // Among values beyond those kept, a value may be held unseen.
    const auto held = [this](const std::string& wanted) {
        return otherRows_ > 0 || std::any_of(values_.begin(), values_.end(), [&](const TruthValue& value) {
            return readTruth(value.text, wanted, style_) == true;
        });
    };
    const std::string meansPositive = std::string("the value that means ") + w.positive;

    if (!coding_.positive) {
        if (!coding_.negatives.empty())
            return negativeOption + " names the values that mean " + w.negativeAlone + ", so it needs " +
                positiveOption + " with " + meansPositive + ". " + holds + ".";
        if (conventional())
            return std::nullopt;
        if (count == 1)
            return holds + " and nothing else; " + w.analysis + " needs a value for " + w.positive + " and one for " +
                w.negative + ".";
        if (count == 2)
            return holds + " rather than " + w.conventional + "; give " + positiveOption + " with " + meansPositive +
                (word ? ", such as " + positiveOption + " " + *word : std::string()) + ".";
        return holds + ", more than the two values of " + w.pair + "; give " + positiveOption + " with " +
            meansPositive + (word ? " (such as " + positiveOption + " " + *word + ")" : std::string()) + " and " +
            negativeOption + " with those that mean " + w.negative +
            " (several as a comma list); rows of any other value are then left out.";
    }

    const std::string& positive = *coding_.positive;
    const auto notHeld = [&](const std::string& option, const std::string& value) {
        return option + " " + value + ": the " + w.column + " " + quotedForMessage(column) +
            " holds no such value; it holds " + listOf(values_, otherRows_) + ".";
    };
    if (!held(positive))
        return notHeld(positiveOption, positive);
    const auto bothWays = [&](const std::string& negative) {
        return positiveOption + " " + positive + " and " + negativeOption + " " + negative +
            " name the same value; a value means " + w.positive + " or " + w.negative + ", not both.";
    };
    for (const std::string& negative : coding_.negatives) {
        if (readTruth(negative, positive, style_) == true)
            return bothWays(negative);
        if (!held(negative))
            return notHeld(negativeOption, negative);
    }
    if (coding_.negatives.empty() && count > 2)
        return holds + ", more than the two values of " + w.pair + "; with " + positiveOption + " " + positive +
            ", give " + negativeOption + " with the values that mean " + w.negative +
            " (several as a comma list); rows of any other value are then left out.";
    return std::nullopt;
}

std::optional<std::string> TruthColumn::leftOutNote() const
{
    if (leftOut_ == 0 || !coding_.positive)
        return std::nullopt;
    std::vector<TruthValue> left;
    std::uint64_t listedRows = 0;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (classes_[i] == TruthClass::Other) {
            left.push_back(values_[i]);
            listedRows += values_[i].rows;
        }
    }
    return rowsText(leftOut_) + " whose " + words_.cell + " is neither the " + words_.positiveOption + " value nor a " +
        words_.negativeOption + " one " + (leftOut_ == 1 ? "was" : "were") +
        " left out: " + listOf(left, leftOut_ - listedRows) + ".";
}

std::string listedTruthValues(const std::vector<TruthValue>& values, std::uint64_t rowsOfOtherValues)
{
    return listOf(values, rowsOfOtherValues);
}

std::vector<std::string> splitValueList(const std::vector<std::string>& given)
{
    std::vector<std::string> values;
    for (const std::string& each : given) {
        std::size_t start = 0;
        while (start <= each.size()) {
            const std::size_t comma = std::min(each.find(',', start), each.size());
            const std::string_view value = trimmedText(std::string_view(each).substr(start, comma - start));
            if (!value.empty())
                values.emplace_back(value);
            start = comma + 1;
        }
    }
    return values;
}

} // namespace varnelle::analysis
