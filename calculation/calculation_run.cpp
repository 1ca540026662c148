#include "calculation/calculation_run.h"

#include "calculation/detection_statistics.h"
#include "calculation/number_text.h"
#include "calculation/result_report.h"

#include <algorithm>
#include <array>
#include <optional>

namespace varnelle {

namespace {

constexpr const char* inputErrorTitle = "Input Error";

InputError inputError(const char* prompt)
{
    return InputError{prompt, inputErrorTitle};
}

template <std::size_t N>
bool anyEmpty(const std::array<const std::string*, N>& texts)
{
    return std::any_of(texts.begin(), texts.end(), [](const std::string* text) { return text->empty(); });
}

// The rates read from the entries in order, or nothing if any entry is not a number.
template <std::size_t N>
std::optional<std::array<double, N>> readRates(const std::array<const std::string*, N>& texts)
{
    std::array<double, N> rates{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<double> rate = parseNumber(*texts[i]);
        if (!rate)
            return std::nullopt;
        rates[i] = *rate;
    }
    return rates;
}

// The checks every examined rate goes through, in the order the user sees them.
template <std::size_t N>
std::optional<InputError> checkRange(const std::array<double, N>& rates)
{
    if (std::any_of(rates.begin(), rates.end(), [](double rate) { return rate >= 1; }))
        return inputError("All rates must be less than one.");
    if (std::any_of(rates.begin(), rates.end(), [](double rate) { return rate < 0; }))
        return inputError("All rates must be zero or more.");
    return std::nullopt;
}

const char* const notANumber = "Each rate must be a number, such as 0.42.";

RunOutcome runWithBaseRate(
    const std::string& hitRateText, const std::string& falseAlarmText, const std::string& baseRateText)
{
    const std::array<const std::string*, 3> texts{&hitRateText, &falseAlarmText, &baseRateText};
    if (anyEmpty(texts))
        return inputError("You must enter data into all the white boxes.");
    const auto rates = readRates(texts);
    if (!rates)
        return inputError(notANumber);
    if (auto error = checkRange(*rates))
        return *error;

    const auto [hitRate, falseAlarm, baseRate] = *rates;
    if (positiveResultRate(hitRate, falseAlarm, baseRate) == 0)
        return inputError("No positive results are possible with these rates, so the predictive value is undefined.");

    const PredictiveValue value = computePredictiveValue(hitRate, falseAlarm, baseRate);
    return Report{predictiveValueReport(hitRate, falseAlarm, baseRate, value)};
}

RunOutcome runDPrime(const std::string& hitRateText, const std::string& falseAlarmText)
{
    const std::array<const std::string*, 2> texts{&hitRateText, &falseAlarmText};
    if (anyEmpty(texts))
        return inputError("You must enter data into the white boxes for hit rate and for false alarm.");
    const auto rates = readRates(texts);
    if (!rates)
        return inputError(notANumber);
    if (auto error = checkRange(*rates))
        return *error;

    const auto [hitRate, falseAlarm] = *rates;
    if (hitRate == 0 || falseAlarm == 0)
        return inputError("The hit rate and the false alarm rate must both be greater than zero.");

    return Report{dPrimeReport(computeDPrime(hitRate, falseAlarm))};
}

} // namespace

RunOutcome runCalculation(
    int baseRateValue, const std::string& hitRate, const std::string& falseAlarm, const std::string& baseRate)
{
    if (baseRateValue == 1)
        return runWithBaseRate(hitRate, falseAlarm, baseRate);
    return runDPrime(hitRate, falseAlarm);
}

} // namespace varnelle
