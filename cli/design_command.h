#pragma once

#include "analysis/designs/design_reading.h"
#include "analysis/numbers/report_text.h"
#include "cli/analysis_options.h"
#include "cli/command.h"
#include "cli/output_options.h"

#include <optional>
#include <string>

namespace varnelle::cli {

// varnelle-cli design: d′ of one forced-choice or discrimination case, or
// with --d-prime the proportion correct a design gives, for planning.
class DesignCommand : public Command {
public:
    explicit DesignCommand(CLI::App& parent);

    CLI::App* app() const override { return app_; }
    int run(const Streams& streams) override;
    // Whether any of its own options were given: none may be beside its batch.
    bool anyGiven() const;

private:
    int runPlanning(const Streams& streams, const analysis::ReportDigits& digits) const;

    CLI::App* app_;
    analysis::DesignTexts texts_;
    std::optional<std::string> dPrime_;
    DecimalMarkOption decimalMark_;
    std::string correction_ = "none";
    std::string confidence_ = "0.95";
    OutputOptions output_;
};

// --correction and --confidence of the designs, as text.
void addDesignAnalysisOptions(CLI::App& app, std::string& correction, std::string& confidence);

} // namespace varnelle::cli
