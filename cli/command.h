#pragma once

#include "analysis/numbers/report_text.h"
#include "cli/cli_app.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI { // NOLINT(readability-identifier-naming): the option library's own name
class App;
}

namespace varnelle::cli {

// One command of varnelle-cli: one case, batch, and the others. It declares
// its options on the application or a subcommand of it, and runs once they
// are parsed.
class Command {
public:
    virtual ~Command() = default;

    // The subcommand it answers to, or the application itself for one case.
    virtual CLI::App* app() const = 0;
    // Runs with the parsed options; returns the exit status.
    virtual int run(const Streams& streams) = 0;
};

// Messages on standard error, each the program's own sentence after its name.
int usageError(const Streams& streams, const std::string& message); // exit 2, with a pointer to --help
int fileError(const Streams& streams, const std::string& message); // exit 2
int inputError(const Streams& streams, const std::string& message); // exit 1
void say(const Streams& streams, const std::string& message); // a remark; the run goes on

// A message about an input named as the user sees it ("hit rate: ...")
// with that input named as the option is typed ("--hit-rate: ..."): the
// name's spaces become hyphens ("interval method" is --interval).
std::string asTyped(const std::string& message, std::string_view name);

// The decimal places a report's numbers are rounded to, as --digits gives
// them: a number from 0 to 17, or "full"; nothing if the text is neither.
std::optional<analysis::ReportDigits> reportDigits(const std::string& text);

// A list given as one argument, "a,b,c", cut at its commas, each item's
// spaces trimmed; empty items are kept where keepEmpty, else left out.
std::vector<std::string> splitList(const std::string& list, bool keepEmpty);

// The exit-status table, for --help.
extern const char* const exitStatusHelp;
// How a file is read, for the footers of the commands that read one.
extern const char* const fileReadingHelp;

} // namespace varnelle::cli
