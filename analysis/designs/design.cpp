#include "analysis/designs/design.h"

#include "analysis/designs/design_catalogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace varnelle::analysis {

namespace {

std::string lowerCaseWithoutSpaces(std::string_view text)
{
    std::string lower;
    lower.reserve(text.size());
    for (const char c : text)
        if (c != ' ' && c != '\t')
            lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return lower;
}

// "3afc", "3-afc": the number of alternatives written before "afc".
std::optional<int> alternativesInName(std::string_view name)
{
    std::string_view rest = name;
    if (rest.size() < 4 || rest.substr(rest.size() - 3) != "afc")
        return std::nullopt;
    rest.remove_suffix(3);
    if (!rest.empty() && rest.back() == '-')
        rest.remove_suffix(1);
    int m = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), m);
    if (error != std::errc() || end != rest.data() + rest.size() || rest.empty())
        return std::nullopt;
    return m;
}

} // namespace

const char* designName(Design design)
{
    return designEntry(design).id.data();
}

const char* modelName(SameDifferentModel model)
{
    return model == SameDifferentModel::Differencing ? "differencing" : "independent";
}

std::optional<NamedDesign> designFromName(std::string_view name)
{
    const std::string lower = lowerCaseWithoutSpaces(name);
    for (const DesignEntry& entry : designCatalogue()) {
        if (lower == entry.id)
            return NamedDesign{entry.design, std::nullopt};
        for (const std::string_view spelling : entry.spellings)
            if (lower == spelling)
                return NamedDesign{entry.design, std::nullopt};
    }
    // "3afc": m-AFC with its alternatives in the name.
    for (const DesignEntry& entry : designCatalogue())
        if (const auto m = alternativesInName(lower); m && *m >= 3 && entry.takesAlternatives)
            return NamedDesign{entry.design, m};
    return std::nullopt;
}

std::optional<SameDifferentModel> modelFromName(std::string_view name)
{
    const std::string lower = lowerCaseWithoutSpaces(name);
    if (lower == "independent" || lower == "io" || lower == "independent-observation")
        return SameDifferentModel::IndependentObservation;
    if (lower == "differencing" || lower == "diff" || lower == "difference")
        return SameDifferentModel::Differencing;
    return std::nullopt;
}

const char* designFieldName(DesignField field)
{
    switch (field) {
    case DesignField::Design:
        return "design";
    case DesignField::Alternatives:
        return "alternatives";
    case DesignField::Model:
        return "model";
    case DesignField::Correct:
        return "correct";
    case DesignField::Trials:
        return "trials";
    case DesignField::ProportionCorrect:
        return "proportion correct";
    case DesignField::Hits:
        return "hits";
    case DesignField::Misses:
        return "misses";
    case DesignField::FalseAlarms:
        return "false alarms";
    case DesignField::CorrectRejections:
        return "correct rejections";
    case DesignField::Correction:
        return "correction";
    case DesignField::Confidence:
        return "confidence";
    case DesignField::DPrime:
        return "d′";
    case DesignField::StandardError:
        return "standard error";
    case DesignField::Estimates:
        return "estimates";
    case DesignField::Whole:
        break;
    }
    return "input";
}

} // namespace varnelle::analysis
