#include "analysis/roc/roc_measures.h"

#include "analysis/roc/rating_analysis.h"

namespace varnelle::analysis {

namespace {

constexpr std::string_view maximumLikelihood =
    "Dorfman and Alf (1969), maximum likelihood; standard error from the observed information";

const RocMeasureText texts[] = {
    {"AUC (empirical)",
        "The area under the empirical ROC curve: the share of pairs of one case with the condition and one without "
        "that are ranked rightly, ties counting one half (the Mann–Whitney statistic).",
        "Hanley and McNeil (1982); DeLong, DeLong and Clarke-Pearson (1988) for the standard error",
        "Wald, the area ± z times DeLong's standard error, kept within 0 to 1"},
    {"a (unequal variance)",
        "The intercept of the fitted zROC, z(H) = a + b·z(F): the distance between the signal and noise means in "
        "units of the signal's standard deviation.",
        maximumLikelihood, {}},
    {"b (unequal variance)",
        "The slope of the fitted zROC: the noise's standard deviation over the signal's; 1 when they are equal.",
        maximumLikelihood, {}},
    {"A_z (unequal variance)", "The area under the fitted binormal ROC curve, Φ(a/√(1 + b²)).",
        "Macmillan and Creelman (2005); standard error by the delta method", "Φ of the ends of d_a's interval over √2"},
    {"d_a (unequal variance)",
        "Sensitivity in units of the root-mean-square standard deviation of signal and noise, √2·a/√(1 + b²): d′ "
        "when the variances differ.",
        "Macmillan and Creelman (2005); standard error by the delta method",
        "normal, d_a ± z times its standard error"},
    {"d′ (equal variance)",
        "The distance between the signal and noise means when both have the same spread, fitted to every cut-off of "
        "the table at once.",
        maximumLikelihood, "normal, d′ ± z times its standard error"},
    {"G²",
        "How far the table lies from the fitted model: 2 Σ O ln(O/E) over its cells, with its degrees of freedom "
        "(df) and the chi-squared p; a small p says the model does not fit.",
        "the likelihood-ratio statistic", {}},
    {"equal against unequal",
        "The likelihood-ratio test of equal variances (b = 1) against unequal ones, on 1 df: a small p says the "
        "spreads differ and the unequal-variance fit is to be preferred.",
        "the likelihood-ratio test", {}},
    {"AUC difference",
        "The first score's area less the second's, on the same cases, with DeLong's paired standard error, which "
        "holds the covariance of the two areas; z is the difference over its standard error, and p two-sided.",
        "DeLong, DeLong and Clarke-Pearson (1988)", "Wald, the difference ± z times its standard error"},
    {"best cut-off",
        "The threshold of largest Youden's J = sensitivity + specificity − 1, the strictest of equal ones: a case "
        "at or beyond it is called positive.",
        "Youden (1950)", {}},
};

} // namespace

std::span<const RocMeasureText> rocMeasureTexts()
{
    return texts;
}

const RocMeasureText* rocMeasureText(std::string_view name)
{
    for (const RocMeasureText& text : texts)
        if (name == text.name ||
            (name.size() > text.name.size() && name.substr(0, text.name.size()) == text.name &&
                name[text.name.size()] == ','))
            return &text;
    return nullptr;
}

std::vector<RatingMeasureRow> ratingMeasureRows(const RatingAnalysis& analysis)
{
    using Value = std::optional<double>;
    const auto& u = analysis.unequalVariance;
    const auto& e = analysis.equalVariance;
    return {
        {texts[0].name, analysis.empirical.auc, analysis.empirical.ci, analysis.empirical.se},
        {texts[1].name, u ? Value(u->a) : std::nullopt, std::nullopt, u ? Value(u->aSe) : std::nullopt},
        {texts[2].name, u ? Value(u->b) : std::nullopt, std::nullopt, u ? Value(u->bSe) : std::nullopt},
        {texts[3].name, u ? Value(u->az) : std::nullopt, u ? std::optional(u->azCi) : std::nullopt,
            u ? Value(u->azSe) : std::nullopt},
        {texts[4].name, u ? Value(u->dA) : std::nullopt, u ? std::optional(u->dACi) : std::nullopt,
            u ? Value(u->dASe) : std::nullopt},
        {texts[5].name, e ? Value(e->dPrime) : std::nullopt, e ? std::optional(e->dPrimeCi) : std::nullopt,
            e ? Value(e->dPrimeSe) : std::nullopt},
    };
}

} // namespace varnelle::analysis
