#pragma once

#include "cli/analysis_options.h"
#include "cli/command.h"
#include "cli/output_options.h"

#include <optional>
#include <string>

namespace varnelle::cli {

// varnelle-cli compare: Marascuilo's test that several independent d′ are
// equal, and each pair's difference with its interval; from --d-prime and
// --se lists, or from a file with d_prime and d_prime_se columns (such as a
// batch's output).
class CompareCommand : public Command {
public:
    explicit CompareCommand(CLI::App& parent);

    CLI::App* app() const override { return app_; }
    int run(const Streams& streams) override;

private:
    CLI::App* app_;
    std::string file_;
    DecimalMarkOption decimalMark_;
    std::optional<std::string> dPrimes_;
    std::optional<std::string> standardErrors_;
    std::optional<std::string> labels_;
    std::optional<std::string> labelColumn_;
    std::string confidence_ = "0.95";
    OutputOptions output_;
};

} // namespace varnelle::cli
