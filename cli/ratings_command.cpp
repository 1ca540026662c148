#include "cli/ratings_command.h"

#include "analysis/numbers/entry_reading.h"
#include "analysis/roc/rating_analysis.h"
#include "analysis/roc/rating_exports.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace varnelle::cli {

namespace {

// The counts of --signal or --noise: separated by commas ("3,2,2,11,33"),
// spaces ("3 2 2 11 33", as separate arguments or one) or both.
std::variant<std::vector<double>, std::string> countList(
    const char* option, const std::vector<std::string>& texts, analysis::NumberStyle style)
{
    std::string all;
    for (const std::string& text : texts)
        all += (all.empty() ? "" : ",") + text;
    std::vector<double> counts;
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t comma = std::min(all.find(',', start), all.size());
        const std::string piece = all.substr(start, comma - start);
        std::size_t tokens = 0;
        for (std::size_t at = piece.find_first_not_of(" \t"); at != std::string::npos;
             at = piece.find_first_not_of(" \t", at)) {
            const std::size_t end = std::min(piece.find_first_of(" \t", at), piece.size());
            const auto value = analysis::readEntryNumber(piece.substr(at, end - at), analysis::EntryKind::Count, style);
            if (const auto* problem = std::get_if<std::string>(&value))
                return std::string(option) + ": " + *problem;
            counts.push_back(std::get<analysis::EntryNumber>(value).value);
            ++tokens;
            at = end;
        }
        if (tokens == 0)
            return std::string(option) + ": count " + std::to_string(counts.size() + 1) +
                " is empty; give every category's count, 0 for a category without trials, such as " + option +
                " 3,2,0,11,33.";
        start = comma + 1;
    }
    return counts;
}

// Every count of both lists, for finding their decimal mark together.
std::vector<std::string_view> countTexts(const std::vector<std::string>& signal, const std::vector<std::string>& noise)
{
    std::vector<std::string_view> texts;
    for (const auto* list : {&signal, &noise})
        for (const std::string& text : *list)
            for (std::size_t at = text.find_first_not_of(", \t"); at != std::string::npos;
                 at = text.find_first_not_of(", \t", at)) {
                const std::size_t end = std::min(text.find_first_of(", \t", at), text.size());
                texts.push_back(std::string_view(text).substr(at, end - at));
                at = end;
            }
    return texts;
}

} // namespace

RatingsCommand::RatingsCommand(CLI::App& parent)
    : app_(parent.add_subcommand("ratings", "ROC analysis of a rating table: points, area and binormal fits"))
{
    app_->footer("The counts of signal and noise trials in each rating category, lowest rating (the most \"no\")\n"
                 "first, separated by commas or spaces; from 2 to 1,000 categories (a finer scale is scores: give\n"
                 "each case's rating to scores). Example (Hanley and McNeil 1982):\n"
                 "  varnelle-cli ratings --signal 3,2,2,11,33 --noise 33,6,6,11,2\n"
                 "  varnelle-cli ratings batch tables.csv -o results.csv\n\n" +
        std::string(exitStatusHelp));
    const std::string table = "Rating table";
    app_->add_option("--signal", signal_, "Signal trials (the condition present) in each category, lowest rating first")
        ->type_name("N1,...,NK")
        ->group(table);
    app_->add_option("--noise", noise_, "Noise trials (the condition absent) in each category, lowest rating first")
        ->type_name("M1,...,MK")
        ->group(table);
    options_.addTo(*app_, {false, false});
    decimalMark_.addTo(*app_, table);
    output_.addTo(*app_);
}

bool RatingsCommand::anyGiven() const
{
    return !signal_.empty() || !noise_.empty() || options_.given() || decimalMark_.given() || output_.given();
}

int RatingsCommand::run(const Streams& streams)
{
    const auto digits = output_.digits();
    if (const auto* problem = std::get_if<std::string>(&digits))
        return usageError(streams, *problem);
    if (signal_.empty() || noise_.empty())
        return usageError(streams,
            std::string("ratings needs ") +
                (signal_.empty() && noise_.empty() ? "--signal and --noise"
                        : signal_.empty()          ? "--signal"
                                                   : "--noise") +
                ": the counts of signal and noise trials in each rating category, lowest rating first, such as "
                "--signal 3,2,2,11,33 --noise 33,6,6,11,2; or ratings batch FILE for a file of tables.");
    const auto options = options_.read();
    if (const auto* problem = std::get_if<std::string>(&options))
        return usageError(streams, *problem);
    const double confidence = std::get<analysis::Options>(options).confidence;
    if (const auto problem = confidenceProblem(confidence))
        return usageError(streams, *problem);

    const auto mark = decimalMark_.read();
    if (const auto* problem = std::get_if<std::string>(&mark))
        return usageError(streams, *problem);
    const auto style =
        analysis::styleForValues(countTexts(signal_, noise_), std::get<std::optional<analysis::DecimalMark>>(mark));
    analysis::RatingTable table;
    for (const bool signal : {true, false}) {
        auto counts = countList(signal ? "--signal" : "--noise", signal ? signal_ : noise_, style);
        if (const auto* problem = std::get_if<std::string>(&counts))
            return inputError(streams, *problem);
        (signal ? table.signal : table.noise) = std::move(std::get<std::vector<double>>(counts));
    }
    const auto outcome = analysis::analyseRatings(table, confidence);
    if (const auto* problem = std::get_if<analysis::RocProblem>(&outcome))
        return inputError(streams, problem->message);
    const auto& analysis = std::get<analysis::RatingAnalysis>(outcome);
    streams.out << (output_.json()
            ? analysis::ratingJson(analysis)
            : analysis::ratingReport(table, analysis, confidence, std::get<analysis::ReportDigits>(digits)));
    return exitSuccess;
}

} // namespace varnelle::cli
