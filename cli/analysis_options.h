#pragma once

#include "analysis/two_by_two/case_reading.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace CLI { // NOLINT(readability-identifier-naming): the option library's own name
class App;
class Option;
} // namespace CLI

namespace varnelle::cli {

// --correction, --confidence and --interval, taken as text and read by the
// program's own rules, so that every message is in its own words.
class AnalysisOptions {
public:
    struct Which {
        bool correction = true;
        bool interval = true;
    };

    void addTo(CLI::App& app, Which which);
    bool given() const;
    // The options, or what is wrong with them as a sentence naming the option.
    std::variant<analysis::Options, std::string> read() const;

private:
    analysis::OptionTexts texts_;
    std::vector<CLI::Option*> options_;
};

// --decimal-mark point|comma: the mark a file's or the command line's
// numbers use, where their own marks do not tell.
class DecimalMarkOption {
public:
    void addTo(CLI::App& app, const std::string& group);
    bool given() const { return text_.has_value(); }
    // The mark chosen, none when not given, or what is wrong with it.
    std::variant<std::optional<analysis::DecimalMark>, std::string> read() const;
    // The style of values typed on the command line: the mark chosen, or a
    // point, with a number that reads two ways refused.
    analysis::NumberStyle typedStyle() const;

private:
    std::optional<std::string> text_;
};

// What is wrong with a confidence level outside (0, 1), as a sentence
// naming --confidence; none when it can be used.
std::optional<std::string> confidenceProblem(double confidence);

} // namespace varnelle::cli
