#include "workbench/plan/plan_mode.h"

#include "analysis/numbers/number_format.h"
#include "analysis/planning/plan_answer.h"
#include "workbench/common/export_files.h"
#include "workbench/common/results_table.h"
#include "workbench/common/shown_page_stack.h"
#include "workbench/common/table_cells.h"
#include "workbench/plan/plan_inputs.h"
#include "workbench/plan/plan_picture.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace varnelle::workbench {

namespace {

const QString analyse = QStringLiteral("analyse");
const QString plan = QStringLiteral("plan");
const char* const taskKey = "plan/task";
const char* const kindKey = "plan/kind";
const char* const findKey = "plan/find";

} // namespace

PlanMode::PlanMode(QWidget* window)
    : Mode(window)
{
    taskRow_ = new QWidget(window);
    auto* rowLayout = new QVBoxLayout(taskRow_);
    QMargins margins = rowLayout->contentsMargins();
    margins.setBottom(0);
    rowLayout->setContentsMargins(margins);
    auto* form = new QFormLayout;
    rowLayout->addLayout(form);
    task_ = new QComboBox(taskRow_);
    task_->setObjectName(QStringLiteral("task"));
    task_->setAccessibleName(tr("Task"));
    task_->addItem(tr("analyse data"), analyse);
    task_->setItemData(0, tr("Measures, intervals and pictures of data: counts, rates, ratings, scores or a design."),
        Qt::ToolTipRole);
    task_->addItem(tr("plan a study"), plan);
    task_->setItemData(
        1, tr("The people or trials a study needs, or the power a number of them gives."), Qt::ToolTipRole);
    const QString about = tr("Analyse data you have, or plan a study: how many people or trials it needs.");
    task_->setToolTip(about);
    task_->setWhatsThis(about);
    taskLabel_ = new QLabel(tr("Tas&k"), taskRow_);
    taskLabel_->setBuddy(task_);
    form->addRow(taskLabel_, task_);

    inputs_ = new PlanInputs;
    inputsSide_ = new QWidget;
    auto* inputsLayout = new QVBoxLayout(inputsSide_);
    inputsLayout->setContentsMargins(0, 0, 0, 0);
    inputsLayout->addWidget(inputs_);
    inputsLayout->addWidget(notesBlock(tr("Notes"), QStringLiteral("planNotes"), tr("Notes"), notes_, inputsSide_));
    inputsLayout->addStretch(1);
    resultsSide_ = makeResultsSide(window);

    connect(task_, &QComboBox::currentIndexChanged, this, &PlanMode::follow);
    connect(inputs_, &PlanInputs::changed, this, &PlanMode::recompute);
    recompute();
}

QWidget* PlanMode::makeResultsSide(QWidget* window)
{
    table_ = resultsTable({tr("Measure"), tr("Value")}, QStringLiteral("Plan"), window);
    table_->setObjectName(QStringLiteral("planResults"));
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setColumnWidth(
        0, table_->fontMetrics().horizontalAdvance(QStringLiteral("Without per with the condition")) + 16);
    auto* label = new QLabel(tr("P&lan"), window);
    label->setBuddy(table_);
    formula_ = new QLabel(window);
    formula_->setObjectName(QStringLiteral("planFormula"));
    formula_->setWordWrap(true);
    formula_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    formula_->setTextFormat(Qt::PlainText);

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("planPictures"));
    tabs_->setAccessibleName(tr("Pictures"));
    tabs_->addTab(new QWidget, tr("Power against N")); // the picture is made when first shown

    auto* side = new QWidget;
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(labelled(label, table_, side));
    layout->addWidget(formula_);
    layout->addWidget(tabs_, 1);
    return side;
}

QWidget* PlanMode::withAnalysis(QWidget* analysis, Side side)
{
    // The list of tasks lines up with the first list of the analysis below it.
    if (const auto* form = analysis->findChild<QFormLayout*>(); form && side == Side::Inputs)
        if (const QLayoutItem* label = form->itemAt(0, QFormLayout::LabelRole); label && label->widget())
            taskLabel_->setMinimumWidth(std::max(label->widget()->minimumWidth(), label->widget()->sizeHint().width()));
    auto* stack = new ShownPageStack;
    stack->addWidget(analysis);
    stack->addWidget(side == Side::Inputs ? inputsSide_ : resultsSide_);
    stack->setCurrentIndex(isOnShow() ? 1 : 0);
    sides_.push_back(stack);
    return stack;
}

bool PlanMode::isOnShow() const
{
    return task_->currentData().toString() == plan;
}

void PlanMode::comeOnShow()
{
    task_->setCurrentIndex(task_->findData(plan));
}

void PlanMode::giveWay(const Mode&)
{
    task_->setCurrentIndex(task_->findData(analyse));
}

void PlanMode::follow()
{
    for (ShownPageStack* stack : sides_)
        stack->setCurrentIndex(isOnShow() ? 1 : 0);
    if (isOnShow() && !picture_)
        QTimer::singleShot(0, this, [this] {
            if (isOnShow())
                picture();
        });
    emit shownChanged();
}

void PlanMode::recompute()
{
    request_.reset();
    answer_.reset();
    curve_.reset();
    whyNot_.clear();
    QString option;
    const analysis::PlanReading reading = analysis::readPlan(inputs_->kindId(), inputs_->texts());
    if (const auto* problem = std::get_if<analysis::PlanTextProblem>(&reading)) {
        // An empty box the plan needs is not yet a fault: it asks for the value,
        // by the name of the box on show (the number, where the power is found).
        QWidget* asked = inputs_->input(QString::fromStdString(problem->input));
        if (asked && !asked->isVisibleTo(inputs_) && problem->input == "--power")
            asked = inputs_->input(QStringLiteral("--n"));
        whyNot_ = problem->missing && asked ? tr("To see the plan, type %1.").arg(asked->accessibleName())
                                            : QString::fromStdString(problem->message);
        if (!problem->missing)
            option = QString::fromStdString(problem->input);
    } else {
        request_ = std::get<analysis::PlanRequest>(reading);
        const analysis::PlanOutcome outcome = analysis::makePlan(*request_);
        if (const auto* problem = std::get_if<analysis::PlanProblem>(&outcome)) {
            whyNot_ = QString::fromStdString(problem->message);
            option = QString::fromStdString(problem->option());
        } else {
            answer_ = std::get<analysis::PlanAnswer>(outcome);
            curve_ = analysis::planCurve(*request_, *answer_);
        }
    }
    // A message that opens with the box's option says the rest beside it, after the box's name.
    QString told = whyNot_;
    if (!option.isEmpty() && told.startsWith(option))
        told = told.mid(option.size()).remove(QRegularExpression(QStringLiteral("^:?\\s*")));
    if (!option.isEmpty() && inputs_->input(option))
        told = inputs_->input(option)->accessibleName() + QStringLiteral(": ") + told;
    inputs_->showProblem(option, answer_ ? QString() : told);
    showAnswer();
    if (picture_)
        drawPicture();
}

void PlanMode::showAnswer()
{
    if (!answer_) {
        table_->setRowCount(0);
        table_->setFixedHeight(rowsHeight(table_));
        formula_->clear();
        notes_->clear();
        notes_->parentWidget()->hide();
        return;
    }
    int row = 0;
    table_->setRowCount(static_cast<int>(answer_->fields.size()));
    for (const analysis::PlanField& field : answer_->fields) {
        if (std::holds_alternative<std::monostate>(field.value) && !field.shownAbsent)
            continue;
        setCell(cellAt(table_, row, 0), QString::fromStdString(field.label), QString::fromStdString(field.key), {});
        const QString text = QString::fromStdString(analysis::planFieldText(field, analysis::displayDigits));
        const auto* number = std::get_if<double>(&field.value);
        setCell(cellAt(table_, row, 1), text, number ? fullDigits(*number) : QString(),
            number ? QVariant(*number) : QVariant(text), Qt::AlignRight | Qt::AlignVCenter);
        ++row;
    }
    table_->setRowCount(row);
    table_->setFixedHeight(rowsHeight(table_));
    formula_->setText(tr("Formula: %1\nSource: %2")
                          .arg(QString::fromStdString(answer_->formula), QString::fromStdString(answer_->source)));
    QStringList notes;
    for (const std::string& note : answer_->notes)
        notes << QString::fromStdString(note);
    notes_->setText(notes.join(QLatin1Char('\n')));
    notes_->parentWidget()->setVisible(!notes.isEmpty());
}

PlanPicture* PlanMode::picture()
{
    if (!picture_) {
        picture_ = new PlanPicture;
        auto* layout = new QVBoxLayout(tabs_->widget(0));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(picture_);
        drawPicture();
    }
    return picture_;
}

void PlanMode::drawPicture()
{
    picture_->showPlan(curve_ ? &*curve_ : nullptr, whyNot_);
}

QList<QTableWidget*> PlanMode::tablesOnShow() const
{
    if (!isOnShow())
        return {};
    return {table_};
}

std::optional<std::string> PlanMode::resultText(ResultFormat format, QString* whyNot) const
{
    if (!answer_) {
        if (whyNot)
            *whyNot = tr("There is no plan to export: %1").arg(whyNot_);
        return std::nullopt;
    }
    switch (format) {
    case ResultFormat::Json:
        return analysis::planJson(*answer_);
    case ResultFormat::Csv:
        return analysis::planCsv(*answer_);
    case ResultFormat::Text:
        break;
    }
    return analysis::planReport(*answer_);
}

QString PlanMode::exportTitle(ResultFormat) const
{
    return tr("Export the plan");
}

QString PlanMode::exportStem(ResultFormat) const
{
    return QStringLiteral("plan");
}

QString PlanMode::suggestedName(const QString& what) const
{
    QStringList parts{what, QString::fromStdString(inputs_->kindId())};
    for (const auto& [option, text] : inputs_->texts())
        if (text)
            parts << QString::fromStdString(option).mid(2) << QString::fromStdString(*text);
    return fileNamePart(parts.join(QLatin1Char('-')));
}

Picture* PlanMode::shownPicture()
{
    return isOnShow() ? picture() : nullptr;
}

QString PlanMode::shownPictureName() const
{
    return tabs_->tabText(0);
}

bool PlanMode::exportShownPicture(const QString& path, QString* problem, const PngSize& size)
{
    const PlanPicture* view = picture();
    PlanPicture fresh;
    fresh.showPlan(curve_ ? &*curve_ : nullptr, whyNot_);
    return writePicture(path, pictureFile(path, *view, fresh, size), problem);
}

QList<ModeAction> PlanMode::menuEntries()
{
    auto* power = new QAction(tr("Power &against N (plan a study)"), this);
    connect(power, &QAction::triggered, this, [this] { bringOnShow(); });
    return {{MenuPlace::Pictures, power}};
}

void PlanMode::restoreSettings()
{
    const QSettings settings;
    inputs_->setKindId(settings.value(kindKey, QStringLiteral("sensitivity")).toString());
    inputs_->setFindsPower(settings.value(findKey).toString() == QLatin1String("power"));
    task_->setCurrentIndex(std::max(0, task_->findData(settings.value(taskKey, analyse).toString())));
}

void PlanMode::saveSettings() const
{
    QSettings settings;
    settings.setValue(taskKey, task_->currentData().toString());
    settings.setValue(kindKey, QString::fromStdString(inputs_->kindId()));
    settings.setValue(findKey, inputs_->findsPower() ? QStringLiteral("power") : QStringLiteral("count"));
}

} // namespace varnelle::workbench
