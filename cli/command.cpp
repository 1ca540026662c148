#include "cli/command.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace varnelle::cli {

const char* const fileReadingHelp =
    "A file has one decimal mark, found from its numbers (0,012 and 1.234,5 tell a comma; 0.5 and 1,234.5 a\n"
    "point; the other mark groups thousands); a file where 12.000 or 1,234 could be read either way is refused\n"
    "before any row, unless --decimal-mark point or comma says. The header may stand below title lines (the\n"
    "first of 20 lines that names the inputs). UTF-8, Windows-1252 and UTF-16 with a byte-order mark are read;\n"
    "NA, <NA>, #N/A, #NV and a lone - are empty cells; a totals row (Total, Sum, Summe, Gesamt, or the sums\n"
    "of the rows above) is marked in its notes and counted apart.\n\n";

const char* const exitStatusHelp =
    "Exit status:\n"
    "  0  every case or row was analysed\n"
    "  1  the data cannot be analysed: a number of the case that cannot be read or is out of its range, or\n"
    "     rows of a file with input errors (the error column says which)\n"
    "  2  the command cannot be followed: an unknown, repeated, conflicting or missing option, an option\n"
    "     without its value, a setting that cannot be used, a name not among those offered, input that\n"
    "     cannot be read, output that cannot be written, or an output that names an input";

std::string asTyped(const std::string& message, std::string_view name)
{
    const std::string prefix = std::string(name) + ":";
    if (name.empty() || message.rfind(prefix, 0) != 0)
        return message;
    std::string option = name == "interval method" ? std::string("--interval") : "--" + std::string(name);
    std::replace(option.begin(), option.end(), ' ', '-');
    return option + message.substr(name.size());
}

std::optional<analysis::ReportDigits> reportDigits(const std::string& text)
{
    if (text == "full")
        return analysis::ReportDigits{0, true};
    int places = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), places);
    if (ec != std::errc() || end != text.data() + text.size() || places < 0 || places > 17)
        return std::nullopt;
    return analysis::ReportDigits{places, false};
}

std::vector<std::string> splitList(const std::string& list, bool keepEmpty)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        std::string item = list.substr(start, comma - start);
        const std::size_t first = item.find_first_not_of(' ');
        item = first == std::string::npos ? std::string() : item.substr(first, item.find_last_not_of(' ') - first + 1);
        if (keepEmpty || !item.empty())
            items.push_back(std::move(item));
        start = comma + 1;
    }
    return items;
}

void say(const Streams& streams, const std::string& message)
{
    streams.err << programName << ": " << message << "\n";
}

int usageError(const Streams& streams, const std::string& message)
{
    say(streams, message);
    streams.err << "Run " << programName << " --help for the options.\n";
    return exitUsageError;
}

int fileError(const Streams& streams, const std::string& message)
{
    say(streams, message);
    return exitUsageError;
}

int inputError(const Streams& streams, const std::string& message)
{
    say(streams, message);
    return exitInputError;
}

} // namespace varnelle::cli
