#include "analysis/numbers/choice_names.h"

#include "analysis/files/header_binding.h"
#include "analysis/numbers/number_reading.h"

namespace varnelle::analysis {

std::string listedNames(const std::vector<std::string>& names)
{
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return list;
}

std::string unknownChoice(std::string_view what, std::string_view typed, const std::vector<std::string>& names)
{
    std::string message =
        std::string(what) + ": " + quotedForMessage(trimmedText(typed)) + " is not one of " + listedNames(names);
    std::vector<std::string> folded;
    folded.reserve(names.size());
    for (const std::string& name : names)
        folded.push_back(foldedHeaderName(name));
    if (const auto closest = closestName(foldedHeaderName(std::string(typed)), folded))
        for (std::size_t i = 0; i < names.size(); ++i)
            if (folded[i] == *closest)
                return message + "; did you mean " + names[i] + "?";
    return message + ".";
}

} // namespace varnelle::analysis
