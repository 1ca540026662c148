#pragma once

#include "cli/command.h"

#include <map>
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
        std::map<std::string, std::optional<std::string>> texts;
        bool json = false;
    };

    Plan& add(const std::string& name, const std::string& description, const std::string& footer);
    void option(Plan& plan, const std::string& name, const std::string& help, const std::string& type,
        const std::string& group = "Plan");
    // --power, --n and --alpha, and --alternative where the test may be one-sided.
    void testOptions(Plan& plan, const std::string& nHelp, bool sides);

    CLI::App* app_;
    std::vector<std::unique_ptr<Plan>> plans_;
};

} // namespace varnelle::cli
