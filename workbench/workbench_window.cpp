#include "workbench/workbench_window.h"

#include "analysis/numbers/number_format.h"
#include "analysis/two_by_two/result_exports.h"
#include "workbench/batch_navigator.h"
#include "workbench/design_inputs.h"
#include "workbench/design_mode.h"
#include "workbench/distributions_picture.h"
#include "workbench/export_files.h"
#include "workbench/graded_mode.h"
#include "workbench/graded_results.h"
#include "workbench/icon_array_picture.h"
#include "workbench/inputs_panel.h"
#include "workbench/predictive_values_picture.h"
#include "workbench/rating_table_editor.h"
#include "workbench/results_panel.h"
#include "workbench/roc_picture.h"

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
const char* const correctionKey = "analysis/correction";
const char* const confidenceKey = "analysis/confidence";
const char* const intervalKey = "analysis/interval";

} // namespace

WorkbenchWindow::WorkbenchWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(tr("Varnelle Workbench"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/varnelle.svg")));
    inputs_ = new InputsPanel;
    results_ = new ResultsPanel(this);
    graded_ = new GradedMode(inputs_, results_, this);
    design_ = new DesignMode(this);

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
    connect(inputs_, &InputsPanel::changed, this, &WorkbenchWindow::recompute);
    // An entry's own editing keys (Ctrl+E moves to the end of a line) give
    // way to the window's shortcuts, which work from any entry.
    for (QWidget* entries : {static_cast<QWidget*>(inputs_), static_cast<QWidget*>(design_->inputs())})
        for (QLineEdit* entry : entries->findChildren<QLineEdit*>())
            entry->installEventFilter(this);
    graded_->ratings()->setEntryFilter(this); // its cells come and go
    connect(graded_, &GradedMode::changed, this, &WorkbenchWindow::recompute);
    connect(graded_, &GradedMode::tablesResized, this, &WorkbenchWindow::fitSplit);
    connect(graded_, &GradedMode::exportCutoffsRequested, this, [this] { askToExportResults(ResultFormat::Csv); });
    connect(graded_, &GradedMode::wanted, design_, &DesignMode::chooseYesNo);
    // Back in yes–no, its picture on show is drawn if it has not been yet.
    connect(design_, &DesignMode::modeChanged, this, [this](bool designChosen) {
        if (!designChosen)
            redrawShownPicture();
    });
    restoreSettings(); // its choices reach the inputs, which analyse the (empty) case
    inputs_->entry(analysis::Field::Hits)->setFocus(); // where the user starts
    // The first picture is drawn as soon as the window is up.
    QTimer::singleShot(0, this, [this] {
        if (!design_->isChosen())
            redrawShownPicture();
    });
}

WorkbenchWindow::~WorkbenchWindow()
{
    // Entries losing the focus as the window goes would analyse them again.
    disconnect(inputs_, nullptr, this, nullptr);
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
    yesNoLayout->addStretch(1);
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->addWidget(design_->choiceRow());
    columnLayout->addWidget(design_->withYesNo(yesNo, DesignMode::Side::Inputs), 1);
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
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("pictures"));
    tabs_->setAccessibleName(tr("Pictures"));
    // Ctrl+Tab moves between the tabs; their names keep the window's access keys free.
    const QString names[] = {tr("Distributions"), tr("ROC space"), tr("Predictive values"), tr("1,000 people")};
    for (const QString& name : names)
        tabs_->addTab(new QWidget, name); // each picture is made when its tab is first shown
    graded_->addPictureTabs(tabs_);
    connect(tabs_, &QTabWidget::currentChanged, this, &WorkbenchWindow::redrawShownPicture);

    // The table above the pictures, as tall as its rows when there is room;
    // the line between them can be dragged.
    rightSplit_ = new QSplitter(Qt::Vertical);
    rightSplit_->setObjectName(QStringLiteral("tableAndPictures"));
    rightSplit_->setChildrenCollapsible(false);
    auto* table = results_->labelledMeasures();
    table->setMaximumHeight(
        table->sizeHint().height() - results_->measures()->sizeHint().height() + results_->measuresHeight());
    rightSplit_->addWidget(graded_->withTables(table));
    rightSplit_->addWidget(tabs_);
    rightSplit_->setStretchFactor(0, 0);
    rightSplit_->setStretchFactor(1, 1);
    rightSplit_->setSizes({table->maximumHeight(), 10 * table->maximumHeight()});
    return design_->withYesNo(rightSplit_, DesignMode::Side::Results);
}

std::unique_ptr<Picture> WorkbenchWindow::makePicture(PictureIndex index) const
{
    switch (index) {
    case Distributions:
        return std::make_unique<DistributionsPicture>();
    case Roc:
        return std::make_unique<RocPicture>();
    case PredictiveValues: {
        auto made = std::make_unique<PredictiveValuesPicture>();
        if (logarithmicChosen_)
            made->setScale(logarithmic_->isChecked() ? PredictiveValuesPicture::Scale::Logarithmic
                                                     : PredictiveValuesPicture::Scale::Linear);
        return made;
    }
    default:
        return std::make_unique<IconArrayPicture>();
    }
}

Picture* WorkbenchWindow::picture(PictureIndex index)
{
    const auto at = static_cast<std::size_t>(index);
    Picture*& made = pictures_.at(at);
    if (!made) {
        made = makePicture(index).release();
        auto* layout = new QVBoxLayout(tabs_->widget(index));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(made);
        outOfDate_.at(at) = true;
    }
    if (outOfDate_.at(at)) {
        made->showResult(current() ? &*current() : nullptr, inputs_->message()->text());
        outOfDate_.at(at) = false;
    }
    return made;
}

void WorkbenchWindow::redrawShownPicture()
{
    const int index = tabs_->currentIndex();
    if (index >= 0 && index < PictureCount)
        picture(static_cast<PictureIndex>(index));
}

void WorkbenchWindow::recompute()
{
    // A rating table has no 2×2 table; a score's cut-off gives one.
    const analysis::CaseTexts typed = inputs_->caseTexts();
    const analysis::OptionTexts options = inputs_->optionTexts();
    const auto texts = graded_->caseTexts(typed);
    entries_ = texts ? analysis::analyseEntries(*texts, options) : analysis::analyseOptionEntries(options);
    inputs_->showEntries(entries_);
    results_->show(entries_);
    graded_->follow(entries_, options);
    batch_->compareWith(typed);
    if (!logarithmicChosen_)
        logarithmic_->setChecked(
            PredictiveValuesPicture::logarithmicFor(current() ? current()->input.baseRate : std::nullopt));
    // Only the picture on show is drawn at each keystroke; the others when
    // they are next shown or asked for.
    for (std::size_t index = 0; index < pictures_.size(); ++index)
        outOfDate_.at(index) = true;
    if (tabs_->currentIndex() < PictureCount && pictures_.at(static_cast<std::size_t>(tabs_->currentIndex())))
        redrawShownPicture();
}

QString WorkbenchWindow::suggestedName(const QString& what) const
{
    if (design_->isChosen())
        return design_->suggestedName(what);
    QString data = graded_->nameData(); // a rating table's or a scores file's, when chosen
    if (!data.isEmpty()) {
        // as it is
    } else if (batch_->row() >= 0 && !batch_->edited()) {
        data = QStringLiteral("%1-row%2").arg(QFileInfo(batch_->fileName()).completeBaseName()).arg(batch_->row() + 1);
    } else if (const auto& result = current()) {
        const auto number = [](double value) { return QString::fromStdString(analysis::shortestText(value)); };
        if (const auto* counts = std::get_if<analysis::Counts>(&result->input.observations))
            data = QStringLiteral("%1-%2-%3-%4")
                       .arg(number(counts->hits), number(counts->misses), number(counts->falseAlarms),
                           number(counts->correctRejections));
        else if (const auto* rates = std::get_if<analysis::Rates>(&result->input.observations))
            data = QStringLiteral("h%1-f%2").arg(number(rates->hitRate), number(rates->falseAlarmRate));
        if (result->input.baseRate)
            data += QStringLiteral("-br%1").arg(number(*result->input.baseRate));
    }
    return fileNamePart(data.isEmpty() ? what : what + QLatin1Char('-') + data);
}

bool WorkbenchWindow::exportResults(const QString& path, ResultFormat format, QString* problem)
{
    if (design_->isChosen())
        return design_->exportResults(path, format, problem);
    if (graded_->isChosen())
        return graded_->exportResults(path, format, problem);
    // A file says what produced it, so it is written only from entries that are all used as typed.
    QString why;
    if (!current())
        why = tr("There are no results to export: %1").arg(inputs_->message()->text());
    else if (entries_.hasProblems())
        why = tr("Mend the marked entries first: %1").arg(inputs_->message()->text());
    if (!why.isEmpty()) {
        if (problem)
            *problem = why;
        return false;
    }
    const QString failure = writeWhole(path, QByteArray::fromStdString(analysis::caseExport(*current(), format)));
    if (problem)
        *problem = failure;
    return failure.isEmpty();
}

bool WorkbenchWindow::exportPicture(PictureIndex index, const QString& path, QString* problem, const PngSize& size)
{
    Picture* view = picture(index);
    if (!view->isVisible() && view->chart()->size().width() < 400)
        view->layOut(QSize(800, 500)); // a picture never shown yet still has a size to draw at
    QByteArray bytes;
    if (pictureFormat(path) == PictureFormat::Svg) {
        bytes = pictureSvg(*view);
    } else {
        const std::unique_ptr<Picture> fresh = makePicture(index);
        fresh->setPalette(view->palette());
        fresh->showResult(current() ? &*current() : nullptr, inputs_->message()->text());
        bytes = picturePng(*view, *fresh, size);
    }
    const QString failure = bytes.isEmpty() ? tr("The picture could not be made into a PNG.") : writeWhole(path, bytes);
    if (problem)
        *problem = failure;
    return failure.isEmpty();
}

void WorkbenchWindow::copyResults()
{
    if (design_->isChosen()) {
        statusBar()->showMessage(design_->copyResults(), 5000);
        return;
    }
    if (graded_->isChosen()) {
        statusBar()->showMessage(graded_->copyResults(), 5000);
        return;
    }
    if (!current() || entries_.hasProblems()) {
        statusBar()->showMessage(tr("There are no results to copy until every entry can be used."), 5000);
        return;
    }
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(analysis::caseExport(*current(), ResultFormat::Text)));
    data->setData(
        QStringLiteral("text/csv"), QByteArray::fromStdString(analysis::caseExport(*current(), ResultFormat::Csv)));
    data->setData(QStringLiteral("application/json"),
        QByteArray::fromStdString(analysis::caseExport(*current(), ResultFormat::Json)));
    QApplication::clipboard()->setMimeData(data);
    statusBar()->showMessage(tr("The results are on the clipboard."), 5000);
}

bool WorkbenchWindow::openBatch(const QString& path, QString* problem)
{
    if (!batch_->open(path, problem))
        return false;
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
    design_->chooseYesNo(); // a batch file's rows are yes–no cases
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
    if (splitChosen_ || !isVisible())
        return;
    // Every row of the table when the pictures keep room enough below it;
    // on a short screen the two share the height and the table scrolls.
    const int height = rightSplit_->height();
    const int table = rightSplit_->widget(0)->maximumHeight();
    constexpr int pictureRoom = 250;
    const int shown = height - table >= pictureRoom ? table : std::max(height * 45 / 100, height - 300);
    rightSplit_->setSizes({shown, height - shown});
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
        resize(std::min(1100, room.width() * 19 / 20), std::min(800, room.height() * 9 / 10));
    }
    for (auto* split : findChildren<QSplitter*>())
        splitChosen_ =
            split->restoreState(
                settings.value(QStringLiteral("%1/%2").arg(splitterKey, split->objectName())).toByteArray()) ||
            splitChosen_;
    analysis::OptionTexts options;
    options.correction = settings.value(correctionKey, QStringLiteral("none")).toString().toStdString();
    options.confidence = settings.value(confidenceKey, QStringLiteral("0.95")).toString().toStdString();
    options.interval = settings.value(intervalKey, QStringLiteral("wilson")).toString().toStdString();
    inputs_->setOptionTexts(options);
    design_->restoreSettings();
    graded_->restoreSettings();
}

void WorkbenchWindow::saveSettings() const
{
    QSettings settings;
    settings.setValue(geometryKey, saveGeometry());
    for (const auto* split : findChildren<QSplitter*>())
        settings.setValue(QStringLiteral("%1/%2").arg(splitterKey, split->objectName()), split->saveState());
    const analysis::OptionTexts options = inputs_->optionTexts();
    settings.setValue(correctionKey, QString::fromStdString(options.correction));
    settings.setValue(confidenceKey, QString::fromStdString(options.confidence));
    settings.setValue(intervalKey, QString::fromStdString(options.interval));
    design_->saveSettings();
    graded_->saveSettings();
}

void WorkbenchWindow::closeEvent(QCloseEvent* event)
{
    saveSettings();
    QMainWindow::closeEvent(event);
}

} // namespace varnelle::workbench
