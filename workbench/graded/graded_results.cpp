#include "workbench/graded/graded_results.h"

#include "analysis/numbers/number_format.h"
#include "analysis/roc/rating_analysis.h"
#include "analysis/roc/roc_measures.h"
#include "analysis/roc/score_analysis.h"
#include "workbench/common/results_table.h"
#include "workbench/common/table_cells.h"
#include "workbench/graded/score_loader.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace varnelle::workbench {

namespace {

QTableWidgetItem* cell(const QString& text, const QString& toolTip = {}, const QVariant& data = {},
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setCell(item, text, toolTip, data, alignment);
    return item;
}

QTableWidgetItem* number(const std::optional<double>& value, const QString& whyAbsent = {})
{
    QTableWidgetItem* item = cell({});
    showNumber(item, value, whyAbsent);
    return item;
}

QTableWidgetItem* interval(const std::optional<analysis::Interval>& ends, const QString& method)
{
    QTableWidgetItem* item = cell({});
    showInterval(item, ends, method);
    return item;
}

const analysis::RocMeasureText* textOf(const QString& name)
{
    return analysis::rocMeasureText(name.toStdString());
}

QTableWidgetItem* nameCell(const QString& name)
{
    const analysis::RocMeasureText* text = textOf(name);
    QTableWidgetItem* item = cell(name);
    const QString explanation = text ? explained(text->definition, text->source) : QString();
    item->setToolTip(explanation);
    item->setWhatsThis(explanation);
    return item;
}

QString intervalMethodOf(const QString& name)
{
    const analysis::RocMeasureText* text = textOf(name);
    return text ? fromLibrary(text->intervalMethod) : QString();
}

struct Row {
    QString name;
    std::optional<double> value;
    std::optional<analysis::Interval> interval;
    std::optional<double> standardError;
};

void fill(QTableWidget* table, const std::vector<Row>& rows, const QString& whyAbsent)
{
    table->setRowCount(static_cast<int>(rows.size()));
    for (int at = 0; at < table->rowCount(); ++at) {
        const Row& row = rows[static_cast<std::size_t>(at)];
        table->setItem(at, 0, nameCell(row.name));
        table->setItem(at, 1, number(row.value, whyAbsent));
        table->setItem(at, 2, interval(row.interval, intervalMethodOf(row.name)));
        table->setItem(at, 3, row.standardError ? number(row.standardError) : cell(QString()));
    }
}

// Four columns at first; each kind of data gives its own headers.
QTableWidget* makeTable(QWidget* parent, const QString& name)
{
    QTableWidget* table = resultsTable({QString(), QString(), QString(), QString()}, name, parent);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}

QString criteriaText(const std::vector<double>& criteria)
{
    QStringList texts;
    for (const double criterion : criteria)
        texts << displayNumber(criterion);
    return texts.join(QStringLiteral(", "));
}

} // namespace

GradedResults::GradedResults(QWidget* parent)
    : QObject(parent)
{
    measures_ = makeTable(parent, QStringLiteral("ROC results"));
    second_ = makeTable(parent, QStringLiteral("Fits"));
    tables_ = new QWidget(parent);
    tables_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // as tall as its rows; the rest to others
    auto* layout = new QVBoxLayout(tables_);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("R&OC results"), tables_);
    label->setBuddy(measures_);
    secondLabel_ = new QLabel(tables_);
    for (QLabel* each : {label, secondLabel_})
        each->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    secondLabel_->setBuddy(second_);
    layout->addWidget(label);
    layout->addWidget(measures_);
    layout->addWidget(secondLabel_);
    layout->addWidget(second_);

    labelledNotes_ = notesBlock(
        tr("Notes on the ROC analysis"), QStringLiteral("ROC notes"), QStringLiteral("ROC notes"), notes_, parent);
    showNothing();
}

int GradedResults::tablesHeight() const
{
    int height = 0;
    for (const QWidget* part : tables_->findChildren<QLabel*>())
        height += part->sizeHint().height();
    return height + rowsHeight(measures_) + rowsHeight(second_) + 3 * tables_->layout()->spacing();
}

void GradedResults::setNotes(const std::vector<std::string>& notes)
{
    QStringList lines;
    for (const std::string& note : notes)
        lines << QStringLiteral("• ") + QString::fromStdString(note);
    notes_->setText(lines.join(QLatin1Char('\n')));
    labelledNotes_->setVisible(!lines.isEmpty());
}

void GradedResults::showRatings(const analysis::RatingAnalysis& analysis, double confidence)
{
    const QString level = tr("%1 % interval").arg(percentOf(confidence));
    measures_->setHorizontalHeaderLabels({tr("Measure"), tr("Value"), level, tr("Standard error")});
    const auto& uv = analysis.unequalVariance;
    const auto& ev = analysis.equalVariance;
    std::vector<Row> rows;
    for (const analysis::RatingMeasureRow& row : analysis::ratingMeasureRows(analysis))
        rows.push_back({fromLibrary(row.name), row.value, row.interval, row.standardError});
    fill(measures_, rows, tr("No fit: the notes say why."));
    fitHeights();

    secondLabel_->setText(tr("F&its"));
    second_->setObjectName(QStringLiteral("Fits"));
    second_->setAccessibleName(QStringLiteral("Fits"));
    second_->setColumnCount(5);
    second_->setHorizontalHeaderLabels({tr("Fit"), tr("Criteria, strictest first"), tr("G²"), tr("df"), tr("p")});
    second_->setRowCount(3);
    const auto fitRow = [this](int row, const QString& name, const QString& criteria,
                            const std::optional<analysis::GoodnessOfFit>& fit) {
        second_->setItem(row, 0, nameCell(name));
        second_->setItem(row, 1, cell(criteria));
        second_->setItem(row, 2, number(fit ? std::optional(fit->g2) : std::nullopt, tr("No fit: the notes say why.")));
        second_->setItem(row, 3,
            fit ? cell(QString::number(fit->df), {}, fit->df, Qt::AlignRight | Qt::AlignVCenter)
                : cell(absentMark, {}, {}, Qt::AlignRight | Qt::AlignVCenter));
        second_->setItem(
            row, 4, number(fit ? fit->p : std::nullopt, fit ? tr("No p at 0 degrees of freedom.") : QString()));
    };
    fitRow(0, QStringLiteral("G², unequal variance"), uv ? criteriaText(uv->criteria) : absentMark,
        uv ? std::optional(uv->fit) : std::nullopt);
    fitRow(1, QStringLiteral("G², equal variance"), ev ? criteriaText(ev->criteria) : absentMark,
        ev ? std::optional(ev->fit) : std::nullopt);
    fitRow(2, QStringLiteral("equal against unequal"), QString(), analysis.equalVsUnequal);
    stretchColumn(1);
    fitHeights();
    setNotes(analysis.notes);
}

void GradedResults::showScores(const analysis::ScoreAnalysis& analysis)
{
    const QString level = tr("%1 % interval").arg(percentOf(analysis.confidence));
    measures_->setHorizontalHeaderLabels({tr("Measure"), tr("Value"), level, tr("Standard error")});
    std::vector<Row> rows;
    for (const analysis::ScoreColumnResult& column : analysis.columns)
        rows.push_back({QStringLiteral("AUC (empirical), %1").arg(QString::fromStdString(column.column)),
            column.auc.auc, column.auc.ci, column.auc.se});
    if (const auto& paired = analysis.comparison) {
        const QString pair = QStringLiteral("%1 − %2").arg(
            QString::fromStdString(analysis.columns[0].column), QString::fromStdString(analysis.columns[1].column));
        rows.push_back({QStringLiteral("AUC difference, %1").arg(pair), paired->difference, paired->ci, paired->se});
        rows.push_back({QStringLiteral("AUC difference, z"), paired->z, std::nullopt, std::nullopt});
        rows.push_back({QStringLiteral("AUC difference, p"), paired->p, std::nullopt, std::nullopt});
    }
    fill(measures_, rows, tr("Absent: the notes say why."));

    secondLabel_->setText(tr("Best cut-offs (&Youden)"));
    second_->setObjectName(QStringLiteral("Best cut-offs"));
    second_->setAccessibleName(QStringLiteral("Best cut-offs"));
    second_->setColumnCount(5);
    const auto signOf = [](const analysis::ScoreColumnResult& column) {
        return column.direction == analysis::ScoreDirection::LowerIsPositive ? QStringLiteral("≤")
                                                                             : QStringLiteral("≥");
    };
    const auto& columns = analysis.columns;
    // One direction goes in the heading; two, each in its row.
    const bool oneDirection = std::all_of(columns.begin(), columns.end(),
        [&](const analysis::ScoreColumnResult& column) { return column.direction == columns.front().direction; });
    second_->setHorizontalHeaderLabels(
        {oneDirection && !columns.empty() ? tr("Best cut-off (score %1)").arg(signOf(columns.front()))
                                          : tr("Best cut-off"),
            tr("Threshold"), tr("Sensitivity"), tr("Specificity"), tr("Youden's J")});
    second_->setRowCount(static_cast<int>(columns.size()));
    const QString noCutoff = tr("None for an area of 0.5 or below: the notes say why.");
    for (int row = 0; row < second_->rowCount(); ++row) {
        const analysis::ScoreColumnResult& column = columns[static_cast<std::size_t>(row)];
        const QString name = QString::fromStdString(column.column);
        second_->setItem(row, 0,
            nameCell(oneDirection ? QStringLiteral("best cut-off, %1").arg(name)
                                  : QStringLiteral("best cut-off, %1 (score %2)").arg(name, signOf(column))));
        const auto& youden = column.youden;
        if (youden) {
            const double threshold = youden->cutoff.threshold;
            second_->setItem(row, 1,
                cell(fullDigits(threshold), fullDigits(threshold), threshold, Qt::AlignRight | Qt::AlignVCenter));
        } else {
            second_->setItem(row, 1, number(std::nullopt, noCutoff));
        }
        second_->setItem(row, 2, number(youden ? std::optional(youden->sensitivity) : std::nullopt, noCutoff));
        second_->setItem(row, 3, number(youden ? std::optional(youden->specificity) : std::nullopt, noCutoff));
        second_->setItem(row, 4, number(youden ? std::optional(youden->youdenJ) : std::nullopt, noCutoff));
    }
    stretchColumn(0);
    fitHeights();
    // The library's notes speak of the command line's options; here they are controls.
    std::vector<std::string> notes;
    for (const std::string& note : analysis.notes)
        notes.push_back(inWindowWords(note).toStdString());
    setNotes(notes);
}

void GradedResults::stretchColumn(int column)
{
    // The measures' intervals, and one column of the second table, take the room to spare.
    measures_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    for (int each = 0; each < second_->columnCount(); ++each)
        second_->horizontalHeader()->setSectionResizeMode(
            each, each == column ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

void GradedResults::fitHeights()
{
    for (QTableWidget* table : {measures_, second_}) {
        table->setFixedHeight(rowsHeight(table)); // a few rows, all in view
    }
}

void GradedResults::dropIntervals()
{
    measures_->horizontalHeaderItem(2)->setText(tr("Interval"));
    for (int row = 0; row < measures_->rowCount(); ++row) {
        measures_->setItem(row, 2, cell(absentMark));
        measures_->setItem(row, 3, cell(QString()));
    }
}

void GradedResults::showNothing()
{
    measures_->setHorizontalHeaderLabels({tr("Measure"), tr("Value"), tr("Interval"), tr("Standard error")});
    measures_->setRowCount(0);
    second_->setRowCount(0);
    second_->setHorizontalHeaderLabels({tr("Fit"), tr("Criteria, strictest first"), tr("G²"), tr("df"), tr("p")});
    secondLabel_->setText(tr("F&its"));
    fitHeights();
    setNotes({});
}

} // namespace varnelle::workbench
