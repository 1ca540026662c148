#include "analysis/designs/psychometric_table.h"

#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/exact_psychometric.h"
#include "analysis/designs/no_throw_policy.h"

#include <boost/math/tools/toms748_solve.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

namespace varnelle::analysis {

namespace {

constexpr int largestTabulatedAlternatives = 32;
constexpr double furthestEnd = 64; // never reached: 1 − Pc is below 1e-8 by d′ = 20 for every design

} // namespace

PsychometricTable::PsychometricTable(Design design, int alternatives)
    : norm_(designEntry(design).tableNorm)
{
    const auto incorrect = [&](double d) { return exactIncorrect(design, alternatives, d); };
    const auto slope = [&](double d) { return exactSlope(design, alternatives, d); };
    for (double a = 0; a < furthestEnd; a += pieceWidth) {
        incorrect_.emplace_back(incorrect, a, a + pieceWidth);
        slope_.emplace_back(slope, a, a + pieceWidth);
        if (incorrect_.back().valueAtEnd() < smallestIncorrect)
            break;
    }
}

double PsychometricTable::end() const
{
    return incorrect_.back().end();
}

double PsychometricTable::incorrectAtEnd() const
{
    return incorrect_.back().valueAtEnd();
}

std::optional<double> PsychometricTable::dPrimeFor(double incorrect) const
{
    if (!(incorrect >= incorrectAtEnd() && incorrect <= 1))
        return std::nullopt;
    if (incorrect >= incorrect_.front().valueAtStart())
        return 0.0; // within the quadrature's rounding of chance
    // The first piece whose end has fallen to the target: 1 − Pc decreases.
    const auto piece = std::partition_point(
        incorrect_.begin(), incorrect_.end(), [&](const ChebyshevPiece& p) { return p.valueAtEnd() > incorrect; });
    const double above = piece->valueAtStart() - incorrect;
    const double below = piece->valueAtEnd() - incorrect;
    if (above <= 0)
        return piece->start();
    if (below == 0)
        return piece->end();
    std::uintmax_t iterations = 64;
    const auto [low, high] =
        boost::math::tools::toms748_solve([&](double d) { return (*piece)(d)-incorrect; }, piece->start(), piece->end(),
            above, below, boost::math::tools::eps_tolerance<double>(53), iterations, NoThrowPolicy());
    return (low + high) / 2;
}

std::optional<double> PsychometricTable::slope(double dPrime) const
{
    if (!(dPrime >= 0 && dPrime <= end()))
        return std::nullopt;
    const auto index = std::min(static_cast<std::size_t>(dPrime / pieceWidth), slope_.size() - 1);
    return slope_[index](dPrime);
}

double PsychometricTable::incorrectErrorBound() const
{
    return ChebyshevPiece::errorBound(pieceWidth, norm_, 0);
}

double PsychometricTable::slopeErrorBound() const
{
    return ChebyshevPiece::errorBound(pieceWidth, norm_, 1);
}

const PsychometricTable* psychometricTable(Design design, int alternatives)
{
    const DesignEntry& entry = designEntry(design);
    if (!entry.tabulated)
        return nullptr;
    if (entry.takesAlternatives) {
        if (alternatives < 3 || alternatives > largestTabulatedAlternatives)
            return nullptr;
        constexpr std::size_t count = largestTabulatedAlternatives - 2;
        static std::array<std::once_flag, count> made;
        static std::array<std::unique_ptr<const PsychometricTable>, count> tables;
        const auto index = static_cast<std::size_t>(alternatives - 3);
        std::call_once(
            made[index], [&] { tables[index] = std::make_unique<const PsychometricTable>(design, alternatives); });
        return tables[index].get();
    }
    // One table a design, made on first use, by its place in the catalogue.
    constexpr std::size_t most = 32;
    static std::array<std::once_flag, most> made;
    static std::array<std::unique_ptr<const PsychometricTable>, most> tables;
    const auto index = static_cast<std::size_t>(&entry - designCatalogue().data());
    if (index >= most)
        return nullptr;
    std::call_once(made[index], [&] { tables[index] = std::make_unique<const PsychometricTable>(design, 0); });
    return tables[index].get();
}

} // namespace varnelle::analysis
