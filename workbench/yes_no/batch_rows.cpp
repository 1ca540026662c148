#include "workbench/yes_no/batch_rows.h"

#include "analysis/files/batch.h"
#include "analysis/files/csv_reader.h"
#include "analysis/files/file_numbers.h"
#include "analysis/files/header_binding.h"
#include "analysis/numbers/entry_reading.h"
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/two_by_two/two_by_two_batch.h"

#include <QObject>

#include <algorithm>
#include <fstream>

namespace varnelle::workbench {

std::variant<std::vector<BatchRow>, QString> loadBatchRows(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    if (!in)
        return QObject::tr("%1 cannot be read.").arg(path);
    analysis::CsvReader reader(in, 1 << 20, 0);
    analysis::TwoByTwoBatch kind({}, std::nullopt);
    std::optional<analysis::HeaderBinding> binding;
    const auto found = analysis::findHeaderLine(reader, [&](const std::vector<std::string>& fields) {
        binding.emplace(fields, std::vector<analysis::ColumnChoice>{});
        analysis::HeaderCandidate candidate;
        candidate.problem = kind.bind(*binding);
        candidate.namesInputs = !binding->found().empty();
        return candidate;
    });
    if (const auto* problem = std::get_if<std::string>(&found))
        return QString::fromStdString(*problem);
    // The user's own columns label each row.
    const std::vector<std::string> names = std::get<analysis::HeaderLine>(found).record.fields;
    const std::size_t width = names.size();
    reader.expectFields(width);

    // The rows are read whole, so the decimal mark is found from all of them
    // before their numbers are written the program's way, with a point.
    std::vector<analysis::CsvRecord> records;
    analysis::DecimalMarkFinder finder;
    const std::vector<std::size_t> numbers = kind.numberColumns();
    for (analysis::CsvRecord record; reader.next(record);) {
        if (record.problem.empty() && std::all_of(record.fields.begin(), record.fields.end(), analysis::isEmptyCell))
            continue;
        for (const std::size_t column : numbers)
            if (column < record.fields.size())
                finder.look(record.fields[column], record.line, names[column]);
        records.push_back(std::move(record));
    }
    const auto decided = finder.style();
    if (const auto* problem = std::get_if<std::string>(&decided))
        return QString::fromStdString(*problem);
    const analysis::NumberStyle style = std::get<analysis::NumberStyle>(decided);

    std::vector<BatchRow> rows;
    for (analysis::CsvRecord& record : records) {
        BatchRow row;
        // A spreadsheet's empty cells past the last column, as a batch run drops them.
        if (record.fields.size() > width &&
            std::all_of(record.fields.begin() + static_cast<std::ptrdiff_t>(width), record.fields.end(),
                [](const std::string& field) { return analysis::isEmptyCell(field); }))
            record.fields.resize(width);
        for (const std::size_t column : numbers)
            if (column < record.fields.size() && !analysis::isEmptyCell(record.fields[column])) {
                // A percent keeps its sign, so that a count's entry still says it is one.
                std::string& cell = record.fields[column];
                const bool percent = analysis::trimmedText(analysis::withPlainSpaces(cell)).ends_with('%');
                const std::string number = percent ? analysis::percentAsTyped(cell) : cell;
                if (const auto value = analysis::readNumberText(number, style); std::holds_alternative<double>(value)) {
                    const std::string written = analysis::shortestText(std::get<double>(value));
                    if (!percent)
                        cell = written;
                    else if (written != number)
                        cell = written + " %";
                }
            }
        row.texts = kind.caseTexts(record.fields);
        QStringList label;
        for (std::size_t i = 0; i < record.fields.size() && i < names.size() && label.size() < 3; ++i)
            if (!binding->reads(i) && !record.fields[i].empty())
                label << QStringLiteral("%1 %2").arg(
                    QString::fromStdString(names[i]), QString::fromStdString(record.fields[i]));
        row.label = label.join(QStringLiteral(", "));
        if (!record.problem.empty())
            row.problem = QString::fromStdString(record.problem);
        else if (record.fields.size() != width)
            row.problem = QObject::tr("line %1 has %2 fields but the header has %3, so the row is not computed.")
                              .arg(record.line)
                              .arg(record.fields.size())
                              .arg(width);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace varnelle::workbench
