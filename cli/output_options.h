#pragma once

#include "analysis/numbers/report_text.h"

#include <string>
#include <variant>

namespace CLI { // NOLINT(readability-identifier-naming): the option library's own name
class App;
class Option;
} // namespace CLI

namespace varnelle::cli {

// --json and --digits, as every command that prints one result takes them:
// one JSON object, or the report rounded to the places asked for.
class OutputOptions {
public:
    void addTo(CLI::App& app);
    bool json() const { return json_; }
    bool given() const;
    // The report's digits, or what is wrong as a sentence naming the option:
    // a --digits that is no number of places, or one beside --json.
    std::variant<analysis::ReportDigits, std::string> digits() const;

private:
    bool json_ = false;
    std::string digits_ = "4";
    CLI::Option* digitsOption_ = nullptr;
};

} // namespace varnelle::cli
