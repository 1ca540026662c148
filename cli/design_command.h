#pragma once

#include "analysis/designs/design_reading.h"
#include "analysis/numbers/report_text.h"
#include "cli/batch_command.h"
#include "cli/command.h"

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
    bool json_ = false;
    std::string digits_ = "4";
};

// varnelle-cli design batch FILE: one design case a row.
class DesignBatchCommand : public Command {
public:
    DesignBatchCommand(CLI::App& design, const DesignCommand& parent);

    CLI::App* app() const override { return app_; }
    int run(const Streams& streams) override;

private:
    CLI::App* app_;
    const DesignCommand& parent_;
    BatchFileOptions file_;
    std::string correction_ = "none";
    std::string confidence_ = "0.95";
};

} // namespace varnelle::cli
