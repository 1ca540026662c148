#include "analysis/designs/psychometric_function.h"

#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/exact_psychometric.h"
#include "analysis/designs/falling_root.h"
#include "analysis/designs/psychometric_table.h"
#include "analysis/numbers/normal_distribution.h"

#include <cmath>
#include <numbers>

namespace varnelle::analysis {

PsychometricFunction::PsychometricFunction(Design design, int alternatives)
    : design_(design)
    , alternatives_(designEntry(design).takesAlternatives ? alternatives : 0)
    , table_(psychometricTable(design, alternatives))
{
}

double PsychometricFunction::chance() const
{
    return designChance(design_, alternatives_ > 0 ? std::optional(alternatives_) : std::nullopt);
}

Proportion PsychometricFunction::at(double dPrime) const
{
    const double incorrect = exactIncorrect(design_, alternatives_, dPrime);
    return {1 - incorrect, incorrect};
}

double PsychometricFunction::slope(double dPrime) const
{
    if (table_)
        if (const auto tabulated = table_->slope(dPrime))
            return *tabulated;
    return exactSlope(design_, alternatives_, dPrime);
}

std::optional<double> PsychometricFunction::dPrimeFor(const Proportion& correct) const
{
    const double incorrect = correct.complement;
    if (std::isnan(correct.value) || std::isnan(incorrect))
        return std::nullopt;
    if (correct.value <= chance())
        return 0.0;
    if (incorrect <= 0)
        return std::nullopt;
    if (const auto closed = designEntry(design_).closedInverse)
        if (const auto dPrime = closed(alternatives_, correct))
            return dPrime;

    double low = 0;
    if (table_) {
        if (const auto tabulated = table_->dPrimeFor(incorrect))
            return tabulated;
        low = table_->end(); // beyond the table: 1 − Pc is smaller than at its end
    }
    const auto gap = [&](double d) { return exactIncorrect(design_, alternatives_, d) - incorrect; };
    return fallingRoot(gap, low); // where 1 − Pc has fallen to the target
}

} // namespace varnelle::analysis
