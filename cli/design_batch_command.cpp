#include "cli/design_batch_command.h"

#include "analysis/designs/design_batch.h"
#include "analysis/designs/design_exports.h"
#include "analysis/designs/design_reading.h"
#include "cli/analysis_options.h"
#include "cli/design_command.h"
#include "cli/help_lists.h"

#include <CLI/CLI.hpp>

namespace varnelle::cli {

DesignBatchCommand::DesignBatchCommand(const DesignCommand& design)
    : design_(design)
    , app_(design.app()->add_subcommand("batch", "d′ of every row of a CSV file of design cases; see the manual page"))
{
    app_->footer("The header names a design column and, for forced choice, correct and trials (or\n"
                 "proportion_correct) with alternatives for mafc; for same-different, hits, misses, false_alarms,\n"
                 "correct_rejections and model. Designs may be mixed row by row. Every other column passes through.\n"
                 "The output holds the input columns, the result columns and an error column.\n" +
        resultColumnsHelp(analysis::designResultColumns()) + "\n" + fileReadingHelp + exitStatusHelp);
    file_.addTo(*app_);
    addDesignAnalysisOptions(*app_, correction_, confidence_);
}

int DesignBatchCommand::run(const Streams& streams)
{
    if (design_.anyGiven())
        return usageError(streams,
            "design batch reads its cases from the file; give its options after batch, such "
            "as varnelle-cli design batch FILE --correction loglinear.");
    const auto options = analysis::readDesignOptions({correction_, confidence_});
    if (const auto* problem = std::get_if<analysis::DesignProblem>(&options))
        return usageError(streams, problem->message);
    const auto& chosen = std::get<analysis::DesignOptions>(options);
    if (const auto problem = confidenceProblem(chosen.confidence))
        return usageError(streams, *problem);
    analysis::DesignBatch kind(chosen);
    return file_.run(kind, streams);
}

} // namespace varnelle::cli
