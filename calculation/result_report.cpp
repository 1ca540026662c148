#include "calculation/result_report.h"

#include "calculation/detection_statistics.h"
#include "calculation/number_text.h"

#include <initializer_list>
#include <string_view>

namespace varnelle {

namespace {

std::string joinLines(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (const std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace

std::string predictiveValueReport(double hitRate, double falseAlarm, double baseRate, const PredictiveValue& value)
{
    const std::string hr = formatNumber(hitRate);
    const std::string fa = formatNumber(falseAlarm);
    const std::string br = formatNumber(baseRate);
    const std::string nonCases = formatNumber(1 - baseRate);

    const std::string formula = "d Prime = (" + hr + " * " + br + ") " + "/ " + "((" + hr + " * " + br + ") + ( " + fa +
        " * " + nonCases + "))";
    const std::string result = "d Prime = " + formatNumber(Round(value.ppv, 10));
    const std::string nonCaseLine =
        "* Approximately " + formatNumber(value.nonCasePercent) + "% of identified cases are actually non-cases;";
    const std::string positiveLine =
        "* The probability that you really DO have the disease, given that the result of testing was POSITIVE, "
        "is approximately " +
        formatNumber(value.positivePercent) + "%;";
    const std::string trueNegativeLine = "* " + formatNumber(value.trueNegativePercent) +
        " % of people are accurately indicated to NOT have the disease.";

    return joinLines({
        "Working ...",
        "Hit Rate = HR; False Alarm Rate = FA; Base Rate = BR",
        "Formula = (HR * BR) / ((HR * BR) + (FA * (1 - BR)))",
        formula,
        "",
        "Result ...",
        "",
        result,
        "",
        "Therefore, (assuming that these stats are looking at a disease):",
        "",
        nonCaseLine,
        "",
        positiveLine,
        "",
        trueNegativeLine,
    });
}

std::string dPrimeReport(const DPrime& value)
{
    const std::string quantiles =
        "d Prime = (" + formatNumber(value.zHit) + ") - (" + formatNumber(value.zFalseAlarm) + ")";
    const std::string result = "d Prime = " + formatNumber(Round(value.dPrime, 10));

    return joinLines({
        "Working ...",
        "",
        "",
        "Hit Rate = HR; False Alarm Rate = FA.",
        "",
        "Formula = Z(HR) - Z(FA)",
        "Where Z = inverse of the cumulative Gaussian distribution (i.e., inverse normal function).",
        "",
        quantiles,
        "",
        result,
    });
}

} // namespace varnelle
