#include "workbench/yes_no/results_panel.h"

#include "analysis/two_by_two/analysis_result.h"
#include "analysis/two_by_two/entry_analysis.h"
#include "analysis/two_by_two/measure_catalogue.h"
#include "analysis/two_by_two/result_fields.h"
#include "workbench/common/results_table.h"
#include "workbench/common/table_cells.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace varnelle::workbench {

namespace {

QTableWidgetItem* item(const QString& text)
{
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cell;
}

} // namespace

ResultsPanel::ResultsPanel(QWidget* parent)
    : QObject(parent)
{
    measures_ = resultsTable(
        {tr("Measure"), tr("Value"), tr("Interval"), tr("Standard error")}, QStringLiteral("Results"), parent);
    const auto measures = analysis::measureCatalogue();
    measures_->setRowCount(static_cast<int>(measures.size()));
    const QFontMetrics metrics = measures_->fontMetrics();
    int nameWidth = 0;
    for (int row = 0; row < measures_->rowCount(); ++row) {
        const analysis::MeasureEntry& measure = measures[static_cast<std::size_t>(row)];
        QTableWidgetItem* cell = item(fromLibrary(measure.name));
        const QString explanation = explained(measure.definition, measure.source);
        cell->setToolTip(explanation);
        cell->setWhatsThis(explanation);
        measures_->setItem(row, 0, cell);
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(cell->text()));
    }
    measures_->setColumnWidth(0, nameWidth + 16);
    measures_->setColumnWidth(1, metrics.horizontalAdvance(QStringLiteral("-0000.0000")) + 16);
    measures_->setColumnWidth(3, metrics.horizontalAdvance(tr("Standard error")) + 16);
    measures_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch); // the interval
    measures_->setMinimumHeight(rowsHeight(measures_) / 3);
    measuresLabel_ = new QLabel(tr("Res&ults"), parent);
    measuresLabel_->setBuddy(measures_);
    labelledMeasures_ = labelled(measuresLabel_, measures_, parent);

    rates_ = resultsTable({tr("Rate"), tr("Raw"), tr("Corrected")}, QStringLiteral("Rates"), parent);
    rates_->setRowCount(2);
    rates_->setItem(0, 0, item(tr("hit rate")));
    rates_->setItem(1, 0, item(tr("false alarm rate")));
    rates_->horizontalHeaderItem(2)->setToolTip(
        tr("The rates d′, c, β, ln β, A′ and B″ use: after the correction, or the raw rates without one."));
    rates_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    rates_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    rates_->setFixedHeight(rowsHeight(rates_));
    rates_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    labelledNotes_ = notesBlock(tr("Notes"), QStringLiteral("Notes"), QStringLiteral("Notes"), notes_, parent);
    showNothing();
}

void ResultsPanel::setSubject(const QString& subject)
{
    measuresLabel_->setText(subject.isEmpty() ? tr("Res&ults") : tr("Res&ults %1").arg(subject));
}

int ResultsPanel::measuresHeight() const
{
    return rowsHeight(measures_);
}

void ResultsPanel::show(const analysis::EntryAnalysis& entries)
{
    const QString level = entries.result && entries.intervals
        ? tr("%1 % interval").arg(percentOf(entries.result->options.confidence))
        : tr("Interval");
    measures_->horizontalHeaderItem(2)->setText(level);
    if (!entries.result) {
        showNothing();
        return;
    }
    const analysis::AnalysisResult& result = *entries.result;
    const QString whyAbsent = tr("Absent: the notes say why.");
    const auto rows = analysis::measureRows(result);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const analysis::MeasureRow& measure = rows[static_cast<std::size_t>(row)];
        showNumber(cellAt(measures_, row, 1), measure.value, whyAbsent);
        showInterval(cellAt(measures_, row, 2), measure.interval,
            QString::fromStdString(analysis::intervalMethodText(*measure.measure, result.options.interval)));
        if (measure.standardError)
            showNumber(cellAt(measures_, row, 3), measure.standardError, QString());
        else
            setCell(cellAt(measures_, row, 3), QString(), QString(), QVariant());
    }
    // A column grows, never shrinks, to the widest number it has shown.
    int widest = measures_->columnWidth(1);
    for (int row = 0; row < measures_->rowCount(); ++row)
        widest = std::max(widest, measures_->fontMetrics().horizontalAdvance(measures_->item(row, 1)->text()) + 16);
    if (widest > measures_->columnWidth(1))
        measures_->setColumnWidth(1, widest);
    showNumber(cellAt(rates_, 0, 1), result.rawHitRate, QString());
    showNumber(cellAt(rates_, 1, 1), result.rawFalseAlarmRate, QString());
    const QString noCorrection = tr("Absent until the correction can be applied.");
    showNumber(cellAt(rates_, 0, 2), entries.detection ? std::optional(result.hitRate) : std::nullopt, noCorrection);
    showNumber(
        cellAt(rates_, 1, 2), entries.detection ? std::optional(result.falseAlarmRate) : std::nullopt, noCorrection);

    QStringList notes;
    for (const std::string& note : result.notes)
        notes << QStringLiteral("• ") + QString::fromStdString(note);
    notes_->setText(notes.join(QLatin1Char('\n')));
    labelledNotes_->setVisible(!notes.isEmpty());
}

void ResultsPanel::showNothing()
{
    for (QTableWidget* widget : {measures_, rates_})
        for (int row = 0; row < widget->rowCount(); ++row)
            for (int column = 1; column < widget->columnCount(); ++column)
                setCell(cellAt(widget, row, column), column == 3 ? QString() : absentMark, QString(), QVariant(),
                    column == 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    notes_->clear();
    labelledNotes_->setVisible(false);
}

} // namespace varnelle::workbench
