#pragma once

#include "analysis/planning/plan_request.h"
#include "cli/command.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varnelle::cli {

// varnelle-cli plan WHAT: how many people or trials a study needs, or the
// power a number of them gives, for sensitivity, specificity, auc, d-prime,
// design and paired; each answer with its formula and source.
class PlanCommand : public Command {
public:
    explicit PlanCommand(CLI::App& parent);

    CLI::App* app() const override { return app_; }
    int run(const Streams& streams) override;

private:
    // One plan's subcommand and the texts of its options, by name.
    struct Plan {
        CLI::App* app = nullptr;
        analysis::PlanTexts texts;
        bool json = false;
    };

    // A plan's subcommand, described as the catalogue of plans describes it.
    void add(const std::string& name, const std::string& footer);
    void option(Plan& plan, const std::string& name, const std::string& help, const std::string& type,
        const std::string& group = "Plan");
    // The plan's inputs, as the library's catalogue of plans lists them.
    void options(Plan& plan);

    CLI::App* app_;
    std::vector<std::unique_ptr<Plan>> plans_;
};

} // namespace varnelle::cli
