#pragma once

#include "cli/batch_command.h"
#include "cli/command.h"

#include <string>

namespace varnelle::cli {

class DesignCommand;

// varnelle-cli design batch FILE: one design case a row.
class DesignBatchCommand : public Command {
public:
    // Its application is a subcommand of the design command's.
    explicit DesignBatchCommand(const DesignCommand& design);

    CLI::App* app() const override { return app_; }
    int run(const Streams& streams) override;

private:
    const DesignCommand& design_;
    CLI::App* app_;
    BatchFileOptions file_;
    std::string correction_ = "none";
    std::string confidence_ = "0.95";
};

} // namespace varnelle::cli
