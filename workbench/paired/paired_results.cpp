#include "workbench/paired/paired_results.h"

#include "analysis/paired/paired_exports.h"
#include "workbench/common/results_table.h"
#include "workbench/common/table_cells.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace varnelle::workbench {

namespace {

// The rows are the same whatever the counts: their names, from the library, fill the first column once.
QTableWidget* makeTable(const QStringList& headers, const QString& name, const QStringList& rows, QWidget* parent)
{
    QTableWidget* table = resultsTable(headers, name, parent);
    table->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < table->rowCount(); ++row)
        setCell(cellAt(table, row, 0), rows[row], {}, {});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // as tall as its rows
    table->setMinimumHeight(rowsHeight(table));
    table->setMaximumHeight(rowsHeight(table));
    return table;
}

QStringList namesOf(const analysis::PairedAnalysis& empty)
{
    QStringList names;
    for (const analysis::PairedMeasureRow& row : analysis::pairedMeasureRows(empty))
        names << QString::fromStdString(row.name);
    return names;
}

QStringList testNamesOf(const analysis::PairedAnalysis& empty)
{
    QStringList names;
    for (const analysis::PairedTestRow& row : analysis::pairedTestRows(empty)) {
        QString name = QString::fromStdString(row.name);
        names << name.replace(0, 1, name.at(0).toUpper()); // "Sensitivities", under McNemar's tests
    }
    return names;
}

} // namespace

PairedResults::PairedResults(QWidget* parent)
    : QObject(parent)
{
    const analysis::PairedAnalysis none;
    measures_ = makeTable(
        {tr("Measure"), tr("Value"), tr("95 % interval")}, QStringLiteral("Paired results"), namesOf(none), parent);
    tests_ = makeTable({tr("Test"), tr("χ²"), tr("p"), tr("exact p"), tr("mid-p")}, QStringLiteral("McNemar's tests"),
        testNamesOf(none), parent);
    // The intervals' text and the names of the tests take what width there is.
    measures_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    tests_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tables_ = new QWidget(parent);
    tables_->setObjectName(QStringLiteral("pairedTables"));
    tables_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // as tall as its rows
    auto* layout = new QVBoxLayout(tables_);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("P&aired results"), tables_);
    label->setBuddy(measures_);
    auto* testsLabel = new QLabel(tr("&McNemar's tests (χ² without continuity correction)"), tables_);
    testsLabel->setBuddy(tests_);
    for (QLabel* each : {label, testsLabel})
        each->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(label);
    layout->addWidget(measures_);
    layout->addWidget(testsLabel);
    layout->addWidget(tests_);
    labelledNotes_ = notesBlock(tr("Notes on the paired tests"), QStringLiteral("Paired notes"),
        QStringLiteral("Paired notes"), notes_, parent);
    show(nullptr, true);
}

int PairedResults::tablesHeight() const
{
    int height = 0;
    for (const QLabel* part : tables_->findChildren<QLabel*>())
        height += part->sizeHint().height();
    return height + rowsHeight(measures_) + rowsHeight(tests_) + 3 * tables_->layout()->spacing();
}

void PairedResults::show(const analysis::PairedAnalysis* analysis, bool intervals, const QString& whyNot)
{
    measures_->setHorizontalHeaderItem(2,
        new QTableWidgetItem(
            analysis ? tr("%1 % interval").arg(percentOf(analysis->options.confidence)) : tr("Interval")));
    const analysis::PairedAnalysis none;
    const auto rows = analysis::pairedMeasureRows(analysis ? *analysis : none);
    const QString absent = analysis ? tr("Undefined for these counts: the notes say why.") : whyNot;
    for (int at = 0; at < measures_->rowCount(); ++at) {
        const analysis::PairedMeasureRow& row = rows[static_cast<std::size_t>(at)];
        showNumber(cellAt(measures_, at, 1), row.value, absent);
        const QString method = QString::fromStdString(row.intervalMethod);
        QTableWidgetItem* interval = cellAt(measures_, at, 2);
        if (method.isEmpty())
            setCell(interval, QString(), {}, {});
        else if (analysis && !intervals)
            setCell(interval, absentMark, tr("No interval until the confidence level can be used."), {});
        else
            showInterval(interval, row.interval, method);
    }
    const auto tests = analysis::pairedTestRows(analysis ? *analysis : none);
    for (int at = 0; at < tests_->rowCount(); ++at) {
        const auto& test = tests[static_cast<std::size_t>(at)].test;
        const std::optional<double> numbers[] = {test ? std::optional(test->chiSquare) : std::nullopt,
            test ? std::optional(test->p) : std::nullopt, test ? std::optional(test->exactP) : std::nullopt,
            test ? std::optional(test->midP) : std::nullopt};
        const QString methods[] = {{}, tr("upper tail of χ² on 1 degree of freedom"),
            tr("two-sided exact binomial test of the discordant pairs"),
            tr("mid-p (Fagerland, Lydersen and Laake 2013)")};
        for (int column = 0; column < 4; ++column)
            showNumber(cellAt(tests_, at, column + 1), numbers[column], absent, methods[column]);
    }

    QStringList lines;
    if (analysis)
        for (const std::string& note : analysis->notes)
            lines << QStringLiteral("• ") + QString::fromStdString(note);
    notes_->setText(lines.join(QLatin1Char('\n')));
    labelledNotes_->setVisible(!lines.isEmpty());
}

} // namespace varnelle::workbench
