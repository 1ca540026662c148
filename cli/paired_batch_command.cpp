#include "cli/paired_batch_command.h"

#include "analysis/files/header_binding.h"
#include "analysis/paired/paired_batch.h"
#include "analysis/paired/paired_exports.h"
#include "cli/help_lists.h"
#include "cli/paired_command.h"

#include <CLI/CLI.hpp>

namespace varnelle::cli {

PairedBatchCommand::PairedBatchCommand(const PairedCommand& paired)
    : paired_(paired)
    , app_(paired.app()->add_subcommand("batch", "Analyse every row of a CSV file of paired studies"))
{
    app_->footer("The header names the counts of positive results with_both, with_a_only, with_b_only,\n"
                 "with_neither (those with the condition) and without_both, without_a_only, without_b_only,\n"
                 "without_neither (those without), and an optional base_rate (or prevalence), else --base-rate,\n"
                 "else each row's own. Every other column passes through. The output holds the input columns,\n"
                 "the result columns and an error column.\n" +
        resultColumnsHelp(analysis::pairedResultColumns()) + "\n" + exitStatusHelp);
    file_.addTo(*app_);
    options_.addTo(*app_, {false, true});
    app_->add_option_function<std::string>(
            "--base-rate", [this](const std::string& value) { baseRate_ = value; },
            "Base rate (prevalence) for rows without a base_rate of their own, from 0 to 1")
        ->type_name("R")
        ->group("Analysis");
}

int PairedBatchCommand::run(const Streams& streams)
{
    if (paired_.anyGiven())
        return usageError(streams,
            "the options of one study go without batch; give batch's options after its name, such as " +
                std::string(programName) + " paired batch FILE --confidence 0.9.");
    const auto options = options_.read();
    if (const auto* problem = std::get_if<std::string>(&options))
        return usageError(streams, *problem);
    const auto& chosen = std::get<analysis::Options>(options);
    if (const auto problem = confidenceProblem(chosen.confidence))
        return usageError(streams, *problem);
    const auto baseRate = baseRateOption(baseRate_);
    if (const auto* problem = std::get_if<std::string>(&baseRate))
        return usageError(streams, *problem);
    analysis::PairedBatch kind({chosen.confidence, chosen.interval, std::nullopt}, baseRate_);
    return file_.run(kind, streams);
}

} // namespace varnelle::cli
