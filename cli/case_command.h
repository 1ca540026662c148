#pragma once

#include "analysis/two_by_two/case_reading.h"
#include "analysis/two_by_two/result_exports.h"
#include "cli/analysis_options.h"
#include "cli/command.h"
#include "cli/output_options.h"

#include <optional>
#include <string>

namespace varnelle::cli {

// One case from its counts or rates: the report, --json, or the main
// window's report with --window-report. Its options are the application's own.
class CaseCommand : public Command {
public:
    explicit CaseCommand(CLI::App& app);

    CLI::App* app() const override { return app_; }
    int run(const Streams& streams) override;
    // Whether any of its options were given: none may be beside a subcommand.
    bool anyGiven() const;

private:
    int runWindowReport(const Streams& streams) const;

    CLI::App* app_;
    analysis::CaseTexts texts_;
    AnalysisOptions options_;
    OutputOptions output_;
    DecimalMarkOption decimalMark_;
    bool windowReport_ = false;
};

} // namespace varnelle::cli
