#pragma once

#include "cli/analysis_options.h"
#include "cli/command.h"
#include "cli/output_options.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace varnelle::cli {

// varnelle-cli paired: two binary tests on the same people, from the counts
// of positive results among those with and without the condition, or from a
// file of people; as a report or JSON.
class PairedCommand : public Command {
public:
    explicit PairedCommand(CLI::App& parent);

    CLI::App* app() const override { return app_; }
    int run(const Streams& streams) override;
    // Whether any option of one study was given: none may come before batch.
    bool anyGiven() const;

private:
    CLI::App* app_;
    std::string file_;
    std::optional<std::string> with_;
    std::optional<std::string> without_;
    std::optional<std::string> truth_;
    std::optional<std::string> testA_;
    std::optional<std::string> testB_;
    std::optional<std::string> positive_;
    std::vector<std::string> negatives_;
    std::optional<std::string> testPositive_;
    std::vector<std::string> testNegatives_;
    std::string delimiter_;
    std::optional<std::string> baseRate_;
    AnalysisOptions options_;
    OutputOptions output_;
};

// --base-rate's value, read as a number from 0 to 1: none when not given, or
// what is wrong with it.
std::variant<std::optional<double>, std::string> baseRateOption(const std::optional<std::string>& text);

} // namespace varnelle::cli
