#include "workbench/batch_rows.h"

#include "analysis/files/batch.h"
#include "analysis/files/csv_reader.h"
#include "analysis/files/header_binding.h"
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
    // The header as a batch run reads it; the user's own columns label each row.
    auto header = analysis::readHeaderRow(reader);
    if (const auto* problem = std::get_if<std::string>(&header))
        return QString::fromStdString(*problem);
    const std::vector<std::string> names = std::get<std::vector<std::string>>(header);
    analysis::TwoByTwoBatch kind({}, std::nullopt);
    analysis::HeaderBinding binding(names, {});
    if (const auto problem = kind.bind(binding))
        return QString::fromStdString(*problem);
    const std::size_t width = names.size();
    reader.expectFields(width);
    // Spreadsheets that separate columns with semicolons or tabs write a decimal comma.
    const bool decimalComma = reader.separator() != ',';

    analysis::CsvRecord record;
    std::vector<BatchRow> rows;
    while (reader.next(record)) {
        BatchRow row;
        // A spreadsheet's empty cells past the last column, as a batch run drops them.
        if (record.fields.size() > width &&
            std::all_of(record.fields.begin() + static_cast<std::ptrdiff_t>(width), record.fields.end(),
                [](const std::string& field) { return analysis::isEmptyCell(field); }))
            record.fields.resize(width);
        if (decimalComma)
            for (std::string& field : record.fields)
                if (field.find('.') == std::string::npos && std::count(field.begin(), field.end(), ',') == 1)
                    std::replace(field.begin(), field.end(), ',', '.');
        row.texts = kind.caseTexts(record.fields);
        QStringList label;
        for (std::size_t i = 0; i < record.fields.size() && i < names.size() && label.size() < 3; ++i)
            if (!binding.reads(i) && !record.fields[i].empty())
                label << QStringLiteral("%1 %2").arg(
                    QString::fromStdString(names[i]), QString::fromStdString(record.fields[i]));
        row.label = label.join(QStringLiteral(", "));
        if (!record.problem.empty())
            row.problem = QString::fromStdString(record.problem);
        else if (record.fields.size() != width)
            row.problem = QObject::tr("line %1 has %2 fields but the header has %3.")
                              .arg(record.line)
                              .arg(record.fields.size())
                              .arg(width);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace varnelle::workbench
