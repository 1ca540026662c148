#include "cli/case_command.h"

#include "analysis/two_by_two/analyse.h"
#include "calculation/calculation_run.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace varnelle::cli {

namespace {

CLI::Option* caseOption(CLI::App& app, const std::string& name, std::optional<std::string>& text,
    const std::string& help, const std::string& group, const std::string& type = "N")
{
    return app
        .add_option_function<std::string>(
            name, [&text](const std::string& value) { text = value; }, help)
        ->type_name(type)
        ->group(group);
}

// Any of the counts or rates of one case; the base rate aside.
bool observationsGiven(const analysis::CaseTexts& texts)
{
    return texts.hits || texts.misses || texts.falseAlarms || texts.correctRejections || texts.hitRate ||
        texts.falseAlarmRate || texts.signalTrials || texts.noiseTrials;
}

} // namespace

CaseCommand::CaseCommand(CLI::App& app)
    : app_(&app)
{
    const std::string counts = "Counts (one case)";
    const std::string rates = "Rates (one case, or the main window's report)";
    caseOption(app, "--hits", texts_.hits, "Hits (true positives)", counts);
    caseOption(app, "--misses", texts_.misses, "Misses (false negatives)", counts);
    caseOption(app, "--false-alarms", texts_.falseAlarms, "False alarms (false positives)", counts);
    caseOption(app, "--correct-rejections", texts_.correctRejections, "Correct rejections (true negatives)", counts);
    caseOption(app, "--hit-rate", texts_.hitRate, "Hit rate (sensitivity), from 0 to 1", rates, "R");
    caseOption(app, "--false-alarm-rate", texts_.falseAlarmRate, "False alarm rate (1 - specificity), from 0 to 1",
        rates, "R");
    caseOption(app, "--signal-trials", texts_.signalTrials, "Number of signal trials behind the hit rate", rates);
    caseOption(app, "--noise-trials", texts_.noiseTrials, "Number of noise trials behind the false alarm rate", rates);
    caseOption(
        app, "--base-rate", texts_.baseRate, "Base rate (prevalence) of the condition, from 0 to 1", "Analysis", "R");
    options_.addTo(app, {});
    decimalMark_.addTo(app, "Analysis");

    output_.addTo(app);
    app.add_flag("--window-report", windowReport_,
           "Print the main window's report for --hit-rate, --false-alarm-rate and, if given, --base-rate")
        ->group("Output");
}

bool CaseCommand::anyGiven() const
{
    return observationsGiven(texts_) || texts_.baseRate || options_.given() || decimalMark_.given() ||
        output_.given() || windowReport_;
}

int CaseCommand::runWindowReport(const Streams& streams) const
{
    if (texts_.hits || texts_.misses || texts_.falseAlarms || texts_.correctRejections || texts_.signalTrials ||
        texts_.noiseTrials || options_.given() || decimalMark_.given() || output_.given())
        return usageError(streams, "--window-report takes only --hit-rate, --false-alarm-rate and --base-rate.");
    if (!texts_.hitRate || !texts_.falseAlarmRate)
        return usageError(streams, "--window-report needs --hit-rate and --false-alarm-rate.");

    // The check box of the main window is ticked exactly when a base rate is given.
    const RunOutcome outcome = runCalculation(
        texts_.baseRate ? 1 : 0, *texts_.hitRate, *texts_.falseAlarmRate, texts_.baseRate.value_or(std::string()));
    if (const auto* error = std::get_if<InputError>(&outcome)) {
        streams.err << error->prompt << "\n";
        return exitInputError;
    }
    streams.out << std::get<Report>(outcome).text;
    return exitSuccess;
}

int CaseCommand::run(const Streams& streams)
{
    if (windowReport_)
        return runWindowReport(streams);
    const auto digits = output_.digits();
    if (const auto* problem = std::get_if<std::string>(&digits))
        return usageError(streams, *problem);
    if (!observationsGiven(texts_))
        return usageError(streams,
            "Give the counts (--hits, --misses, --false-alarms, --correct-rejections), the "
            "rates (--hit-rate, --false-alarm-rate), or a command such as batch.");
    const auto options = options_.read();
    if (const auto* problem = std::get_if<std::string>(&options))
        return usageError(streams, *problem);

    if (const auto mark = decimalMark_.read(); const auto* problem = std::get_if<std::string>(&mark))
        return usageError(streams, *problem);
    const auto input = analysis::readCase(texts_, decimalMark_.typedStyle());
    // A missing or conflicting option, or a setting that cannot be used, is a
    // usage error; a number of the case that is wrong, an input error.
    const auto fail = [&](const analysis::InputProblem& problem) {
        const std::string message = asTyped(problem.message, analysis::fieldName(problem.field));
        if (problem.kind == analysis::InputProblem::Kind::Value && problem.field != analysis::Field::Confidence)
            return inputError(streams, message);
        return usageError(streams, message);
    };
    if (const auto* problem = std::get_if<analysis::InputProblem>(&input))
        return fail(*problem);
    const auto outcome = analysis::analyse(std::get<analysis::CaseInput>(input), std::get<analysis::Options>(options));
    if (const auto* problem = std::get_if<analysis::InputProblem>(&outcome))
        return fail(*problem);
    const auto& result = std::get<analysis::AnalysisResult>(outcome);
    streams.out << (output_.json() ? analysis::jsonObject(result)
                                   : analysis::textReport(result, std::get<analysis::ReportDigits>(digits)));
    return exitSuccess;
}

} // namespace varnelle::cli
