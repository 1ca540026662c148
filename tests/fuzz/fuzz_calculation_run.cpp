// libFuzzer target: any check-box value and any three texts give either an
// input error or a well-formed report with no non-number in it.
#include "calculation/calculation_run.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

namespace {

[[noreturn]] void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "invariant broken: %s\n%s\n", what, text.c_str());
    std::abort();
}

std::size_t countLines(const std::string& text)
{
    std::size_t lines = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos)
            fail("a line without CR LF", text);
        const std::string line = text.substr(pos, end - pos);
        if (line.find_first_of("\r\n") != std::string::npos)
            fail("a stray line break", text);
        ++lines;
        pos = end + 2;
    }
    return lines;
}

void checkNoNonNumbers(const std::string& text)
{
    std::string lower = text;
    std::transform(
        lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos)
        fail("nan or inf in the report", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const int checkBox = provider.ConsumeIntegralInRange<int>(0, 2);
    const std::string hitRate = provider.ConsumeRandomLengthString(64);
    const std::string falseAlarm = provider.ConsumeRandomLengthString(64);
    const std::string baseRate = provider.ConsumeRemainingBytesAsString();

    const varnelle::RunOutcome outcome = varnelle::runCalculation(checkBox, hitRate, falseAlarm, baseRate);
    if (const auto* error = std::get_if<varnelle::InputError>(&outcome)) {
        if (error->title != "Input Error" || error->prompt.empty())
            fail("an input error without its title or prompt", error->prompt);
        return 0;
    }
    const std::string& report = std::get<varnelle::Report>(outcome).text;
    const std::size_t expectedLines = checkBox == 1 ? 16 : 11;
    if (countLines(report) != expectedLines)
        fail("a report of the wrong length", report);
    checkNoNonNumbers(report);
    return 0;
}
