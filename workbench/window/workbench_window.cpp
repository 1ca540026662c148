#include "workbench/window/workbench_window.h"

#include "workbench/common/export_files.h"
#include "workbench/common/mode.h"
#include "workbench/common/table_copy.h"
#include "workbench/designs/design_inputs.h"
#include "workbench/designs/design_mode.h"
#include "workbench/graded/graded_mode.h"
#include "workbench/graded/graded_results.h"
#include "workbench/graded/rating_table_editor.h"
#include "workbench/paired/paired_inputs.h"
#include "workbench/paired/paired_mode.h"
#include "workbench/paired/paired_results.h"
#include "workbench/plan/plan_inputs.h"
#include "workbench/plan/plan_mode.h"
#include "workbench/yes_no/batch_navigator.h"
#include "workbench/yes_no/inputs_panel.h"
#include "workbench/yes_no/results_panel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace varnelle::workbench {

namespace {

const char* const geometryKey = "window/geometry";
const QString splitterKey = QStringLiteral("window/splitter");

} // namespace

WorkbenchWindow::WorkbenchWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(tr("Varnelle Workbench"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/varnelle.svg")));
    inputs_ = new InputsPanel;
    results_ = new ResultsPanel(this);
    yesNo_ = new YesNoMode(inputs_, results_, this);
    graded_ = new GradedMode(inputs_, results_->rates(), results_->measures(), this);
    paired_ = new PairedMode(inputs_, results_->rates(), this);
    design_ = new DesignMode(this);
    plan_ = new PlanMode(this);
    modes_ = {plan_, design_, graded_, paired_, yesNo_};
    shownOrder_ = {yesNo_, design_, graded_, paired_, plan_};

    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("split"));
    split->setChildrenCollapsible(false);
    split->addWidget(makeLeft());
    split->addWidget(makeRight());
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    setCentralWidget(split);
    // Once the person moves a line between the parts, it stays where they put it.
    for (QSplitter* each : {split, rightSplit_})
        connect(each, &QSplitter::splitterMoved, this, [this] { splitChosen_ = true; });
    rightSplit_->installEventFilter(this);

    makeMenus();
    statusBar();
    // The modes meet here: a score's cut-off gives yes–no its case, which graded data follow.
    yesNo_->setBatch(batch_);
    // Paired tests have no 2×2 table: yes–no reads only its options while they are chosen.
    yesNo_->setCaseSource([this](const analysis::CaseTexts& typed) {
        return paired_->isChosen() ? std::nullopt : graded_->caseTexts(typed);
    });
    connect(yesNo_, &YesNoMode::analysed, this, [this] {
        graded_->follow(yesNo_->entries(), inputs_->optionTexts());
        paired_->follow(inputs_->optionTexts()); // after graded data, whose parts it stands in place of
        results_->setSubject(graded_->caseSubject());
        batch_->compareWith(inputs_->caseTexts());
    });
    connect(inputs_, &InputsPanel::changed, yesNo_, &YesNoMode::recompute);
    for (Mode* mode : modes_) {
        connect(mode, &Mode::wanted, this, [this](Mode* wanted) {
            for (Mode* other : modes_)
                if (other != wanted)
                    other->giveWay(*wanted);
        });
        connect(mode, &Mode::shownChanged, this, [this] {
            // A plan covers the analysis, which is kept as it was left.
            for (Mode* each : modes_)
                if (each != plan_)
                    each->setCovered(plan_->isOnShow());
            updateMenus();
            for (Mode* each : modes_)
                if (each->isSeen())
                    each->shownPicture(); // drawn now if it has not been yet
        });
        connect(mode, &Mode::exportAsked, this, &WorkbenchWindow::askToExportResults);
    }
    // An entry's own editing keys (Ctrl+E moves to the end of a line) give
    // way to the window's shortcuts, which work from any entry.
    for (QWidget* entries : {static_cast<QWidget*>(inputs_), static_cast<QWidget*>(design_->inputs()),
             static_cast<QWidget*>(paired_->inputs())})
        for (QLineEdit* entry : entries->findChildren<QLineEdit*>())
            entry->installEventFilter(this);
    graded_->ratings()->setEntryFilter(this); // its cells come and go
    plan_->inputs()->setEntryFilter(this); // its boxes are the plan's
    connect(graded_, &GradedMode::changed, yesNo_, &YesNoMode::recompute);
    connect(graded_, &GradedMode::tablesResized, this, &WorkbenchWindow::fitSplit);
    connect(paired_, &PairedMode::changed, yesNo_, &YesNoMode::recompute);
    connect(paired_, &PairedMode::tablesResized, this, &WorkbenchWindow::fitSplit);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QWidget* at = now; at; at = at->parentWidget())
            if (auto* table = qobject_cast<QTableWidget*>(at)) {
                lastTable_ = table;
                return;
            }
    });
    restoreSettings(); // its choices reach the inputs, which analyse the (empty) case
    inputs_->entry(analysis::Field::Hits)->setFocus(); // where the user starts
    updateMenus();
    // The first picture is drawn as soon as the window is up.
    QTimer::singleShot(0, this, [this] {
        for (Mode* mode : modes_)
            if (mode->isSeen())
                mode->shownPicture();
    });
}

Mode* WorkbenchWindow::leading() const
{
    for (Mode* mode : modes_)
        if (mode->isSeen())
            return mode;
    return yesNo_;
}

QTabWidget* WorkbenchWindow::pictureTabs() const
{
    return yesNo_->pictureTabs();
}

const std::optional<analysis::AnalysisResult>& WorkbenchWindow::current() const
{
    return yesNo_->current();
}

const analysis::EntryAnalysis& WorkbenchWindow::entries() const
{
    return yesNo_->entries();
}

Picture* WorkbenchWindow::picture(PictureIndex index)
{
    return yesNo_->picture(index);
}

WorkbenchWindow::~WorkbenchWindow()
{
    // Entries losing the focus as the window goes would analyse them again.
    disconnect(inputs_, nullptr, yesNo_, nullptr);
    disconnect(design_->inputs(), nullptr, design_, nullptr);
}

QWidget* WorkbenchWindow::makeLeft()
{
    // The inputs, the rates and the notes scroll together when the window
    // is too short for them; the row bar of a batch stays in view above.
    auto* yesNo = new QWidget;
    auto* yesNoLayout = new QVBoxLayout(yesNo);
    yesNoLayout->setContentsMargins(0, 0, 0, 0);
    yesNoLayout->addWidget(inputs_);
    yesNoLayout->addWidget(results_->rates());
    yesNoLayout->addWidget(results_->labelledNotes());
    yesNoLayout->addWidget(graded_->results()->labelledNotes());
    yesNoLayout->addWidget(paired_->results()->labelledNotes());
    yesNoLayout->addStretch(1);
    auto* analysis = new QWidget;
    auto* analysisLayout = new QVBoxLayout(analysis);
    analysisLayout->setContentsMargins(0, 0, 0, 0);
    analysisLayout->addWidget(design_->choiceRow());
    analysisLayout->addWidget(design_->withYesNo(yesNo, DesignMode::Side::Inputs), 1);
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->addWidget(plan_->taskRow());
    columnLayout->addWidget(plan_->withAnalysis(analysis, PlanMode::Side::Inputs), 1);
    auto* scroll = new QScrollArea;
    scroll->setWidget(column);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus); // the entries in it take the focus, and show it
    scroll->setMinimumWidth(column->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());

    auto* left = new QWidget;
    auto* layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 0, 0);
    batch_ = new BatchNavigator(left);
    connect(batch_, &BatchNavigator::rowChosen, this, &WorkbenchWindow::chooseRow);
    auto* batchMargins = new QVBoxLayout;
    batchMargins->setContentsMargins(9, 6, 9, 0);
    batchMargins->addWidget(batch_);
    layout->addLayout(batchMargins);
    layout->addWidget(scroll, 1);
    return left;
}

QWidget* WorkbenchWindow::makeRight()
{
    QTabWidget* tabs = yesNo_->pictureTabs();
    graded_->addPictureTabs(tabs); // the ROC curve and the zROC beside yes–no's pictures

    // The table above the pictures, as tall as its rows when there is room;
    // the line between them can be dragged.
    rightSplit_ = new QSplitter(Qt::Vertical);
    rightSplit_->setObjectName(QStringLiteral("tableAndPictures"));
    rightSplit_->setChildrenCollapsible(false);
    auto* table = results_->labelledMeasures();
    table->setMaximumHeight(
        table->sizeHint().height() - results_->measures()->sizeHint().height() + results_->measuresHeight());
    // The tables scroll rather than take the picture's room.
    auto* tables = new QScrollArea;
    tables->setObjectName(QStringLiteral("tablesScroll"));
    tables->setWidget(paired_->withTables(graded_->withTables(table)));
    tables->setWidgetResizable(true);
    tables->setFrameShape(QFrame::NoFrame);
    tables->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tables->setFocusPolicy(Qt::NoFocus); // the tables in it take the focus
    tables->setMaximumHeight(paired_->tablesHeight());
    rightSplit_->addWidget(tables);
    rightSplit_->addWidget(paired_->withPictures(tabs));
    rightSplit_->setStretchFactor(0, 0);
    rightSplit_->setStretchFactor(1, 1);
    rightSplit_->setSizes({table->maximumHeight(), 10 * table->maximumHeight()});
    return plan_->withAnalysis(design_->withYesNo(rightSplit_, DesignMode::Side::Results), PlanMode::Side::Results);
}

QString WorkbenchWindow::suggestedName(const QString& what) const
{
    return leading()->suggestedName(what);
}

bool WorkbenchWindow::exportResults(const QString& path, ResultFormat format, QString* problem) const
{
    return leading()->exportResults(path, format, problem);
}

bool WorkbenchWindow::exportPicture(PictureIndex index, const QString& path, QString* problem, const PngSize& size)
{
    return yesNo_->exportPicture(index, path, problem, size);
}

void WorkbenchWindow::copyResults()
{
    statusBar()->showMessage(leading()->copyResults(), 5000);
}

void WorkbenchWindow::copyTable()
{
    QList<QTableWidget*> shown;
    for (const Mode* mode : modes_)
        if (!mode->isCovered())
            shown << mode->tablesOnShow();
    if (shown.isEmpty())
        return;
    QTableWidget* chosen = lastTable_ && shown.contains(lastTable_.data()) ? lastTable_.data() : shown.constFirst();
    QApplication::clipboard()->setMimeData(tableMimeData(chosen));
}

bool WorkbenchWindow::openBatch(const QString& path, QString* problem)
{
    if (!batch_->open(path, problem))
        return false;
    updateMenus();
    setWindowTitle(tr("%1 – Varnelle Workbench").arg(batch_->fileName()));
    return true;
}

void WorkbenchWindow::showRow(int index)
{
    batch_->showRow(index);
}

int WorkbenchWindow::rowCount() const
{
    return batch_->rowCount();
}

void WorkbenchWindow::chooseRow(const BatchRow& row)
{
    yesNo_->bringOnShow(); // a batch file's rows are yes–no cases
    if (row.problem.isEmpty())
        inputs_->setCase(row.texts);
    else
        inputs_->clearCase(); // nothing of a malformed row is put in the entries
}

void WorkbenchWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (splitChosen_)
        return;
    auto* split = findChild<QSplitter*>(QStringLiteral("split"));
    const int left = split->widget(0)->minimumSizeHint().width();
    split->setSizes({left, split->width() - left});
    fitSplit();
}

void WorkbenchWindow::fitSplit()
{
    rightSplit_->widget(0)->setMaximumHeight(paired_->tablesHeight()); // no taller than its rows
    if (splitChosen_ || !isVisible())
        return;
    // The picture first: the room a plot 200 pixels high needs beside its
    // axes, caption and legend, up to 85 % of the height, and never less
    // than half; the tables take the rest, as tall as their rows when those
    // fit, and scroll when they do not.
    const int height = rightSplit_->height() - rightSplit_->handleWidth();
    const int picture = std::max(height * 55 / 100, std::min(height * 85 / 100, fontMetrics().height() * 32));
    const int tables = std::min(paired_->tablesHeight(), height - picture);
    rightSplit_->setSizes({tables, height - tables});
}

bool WorkbenchWindow::eventFilter(QObject* watched, QEvent* event)
{
    // As the window's height changes, until the person moves the line; once
    // the splitter has shared out the new height by its own rules.
    if (watched == rightSplit_ && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &WorkbenchWindow::fitSplit, Qt::QueuedConnection);
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QKeySequence& shortcut : std::as_const(windowKeys_))
            if (shortcut.matches(pressed) == QKeySequence::ExactMatch) {
                event->ignore(); // not the entry's: the shortcut goes ahead
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

void WorkbenchWindow::restoreSettings()
{
    const QSettings settings;
    if (!restoreGeometry(settings.value(geometryKey).toByteArray())) {
        // Room left for the window's frame on a small screen.
        const QSize room = screen() ? screen()->availableSize() : QSize(1100, 800);
        resize(std::min(1100, room.width() * 19 / 20), std::min(800, room.height() * 19 / 20));
    }
    for (auto* split : findChildren<QSplitter*>())
        splitChosen_ =
            split->restoreState(
                settings.value(QStringLiteral("%1/%2").arg(splitterKey, split->objectName())).toByteArray()) ||
            splitChosen_;
    for (Mode* mode : shownOrder_)
        mode->restoreSettings();
}

void WorkbenchWindow::saveSettings() const
{
    QSettings settings;
    settings.setValue(geometryKey, saveGeometry());
    for (const auto* split : findChildren<QSplitter*>())
        settings.setValue(QStringLiteral("%1/%2").arg(splitterKey, split->objectName()), split->saveState());
    for (const Mode* mode : modes_)
        mode->saveSettings();
}

void WorkbenchWindow::closeEvent(QCloseEvent* event)
{
    saveSettings();
    QMainWindow::closeEvent(event);
}

} // namespace varnelle::workbench
