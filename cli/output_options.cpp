#include "cli/output_options.h"

#include "cli/command.h"

#include <CLI/CLI.hpp>

namespace varnelle::cli {

void OutputOptions::addTo(CLI::App& app)
{
    app.add_flag("--json", json_, "Print one JSON object instead of the report")->group("Output");
    digitsOption_ = app.add_option("--digits", digits_,
                           "Decimal places of the report's numbers (default 4), or full for every digit")
                        ->type_name("N|full")
                        ->group("Output");
}

bool OutputOptions::given() const
{
    return json_ || digitsOption_->count() > 0;
}

std::variant<analysis::ReportDigits, std::string> OutputOptions::digits() const
{
    const auto digits = reportDigits(digits_);
    if (!digits)
        return "--digits: " + digits_ + " is not a number of places from 0 to 17, nor full.";
    if (json_ && digitsOption_->count() > 0)
        return std::string("--digits is for the report; --json always gives every digit.");
    return *digits;
}

} // namespace varnelle::cli
