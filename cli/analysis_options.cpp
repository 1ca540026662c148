#include "cli/analysis_options.h"

#include "analysis/files/header_binding.h"
#include "analysis/numbers/choice_names.h"
#include "analysis/numbers/number_format.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace varnelle::cli {

void AnalysisOptions::addTo(CLI::App& app, Which which)
{
    const std::string group = "Analysis";
    if (which.correction)
        options_.push_back(app.add_option("--correction", texts_.correction,
                                  "Correction for rates of 0 and 1: none, loglinear (Hautus 1995) or half (1/(2N), "
                                  "Macmillan and Kaplan 1985)")
                               ->type_name("NAME")
                               ->capture_default_str()
                               ->group(group));
    options_.push_back(
        app.add_option("--confidence", texts_.confidence, "Confidence level of the intervals, between 0 and 1")
            ->type_name("P")
            ->capture_default_str()
            ->group(group));
    if (which.interval)
        options_.push_back(app.add_option("--interval", texts_.interval,
                                  "Interval of sensitivity, specificity and accuracy: wilson (score) or exact "
                                  "(Clopper-Pearson)")
                               ->type_name("NAME")
                               ->capture_default_str()
                               ->group(group));
}

bool AnalysisOptions::given() const
{
    return std::any_of(options_.begin(), options_.end(), [](const CLI::Option* option) { return option->count() > 0; });
}

std::variant<analysis::Options, std::string> AnalysisOptions::read() const
{
    using analysis::Field;
    auto options = analysis::readOptions(texts_);
    if (const auto* problem = std::get_if<analysis::InputProblem>(&options)) {
        std::string message = problem->message;
        // The option as typed, with the nearest name where one was chosen from a list.
        if (problem->field == Field::Correction)
            message = analysis::unknownChoice("--correction", texts_.correction, {"none", "loglinear", "half"});
        else if (problem->field == Field::IntervalMethod)
            message = analysis::unknownChoice("--interval", texts_.interval, {"wilson", "exact"});
        else if (problem->field == Field::Confidence && message.rfind("confidence:", 0) == 0)
            message = "--" + message;
        return message;
    }
    return std::get<analysis::Options>(options);
}

void DecimalMarkOption::addTo(CLI::App& app, const std::string& group)
{
    app.add_option_function<std::string>(
           "--decimal-mark", [this](const std::string& value) { text_ = value; },
           "The decimal mark of the numbers, point or comma, where they do not tell (12.000 and 1,234 read "
           "two ways); the other mark then groups thousands")
        ->type_name("MARK")
        ->group(group);
}

std::variant<std::optional<analysis::DecimalMark>, std::string> DecimalMarkOption::read() const
{
    if (!text_)
        return std::optional<analysis::DecimalMark>();
    if (const auto mark = analysis::decimalMarkNamed(*text_))
        return mark;
    return analysis::unknownChoice("--decimal-mark", *text_, {"point", "comma"});
}

analysis::NumberStyle DecimalMarkOption::typedStyle() const
{
    const auto chosen = read();
    const auto* mark = std::get_if<std::optional<analysis::DecimalMark>>(&chosen);
    return {mark && *mark ? **mark : analysis::DecimalMark::AsTyped, false};
}

std::optional<std::string> confidenceProblem(double confidence)
{
    if (confidence > 0 && confidence < 1)
        return std::nullopt;
    std::string problem = "--confidence: " + analysis::shortestText(confidence) + " is not between 0 and 1; ";
    if (confidence > 1 && confidence < 100)
        return problem + "for " + analysis::shortestText(confidence) + " % give " +
            analysis::shortestText(confidence / 100) + ".";
    return problem + "use a level such as 0.95.";
}

} // namespace varnelle::cli
