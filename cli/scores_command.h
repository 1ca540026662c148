#pragma once

#include "analysis/roc/score_direction.h"
#include "cli/analysis_options.h"
#include "cli/command.h"
#include "cli/output_options.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace varnelle::cli {

// varnelle-cli scores FILE: the empirical ROC of one or two score columns
// against a truth column, with the DeLong intervals, the paired comparison
// and, on request, the cut-off table.
class ScoresCommand : public Command {
public:
    explicit ScoresCommand(CLI::App& parent);

    CLI::App* app() const override { return app_; }
    int run(const Streams& streams) override;

private:
    // Each score column's direction from --lower-is-positive, or what is wrong.
    std::variant<std::vector<analysis::ScoreDirection>, std::string> directions() const;

    CLI::App* app_;
    std::string file_;
    std::optional<std::string> truth_;
    std::vector<std::string> scores_;
    std::optional<std::string> positive_;
    std::vector<std::string> negatives_;
    // Each --lower-is-positive as given: empty when bare (every score), or columns.
    std::vector<std::string> lowerIsPositive_;
    std::optional<std::string> baseRate_;
    std::string cutoffs_;
    std::string delimiter_;
    DecimalMarkOption decimalMark_;
    AnalysisOptions options_;
    OutputOptions output_;
};

} // namespace varnelle::cli
