#pragma once

#include "cli/analysis_options.h"
#include "cli/command.h"
#include "cli/output_options.h"

#include <string>
#include <vector>

namespace varnelle::cli {

// varnelle-cli ratings: one rating table, its ROC points, area and binormal
// fits, as a report or JSON.
class RatingsCommand : public Command {
public:
    explicit RatingsCommand(CLI::App& parent);

    CLI::App* app() const override { return app_; }
    int run(const Streams& streams) override;
    // Whether any option of one table was given: none may come before batch.
    bool anyGiven() const;

private:
    CLI::App* app_;
    std::vector<std::string> signal_;
    std::vector<std::string> noise_;
    AnalysisOptions options_;
    DecimalMarkOption decimalMark_;
    OutputOptions output_;
};

} // namespace varnelle::cli
