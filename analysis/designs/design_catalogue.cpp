#include "analysis/designs/design_catalogue.h"

#include "analysis/designs/design_analysis.h"
#include "analysis/designs/exact_psychometric.h"
#include "analysis/numbers/normal_distribution.h"

#include <numbers>

// Each entry names only what it has; GCC 12 warns of every member a
// designated initialiser leaves to its default, which here is the point.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace varnelle::analysis {

namespace {

double oneIn(int alternatives)
{
    return 1.0 / alternatives;
}

double oneInTwo(int)
{
    return 0.5;
}

double oneInThree(int)
{
    return 1.0 / 3;
}

// 2-AFC: Pc = Φ(d′/√2), so d′ = √2 z(Pc).
std::optional<double> twoAfcDPrime(int, const Proportion& correct)
{
    return std::numbers::sqrt2 * normalQuantile(correct.value, correct.complement);
}

std::optional<double> multipleAfcDPrime(int alternatives, const Proportion& correct)
{
    return alternatives == 2 ? twoAfcDPrime(2, correct) : std::nullopt;
}

constexpr std::string_view twoAfcSpellings[] = {"2-afc"};
constexpr std::string_view multipleAfcSpellings[] = {"m-afc"};
constexpr std::string_view triangleSpellings[] = {"oddity"};
constexpr std::string_view duoTrioSpellings[] = {"duotrio"};
constexpr std::string_view sameDifferentSpellings[] = {"samedifferent", "samediff"};

constexpr std::string_view greenAndSwets = "Green and Swets (1966); Macmillan and Creelman (2005)";

const DesignEntry designEntries[] = {
    {.design = Design::TwoAfc,
        .id = "2afc",
        .spellings = twoAfcSpellings,
        .title = "2-AFC",
        .listName = "2-AFC",
        .fixedAlternatives = 2,
        .chance = oneInTwo,
        .incorrect = twoAfcIncorrect,
        .slope = twoAfcSlope,
        .closedInverse = twoAfcDPrime,
        .task = "Two intervals, one holding the signal; the observer chooses it.",
        .function = "Pc = Φ(d′/√2)",
        .source = greenAndSwets},
    {.design = Design::MultipleAfc,
        .id = "mafc",
        .spellings = multipleAfcSpellings,
        .title = "m-AFC",
        .listName = "m-AFC",
        .takesAlternatives = true,
        .chance = oneIn,
        .incorrect = multipleAfcIncorrect,
        .slope = multipleAfcSlope,
        .closedInverse = multipleAfcDPrime,
        .tabulated = true,
        .task = "m intervals, one holding the signal; the observer chooses it.",
        .function = "Pc = ∫ φ(x − d′) Φ(x)^(m−1) dx",
        .source = greenAndSwets},
    {.design = Design::Triangle,
        .id = "triangle",
        .spellings = triangleSpellings,
        .title = "triangle",
        .listName = "triangle (oddity)",
        .chance = oneInThree,
        .incorrect = triangleIncorrect,
        .slope = triangleSlope,
        .tabulated = true,
        .task = "Three stimuli, two of them alike; the observer chooses the odd one.",
        .function = "Pc = 2 ∫₀^∞ [Φ(−x√3 + d′√(2/3)) + Φ(−x√3 − d′√(2/3))] φ(x) dx",
        .source = "Frijters (1979); Ennis (1993)"},
    {.design = Design::DuoTrio,
        .id = "duo-trio",
        .spellings = duoTrioSpellings,
        .title = "duo-trio",
        .listName = "duo-trio",
        .chance = oneInTwo,
        .incorrect = duoTrioIncorrect,
        .slope = duoTrioSlope,
        .task = "A reference, then two stimuli; the observer chooses the one that matches it.",
        .function = "Pc = 1 − Φ(d′/√2) − Φ(d′/√6) + 2 Φ(d′/√2) Φ(d′/√6)",
        .source = "Ennis (1993)"},
    {.design = Design::Tetrad,
        .id = "tetrad",
        .title = "tetrad",
        .listName = "tetrad",
        .chance = oneInThree,
        .incorrect = tetradIncorrect,
        .slope = tetradSlope,
        .tabulated = true,
        .tableNorm = std::numbers::sqrt2, // its direction (d′ and −d′ in two places)
        .task = "Four stimuli, two of each kind; the observer sorts them into two pairs (the unspecified tetrad).",
        .function = "Pc = 1 − 2 ∫ φ(z) [2 Φ(z) Φ(z − d′) − Φ(z − d′)²] dz",
        .source = "Ennis, Ennis, Yip and O'Mahony (1998)"},
    {.design = Design::Abx,
        .id = "abx",
        .title = "ABX",
        .listName = "ABX",
        .chance = oneInTwo,
        .incorrect = abxIncorrect,
        .slope = abxSlope,
        .task = "A and B, then X, which is one of them; the observer says which (independent observations).",
        .function = "Pc = Φ(d′/√2) Φ(d′/2) + Φ(−d′/√2) Φ(−d′/2)",
        .source = "Macmillan and Creelman (2005)"},
    {.design = Design::SameDifferent,
        .id = "same-different",
        .spellings = sameDifferentSpellings,
        .title = "same–different",
        .listName = "same–different",
        .takesModel = true,
        .chance = oneInTwo,
        .task = "Two stimuli; the observer says “same” or “different”. Different pairs are the signal: H is "
                "“different” to a different pair, F “different” to a same pair.",
        .function = "independent observations: d′ = 2 z(½[1 + √(2 Φ((z(H) − z(F))/2) − 1)]); differencing: F = 2 "
                    "Φ(−k/√2) gives k, and H = Φ((d′ − k)/√2) + Φ((−d′ − k)/√2) gives d′",
        .source = "Macmillan, Kaplan and Creelman (1977) for independent observations; Macmillan and Creelman (2005) "
                  "for differencing"},
};

constexpr DesignResultRow forcedChoiceRows[] = {DesignResultRow::DPrime, DesignResultRow::ProportionCorrect,
    DesignResultRow::UsedProportionCorrect, DesignResultRow::Chance};
constexpr DesignResultRow twoRateRows[] = {DesignResultRow::DPrime, DesignResultRow::ProportionCorrect,
    DesignResultRow::HitRate, DesignResultRow::FalseAlarmRate, DesignResultRow::Chance};

} // namespace

std::span<const DesignEntry> designCatalogue()
{
    return designEntries;
}

const DesignEntry& designEntry(Design design)
{
    for (const DesignEntry& entry : designEntries)
        if (entry.design == design)
            return entry;
    return designEntries[0]; // every value of Design has its entry; a test holds them to it
}

std::string designIdList()
{
    std::string list;
    for (std::size_t i = 0; i < std::size(designEntries); ++i) {
        if (i > 0)
            list += i + 1 == std::size(designEntries) ? " or " : ", ";
        list += designEntries[i].id;
    }
    return list;
}

std::string designTitle(Design design, std::optional<int> alternatives, std::optional<SameDifferentModel> model)
{
    const DesignEntry& entry = designEntry(design);
    std::string title(entry.title);
    if (entry.takesAlternatives && alternatives && !title.empty() && title.front() == 'm')
        title.replace(0, 1, std::to_string(*alternatives));
    if (entry.takesModel && model)
        title += *model == SameDifferentModel::Differencing ? ", differencing" : ", independent";
    return title;
}

double designChance(Design design, std::optional<int> alternatives)
{
    const DesignEntry& entry = designEntry(design);
    return entry.chance(alternatives.value_or(entry.fixedAlternatives.value_or(2)));
}

std::span<const DesignResultRow> designResultRows(Design design)
{
    if (designEntry(design).takesModel)
        return twoRateRows;
    return forcedChoiceRows;
}

std::string_view designResultRowName(DesignResultRow row)
{
    switch (row) {
    case DesignResultRow::DPrime:
        return "d′";
    case DesignResultRow::ProportionCorrect:
        return "proportion correct";
    case DesignResultRow::UsedProportionCorrect:
        return "used proportion correct";
    case DesignResultRow::HitRate:
        return "hit rate";
    case DesignResultRow::FalseAlarmRate:
        return "false alarm rate";
    case DesignResultRow::Chance:
        break;
    }
    return "chance";
}

std::optional<double> designResultRowValue(DesignResultRow row, const DesignResult& result)
{
    switch (row) {
    case DesignResultRow::DPrime:
        return result.dPrime;
    case DesignResultRow::ProportionCorrect:
        return result.proportionCorrect;
    case DesignResultRow::UsedProportionCorrect:
        return result.usedProportion.value;
    case DesignResultRow::HitRate:
        return result.hitRate ? std::optional(result.hitRate->value) : std::nullopt;
    case DesignResultRow::FalseAlarmRate:
        return result.falseAlarmRate ? std::optional(result.falseAlarmRate->value) : std::nullopt;
    case DesignResultRow::Chance:
        break;
    }
    return result.chance;
}

DesignResultRowText designResultRowText(DesignResultRow row, Design design, std::optional<SameDifferentModel> model)
{
    const DesignEntry& entry = designEntry(design);
    switch (row) {
    case DesignResultRow::DPrime:
        if (entry.takesModel)
            return {std::string("The d′ of the ") +
                    (model == SameDifferentModel::Differencing ? "differencing" : "independent-observation") +
                    " model that gives these hit and false alarm rates; 0 when the hit rate is not above the false "
                    "alarm rate.",
                std::string(entry.source)};
        return {"The d′ at which the " + std::string(entry.title) + " design gives the proportion correct, " +
                std::string(entry.function) + "; 0 at or below chance.",
            std::string(entry.source)};
    case DesignResultRow::ProportionCorrect:
        return {entry.takesModel ? "The share of pairs answered rightly: (hits + correct rejections) / all trials."
                                 : "The share of trials answered correctly: correct / trials.",
            {}};
    case DesignResultRow::UsedProportionCorrect:
        return {"The proportion correct d′ comes from: after the correction, or as observed without one.",
            "Hautus (1995) for the log-linear correction; Macmillan and Kaplan (1985) for 1/(2N)"};
    case DesignResultRow::HitRate:
        return {"“Different” answered to a different pair, hits / (hits + misses), after the correction if one is "
                "chosen.",
            {}};
    case DesignResultRow::FalseAlarmRate:
        return {"“Different” answered to a same pair, false alarms / (false alarms + correct rejections), after the "
                "correction if one is chosen.",
            {}};
    case DesignResultRow::Chance:
        break;
    }
    return {"The proportion correct of pure guessing: 1/m for m-AFC, 1/3 for the triangle and the tetrad, 1/2 for "
            "the others.",
        {}};
}

std::string_view designStandardErrorMethod(Design design)
{
    if (designEntry(design).takesModel)
        return "delta method on the hit and false alarm rates, each binomial over its own trials";
    return "delta method, √(Pc(1 − Pc)/N) / Pc′(d′)";
}

std::string_view designIntervalMethod()
{
    return "Wald, d′ ± z × standard error";
}

} // namespace varnelle::analysis
