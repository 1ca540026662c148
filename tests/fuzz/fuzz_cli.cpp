// libFuzzer target: varnelle-cli's option parser, a 2×2 batch, a batch of
// designs, a batch of rating tables, a comparison of d′ and a scores run, over
// any bytes, in any separator, decimal mark, encoding and output form. The program must
// never crash, must exit 0, 1 or 2; a batch run must write one output row for
// every input row that is not empty, and a scores run's JSON must hold no
// infinity or NaN.
#include "analysis/files/csv_reader.h"
#include "cli/cli_app.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using varnelle::analysis::CsvReader;
using varnelle::analysis::CsvRecord;
using varnelle::analysis::isEmptyCell;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// An argument the harness may pass: nothing that names a file to read or
// write, nor --quiet, which would hide the line the batch took as its header.
bool harmless(const std::string& arg)
{
    const bool quiet = arg.rfind("--q", 0) == 0 ||
        (arg.rfind("--", 0) != 0 && arg.rfind("-", 0) == 0 && arg.find('q') != std::string::npos);
    return arg.find('/') == std::string::npos && arg.rfind("-o", 0) != 0 && arg.rfind("--o", 0) != 0 &&
        arg.rfind("--cutoffs", 0) != 0 && arg.find('\0') == std::string::npos && !quiet;
}

// What the harness runs.
enum class Mode { Options, Batch, RatingsBatch, Compare, DesignBatch, Scores };

// A column name for a scores run: one of the usual ones, or any short text.
std::string columnName(FuzzedDataProvider& provider)
{
    static const char* const usual[] = {"truth", "score_a", "score_b", "Score A", "outcome", "1"};
    const auto pick = provider.ConsumeIntegralInRange<std::size_t>(0, std::size(usual));
    if (pick < std::size(usual))
        return usual[pick];
    std::string name = provider.ConsumeRandomLengthString(12);
    return harmless(name) && !name.empty() && name[0] != '-' ? name : "x";
}

bool empty(const CsvRecord& record)
{
    return record.problem.empty() &&
        std::all_of(record.fields.begin(), record.fields.end(), [](const std::string& f) { return isEmptyCell(f); });
}

// Rows after the header that are not empty, read as a batch reads them; the
// header is the first line that is not empty from headerLine on, and the
// lines before it that are not empty leave the separator to be found again.
std::size_t rows(const std::string& text, char separator, std::size_t headerLine)
{
    std::istringstream in(text);
    CsvReader reader(in, 1 << 20, separator);
    CsvRecord record;
    do {
        if (!reader.next(record))
            return 0;
        if (!empty(record) && record.line < headerLine)
            reader.findSeparatorAgain();
    } while (empty(record) || record.line < headerLine);
    while (record.fields.size() > 1 && isEmptyCell(record.fields.back()))
        record.fields.pop_back();
    reader.expectFields(record.fields.size());
    std::size_t count = 0;
    while (reader.next(record))
        count += !empty(record);
    return count;
}

// Rows of a batch's output, if it is one: the header ends in "error".
std::optional<std::size_t> outputRows(const std::string& text, const std::string& format)
{
    if (format == "jsonl") {
        // Lines of objects that end with their error key; anything else (help, say) is no batch output.
        if (!text.empty() && (text.front() != '{' || text.find("\"error\": ") == std::string::npos))
            return std::nullopt;
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    const char separator = format == "tsv" ? '\t' : ',';
    std::string body = text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text;
    const std::size_t end = body.find('\n');
    if (end == std::string::npos)
        return std::nullopt;
    std::string header = body.substr(0, end);
    if (!header.empty() && header.back() == '\r')
        header.pop_back();
    if (header.size() < 6 || header.compare(header.size() - 6, 6, std::string(1, separator) + "error") != 0)
        return std::nullopt;
    std::istringstream in(body);
    CsvReader reader(in, 1 << 21, separator);
    CsvRecord record;
    reader.next(record);
    reader.expectFields(record.fields.size());
    std::size_t count = 0;
    while (reader.next(record))
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const auto mode = static_cast<Mode>(provider.ConsumeIntegralInRange(0, 5));
    const bool batch = mode == Mode::Batch || mode == Mode::DesignBatch || mode == Mode::RatingsBatch;
    std::vector<std::string> args{"varnelle-cli"};
    std::string format = "csv";
    char separator = 0;
    bool json = false;
    if (mode == Mode::Compare)
        args.insert(args.end(), {"compare", "-"});
    if (batch) {
        if (mode == Mode::DesignBatch)
            args.emplace_back("design");
        if (mode == Mode::RatingsBatch)
            args.emplace_back("ratings");
        args.insert(args.end(), {"batch", "-"});
        static const char* const formats[] = {"csv", "tsv", "jsonl"};
        format = formats[provider.ConsumeIntegralInRange(0, 2)];
        args.insert(args.end(), {"--format", format});
    } else if (mode == Mode::Scores) {
        args.insert(args.end(), {"scores", "-", "--truth", columnName(provider), "--score", columnName(provider)});
        if (provider.ConsumeBool())
            args.insert(args.end(), {"--score", columnName(provider)});
        if (provider.ConsumeBool())
            args.insert(args.end(), {"--positive", columnName(provider)});
        if (provider.ConsumeBool())
            args.emplace_back("--lower-is-positive");
        json = provider.ConsumeBool();
        if (json)
            args.emplace_back("--json");
    }
    if (batch || mode == Mode::Scores || mode == Mode::Compare) {
        static const char* const marks[] = {"point", "comma", "dot"};
        const auto mark = provider.ConsumeIntegralInRange<std::size_t>(0, std::size(marks));
        if (mark < std::size(marks))
            args.insert(args.end(), {"--decimal-mark", marks[mark]});
    }
    if (batch || mode == Mode::Scores) {
        switch (provider.ConsumeIntegralInRange(0, 3)) {
        case 1:
            separator = ',';
            args.insert(args.end(), {"--delimiter", "comma"});
            break;
        case 2:
            separator = ';';
            args.insert(args.end(), {"--delimiter", "semicolon"});
            break;
        case 3:
            separator = '\t';
            args.insert(args.end(), {"--delimiter", "tab"});
            break;
        default:
            break;
        }
    }
    const int count = provider.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < count; ++i) {
        std::string arg = provider.ConsumeRandomLengthString(32);
        // A second --format or --delimiter is a usage error, which is fine; but
        // the check below must know the form the output is in.
        const bool command =
            arg == "batch" || arg == "design" || arg == "compare" || arg == "ratings" || arg == "scores";
        if (harmless(arg) && (mode != Mode::Options || !command) && arg.rfind("--format", 0) != 0 &&
            arg.rfind("--delimiter", 0) != 0 && arg != "--json")
            args.push_back(std::move(arg));
    }
    const std::string input = provider.ConsumeRemainingBytesAsString();

    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = varnelle::cli::runCli(args, {in, out, err, false});
    if (status < 0 || status > 2)
        fail("an exit status other than 0, 1 and 2");
    if (batch && status != 2) {
        // "Line 4 was taken as the header", where title lines stood above it.
        std::size_t headerLine = 0;
        const std::string said = err.str();
        const std::string taken = "Line ";
        if (const std::size_t at = said.find(" was taken as the header"); at != std::string::npos) {
            const std::size_t start = said.rfind(taken, at);
            if (start != std::string::npos)
                headerLine = std::strtoul(said.c_str() + start + taken.size(), nullptr, 10);
        }
        const auto written = outputRows(out.str(), format);
        if (written && *written != rows(input, separator, headerLine))
            fail("a batch run that lost or added a row");
    }
    // Help and the version (asked for as "-h" or among short flags, "-qh") are
    // what they are, JSON or not.
    const std::string text = out.str();
    const bool helpOrVersion =
        text.find("\nUsage: varnelle-cli") != std::string::npos || text.rfind("varnelle-cli ", 0) == 0;
    if (mode == Mode::Scores && json && status != 2 && !text.empty() && !helpOrVersion) {
        if (text.front() != '{' || text.compare(text.size() - 2, 2, "}\n") != 0) {
            for (const std::string& arg : args)
                std::fprintf(stderr, "argument: %s\n", arg.c_str());
            fail("a scores run whose JSON is not one object");
        }
        for (const char* word : {": inf", ": nan", ": -inf", ", inf", ", nan", "[inf", "[nan"})
            if (text.find(word) != std::string::npos)
                fail("a scores run whose JSON holds an infinity or a NaN");
    }
    return 0;
}
