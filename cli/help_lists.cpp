#include "cli/help_lists.h"

#include "analysis/designs/design.h"
#include "analysis/designs/design_catalogue.h"
#include "analysis/numbers/report_text.h"

#include <algorithm>

namespace varnelle::cli {

namespace {

constexpr std::size_t helpWidth = 100;

} // namespace

std::string wrappedHelp(std::string_view text, std::string_view lead, std::size_t indent)
{
    std::string wrapped(lead);
    std::size_t width = analysis::displayWidth(lead);
    bool lineStarted = false; // a word on the line
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t first = text.find_first_not_of(' ', at);
        if (first == std::string_view::npos)
            break;
        const std::size_t end = std::min(text.find(' ', first), text.size());
        const std::string_view word = text.substr(first, end - first);
        const std::size_t wordWidth = analysis::displayWidth(word);
        if (lineStarted && width + 1 + wordWidth > helpWidth) {
            wrapped += "\n" + std::string(indent, ' ');
            width = indent;
        } else if (lineStarted) {
            wrapped += ' ';
            ++width;
        }
        wrapped += word;
        width += wordWidth;
        lineStarted = true;
        at = end;
    }
    return wrapped + "\n";
}

std::string resultColumnsHelp(const std::vector<std::string>& columns)
{
    // An interval's two columns by the one name --columns takes for both.
    std::vector<std::string> names;
    std::string example;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string& column = columns[i];
        const bool low = column.size() > 4 && column.ends_with("_low");
        const std::string stem = low ? column.substr(0, column.size() - 4) : column;
        if (low && i + 1 < columns.size() && columns[i + 1] == stem + "_high") {
            names.push_back(stem);
            example = example.empty() ? stem : example;
            ++i;
            continue;
        }
        names.push_back(column);
    }
    std::string text = "The result columns, which --columns picks from";
    if (!example.empty())
        text += " (an interval, such as " + example + ", as two columns, " + example + "_low and " + example + "_high)";
    text += ":";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? " " : ", ") + names[i];
    return wrappedHelp(text + ".");
}

std::string designsHelp()
{
    std::size_t nameWidth = 0;
    for (const analysis::DesignEntry& design : analysis::designCatalogue())
        nameWidth = std::max(nameWidth, design.id.size());
    const std::size_t indent = 2 + nameWidth + 2;
    std::string help = "The designs:\n";
    for (const analysis::DesignEntry& design : analysis::designCatalogue()) {
        const std::string lead = "  " + std::string(design.id) + std::string(indent - 2 - design.id.size(), ' ');
        std::string line(design.task);
        if (!design.spellings.empty()) {
            line += " Also";
            for (std::size_t i = 0; i < design.spellings.size(); ++i)
                line += (i == 0 ? " " : ", ") + std::string(design.spellings[i]);
            line += ".";
        }
        if (design.takesAlternatives)
            line += " With --alternatives.";
        if (design.takesModel)
            line += std::string(" With --model ") +
                analysis::modelName(analysis::SameDifferentModel::IndependentObservation) + " or " +
                analysis::modelName(analysis::SameDifferentModel::Differencing) + " and the four counts.";
        line += " " + std::string(design.source) + ".";
        help += wrappedHelp(line, lead, indent);
    }
    return help;
}

} // namespace varnelle::cli
