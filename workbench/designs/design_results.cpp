#include "workbench/designs/design_results.h"

#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/design_entries.h"
#include "workbench/common/results_table.h"
#include "workbench/common/table_cells.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace varnelle::workbench {

using analysis::Design;

DesignResults::DesignResults(QWidget* parent)
    : QObject(parent)
{
    table_ = resultsTable(
        {tr("Measure"), tr("Value"), tr("Interval"), tr("Standard error")}, QStringLiteral("Results"), parent);
    table_->setObjectName(QStringLiteral("designResults"));
    table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch); // the interval
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics metrics = table_->fontMetrics();
    table_->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("used proportion correct")) + 16);
    table_->setColumnWidth(1, metrics.horizontalAdvance(QStringLiteral("-0000.0000")) + 16);
    table_->setColumnWidth(3, metrics.horizontalAdvance(tr("Standard error")) + 16);
    auto* label = new QLabel(tr("Res&ults"), parent);
    label->setBuddy(table_);
    labelledTable_ = labelled(label, table_, parent);

    labelledNotes_ = notesBlock(tr("Notes"), QStringLiteral("designNotes"), QStringLiteral("Notes"), notes_, parent);
}

void DesignResults::setRows(Design design, std::optional<analysis::SameDifferentModel> model)
{
    if (rowsDesign_ == design && rowsModel_ == model)
        return;
    rowsDesign_ = design;
    rowsModel_ = model;
    // Named as the measures of the yes–no table are: as the command line's report names them.
    const auto rows = analysis::designResultRows(design);
    rows_.assign(rows.begin(), rows.end());
    table_->setRowCount(static_cast<int>(rows_.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        QTableWidgetItem* name = cellAt(table_, row, 0);
        const analysis::DesignResultRow shown = rows_[static_cast<std::size_t>(row)];
        const analysis::DesignResultRowText text = analysis::designResultRowText(shown, design, model);
        const QString explanation = explained(text.definition, text.source);
        const std::string_view title = analysis::designResultRowName(shown);
        name->setText(fromLibrary(title));
        name->setToolTip(explanation);
        name->setWhatsThis(explanation);
    }
    table_->setFixedHeight(rowsHeight(table_));
}

void DesignResults::show(const analysis::DesignEntryAnalysis& entries)
{
    setRows(entries.design, entries.model);
    const auto& result = entries.result;
    table_->horizontalHeaderItem(2)->setText(
        result && entries.intervals ? tr("%1 % interval").arg(percentOf(result->options.confidence)) : tr("Interval"));
    const QString whyAbsent = result ? tr("Absent: the notes say why.") : QString();
    for (int row = 0; row < table_->rowCount(); ++row) {
        const analysis::DesignResultRow shown = rows_[static_cast<std::size_t>(row)];
        std::optional<double> value;
        if (shown == analysis::DesignResultRow::Chance)
            value = entries.chance; // known from the design alone
        else if (result)
            value = analysis::designResultRowValue(shown, *result);
        showNumber(cellAt(table_, row, 1), value, whyAbsent);
        setCell(cellAt(table_, row, 2), QString(), QString(), QVariant());
        setCell(cellAt(table_, row, 3), QString(), QString(), QVariant());
    }
    // d′, the first row, with its interval and standard error.
    showInterval(
        cellAt(table_, 0, 2), result ? result->dPrimeCi : std::nullopt, fromLibrary(analysis::designIntervalMethod()));
    if (result && result->dPrimeSe)
        showNumber(cellAt(table_, 0, 3), result->dPrimeSe, QString(),
            tr("Standard error by the %1").arg(fromLibrary(analysis::designStandardErrorMethod(entries.design))));

    QStringList notes;
    if (result)
        for (const std::string& note : result->notes)
            notes << QStringLiteral("• ") + QString::fromStdString(note);
    notes_->setText(notes.join(QLatin1Char('\n')));
    labelledNotes_->setVisible(!notes.isEmpty());
}

} // namespace varnelle::workbench
