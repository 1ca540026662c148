#pragma once

#include "cli/analysis_options.h"
#include "cli/batch_command.h"
#include "cli/command.h"

#include <optional>
#include <string>

namespace varnelle::cli {

class PairedCommand;

// varnelle-cli paired batch FILE: one paired study a row.
class PairedBatchCommand : public Command {
public:
    // Its application is a subcommand of the paired command's.
    explicit PairedBatchCommand(const PairedCommand& paired);

    CLI::App* app() const override { return app_; }
    int run(const Streams& streams) override;

private:
    const PairedCommand& paired_;
    CLI::App* app_;
    BatchFileOptions file_;
    AnalysisOptions options_;
    std::optional<std::string> baseRate_;
};

} // namespace varnelle::cli
