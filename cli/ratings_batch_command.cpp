#include "cli/ratings_batch_command.h"

#include "analysis/files/header_binding.h"
#include "analysis/roc/rating_batch.h"
#include "analysis/roc/rating_exports.h"
#include "cli/help_lists.h"
#include "cli/ratings_command.h"

#include <CLI/CLI.hpp>

namespace varnelle::cli {

RatingsBatchCommand::RatingsBatchCommand(const RatingsCommand& ratings)
    : ratings_(ratings)
    , app_(ratings.app()->add_subcommand("batch", "Analyse every row of a CSV file of rating tables"))
{
    app_->footer("The header names the counts signal_1 ... signal_K and noise_1 ... noise_K, lowest rating\n"
                 "first, for one K from 2 to 1,000; every other column passes through. The output holds the\n"
                 "input columns, the result columns and an error column, one row for each input row, in order.\n" +
        resultColumnsHelp(analysis::ratingResultColumns()) + "\n" + fileReadingHelp + exitStatusHelp);
    file_.addTo(*app_);
    options_.addTo(*app_, {false, false});
}

int RatingsBatchCommand::run(const Streams& streams)
{
    if (ratings_.anyGiven())
        return usageError(streams,
            "the options of one table go without batch; give batch's options after its name, such as " +
                std::string(programName) + " ratings batch FILE --confidence 0.9.");
    const auto options = options_.read();
    if (const auto* problem = std::get_if<std::string>(&options))
        return usageError(streams, *problem);
    const double confidence = std::get<analysis::Options>(options).confidence;
    if (const auto problem = confidenceProblem(confidence))
        return usageError(streams, *problem);
    const auto settings = file_.settings();
    if (const auto* problem = std::get_if<std::string>(&settings))
        return usageError(streams, *problem);
    const auto& choices = std::get<analysis::BatchSettings>(settings).choices;
    for (const auto& [name, column] : choices) {
        if (analysis::RatingBatch::categoryColumn(analysis::foldedHeaderName(name)))
            continue;
        std::string problem = "--column ";
        problem += name;
        problem += '=';
        problem += column;
        problem += ": " + analysis::quotedForMessage(name);
        problem += " is not an input of a rating file; the inputs are signal_1 … signal_K and noise_1 … noise_K.";
        return usageError(streams, problem);
    }
    analysis::RatingBatch kind(confidence, choices);
    return file_.run(kind, streams);
}

} // namespace varnelle::cli
