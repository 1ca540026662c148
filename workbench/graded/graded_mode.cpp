#include "workbench/graded/graded_mode.h"

#include "analysis/files/batch.h"
#include "analysis/files/worker_threads.h"
#include "analysis/numbers/number_format.h"
#include "analysis/roc/cutoff_csv.h"
#include "analysis/roc/rating_exports.h"
#include "analysis/roc/score_exports.h"
#include "analysis/two_by_two/entry_analysis.h"
#include "workbench/common/data_kinds.h"
#include "workbench/common/export_files.h"
#include "workbench/graded/graded_results.h"
#include "workbench/graded/graded_roc_picture.h"
#include "workbench/graded/rating_table_editor.h"
#include "workbench/graded/scores_source.h"
#include "workbench/graded/zroc_picture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <sstream>

namespace varnelle::workbench {

namespace {

const char* const categoriesKey = "graded/categories";
const char* const lowerKey = "graded/lowerIsPositive";
const char* const secondLowerKey = "graded/secondLowerIsPositive";
const char* const scoresFolderKey = "graded/folder";

QLabel* messageLine(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A page of inputs with its own line of what is wrong or what to type.
QWidget* withMessage(QWidget* inputs, QLabel* message)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inputs);
    layout->addWidget(message);
    return page;
}

void showMessage(QLabel* label, const QStringList& problems, const QString& hint)
{
    label->setText(problems.isEmpty() ? hint : problems.join(QLatin1Char('\n')));
    label->setVisible(!label->text().isEmpty());
    // The colour of a link stands out in light and dark themes alike.
    label->setForegroundRole(problems.isEmpty() ? QPalette::WindowText : QPalette::Link);
}

QString countsText(const std::vector<double>& counts)
{
    QStringList texts;
    for (const double count : counts)
        texts << QString::fromStdString(analysis::shortestText(count));
    return texts.join(QLatin1Char('-'));
}

} // namespace

GradedMode::GradedMode(DataKinds* kinds, QWidget* yesNoRates, QTableWidget* yesNoMeasures, QWidget* window)
    : Mode(window)
    , inputs_(kinds)
    , yesNoRates_(yesNoRates)
    , yesNoMeasures_(yesNoMeasures)
    , window_(window)
{
    ratings_ = new RatingTableEditor;
    ratingsMessage_ = messageLine(ratings_);
    ratingsMessage_->setObjectName(QStringLiteral("ratingsMessage"));
    scores_ = new ScoresSource;
    scoresMessage_ = messageLine(scores_);
    scoresMessage_->setObjectName(QStringLiteral("scoresMessage"));
    ratingsKind_ = inputs_->addKind(tr("rating table"), withMessage(ratings_, ratingsMessage_),
        tr("Rating table: how often each rating was given on signal and noise trials."));
    scoresKind_ = inputs_->addKind(tr("scores file"), withMessage(scores_, scoresMessage_),
        tr("Scores file: a CSV file of cases, each with its truth and scores, and a cut-off."));
    results_ = new GradedResults(window);
    results_->labelledTables()->setVisible(false);
    results_->labelledNotes()->setVisible(false);

    connect(ratings_, &RatingTableEditor::changed, this, &GradedMode::changed);
    connect(scores_, &ScoresSource::scoresChanged, this, &GradedMode::changed);
    connect(scores_, &ScoresSource::cutoffChanged, this, &GradedMode::changed);
    connect(scores_, &ScoresSource::openRequested, this, &GradedMode::openScoresFile);
}

GradedMode::Kind GradedMode::kind() const
{
    const int chosen = inputs_->kind();
    return chosen == ratingsKind_ ? Kind::Ratings : chosen == scoresKind_ ? Kind::Scores : Kind::YesNo;
}

void GradedMode::choose(Kind kind)
{
    if (kind == Kind::Ratings)
        inputs_->setKind(ratingsKind_);
    else if (kind == Kind::Scores)
        inputs_->setKind(scoresKind_);
    else if (isChosen())
        inputs_->setKind(0);
}

QLabel* GradedMode::message() const
{
    return kind() == Kind::Scores ? scoresMessage_ : ratingsMessage_;
}

QWidget* GradedMode::withTables(QWidget* yesNoTable)
{
    yesNoTable_ = yesNoTable;
    tables_ = new QWidget;
    tables_->setObjectName(QStringLiteral("tables"));
    auto* layout = new QVBoxLayout(tables_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(results_->labelledTables());
    layout->addWidget(yesNoTable);
    tables_->setMaximumHeight(yesNoTable->maximumHeight());
    return tables_;
}

int GradedMode::tablesHeight() const
{
    return tables_ ? tables_->maximumHeight() : 0;
}

void GradedMode::addPictureTabs(QTabWidget* tabs)
{
    tabs_ = tabs;
    firstTab_ = tabs->addTab(new QWidget, tr("ROC curve"));
    tabs->addTab(new QWidget, tr("zROC"));
    for (int tab = firstTab_; tab < tabs->count(); ++tab)
        tabs->setTabVisible(tab, false);
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && index < firstTab_)
            lastYesNoTab_ = index;
        if (!picture(index)) // made when first shown, and drawn then
            return;
        drawPictures();
    });
}

int GradedMode::tabIndex(Tab tab) const
{
    return firstTab_ + (tab == Tab::RocCurve ? 0 : 1);
}

QList<ModeAction> GradedMode::menuEntries()
{
    auto* open = new QAction(tr("Open &scores file…"), this);
    open->setShortcut(QKeySequence(tr("Ctrl+Shift+O")));
    connect(open, &QAction::triggered, this, [this] {
        emit wanted(this); // a design gives way
        openScoresFile();
    });
    cutoffsAction_ = new QAction(tr("Export the c&ut-off table…"), this);
    cutoffsAction_->setObjectName(QStringLiteral("exportCutoffs"));
    connect(cutoffsAction_, &QAction::triggered, this, [this] {
        bringOnShow();
        emit exportAsked(ResultFormat::Csv);
    });
    const auto show = [this](Tab tab) {
        return [this, tab] {
            bringOnShow();
            if (tabs_->isTabVisible(tabIndex(tab)))
                tabs_->setCurrentIndex(tabIndex(tab));
        };
    };
    rocAction_ = new QAction(tr("ROC &curve"), this);
    rocAction_->setShortcut(QKeySequence(QStringLiteral("Ctrl+5")));
    connect(rocAction_, &QAction::triggered, this, show(Tab::RocCurve));
    zrocAction_ = new QAction(tr("&zROC"), this);
    zrocAction_->setShortcut(QKeySequence(QStringLiteral("Ctrl+6")));
    connect(zrocAction_, &QAction::triggered, this, show(Tab::ZRoc));
    updateMenuEntries();
    return {{MenuPlace::Open, open}, {MenuPlace::Export, cutoffsAction_}, {MenuPlace::Pictures, rocAction_},
        {MenuPlace::Pictures, zrocAction_}};
}

void GradedMode::updateMenuEntries()
{
    if (!rocAction_)
        return;
    const Kind now = kind();
    rocAction_->setEnabled(now != Kind::YesNo);
    zrocAction_->setEnabled(now == Kind::Ratings);
    cutoffsAction_->setEnabled(now == Kind::Scores);
}

bool GradedMode::isOnShow() const
{
    return results_->labelledTables()->isVisibleTo(window_);
}

QList<QTableWidget*> GradedMode::tablesOnShow() const
{
    if (!isOnShow())
        return {};
    return {results_->measures(), results_->second()};
}

Picture* GradedMode::shownPicture()
{
    return isOnShow() && tabs_ ? picture(tabs_->currentIndex()) : nullptr;
}

QString GradedMode::shownPictureName() const
{
    return tabs_ ? tabs_->tabText(tabs_->currentIndex()) : QString();
}

bool GradedMode::exportShownPicture(const QString& path, QString* problem, const PngSize& size)
{
    if (!shownPicture()) {
        if (problem)
            *problem = tr("There is no picture of graded data on show.");
        return false;
    }
    return exportPicture(tabs_->currentIndex(), path, problem, size);
}

QString GradedMode::exportTitle(ResultFormat format) const
{
    return kind() == Kind::Scores && format == ResultFormat::Csv ? tr("Export the cut-off table")
                                                                 : Mode::exportTitle(format);
}

QString GradedMode::exportStem(ResultFormat format) const
{
    return kind() == Kind::Scores && format == ResultFormat::Csv ? QStringLiteral("cutoffs") : Mode::exportStem(format);
}

QString GradedMode::suggestedName(const QString& what) const
{
    const QString data = nameData();
    return fileNamePart(data.isEmpty() ? what : what + QLatin1Char('-') + data);
}

std::unique_ptr<Picture> GradedMode::makePicture(Tab tab) const
{
    if (tab == Tab::ZRoc)
        return std::make_unique<ZRocPicture>();
    return std::make_unique<GradedRocPicture>();
}

Picture* GradedMode::picture(int tab)
{
    if (!tabs_ || tab < firstTab_ || tab > firstTab_ + 1)
        return nullptr;
    const bool roc = tab == firstTab_;
    Picture* made = roc ? static_cast<Picture*>(roc_) : static_cast<Picture*>(zroc_);
    if (!made) {
        if (roc)
            made = roc_ = new GradedRocPicture;
        else
            made = zroc_ = new ZRocPicture;
        auto* layout = new QVBoxLayout(tabs_->widget(tab));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(made);
        drawPictures();
    }
    return made;
}

std::optional<analysis::CaseTexts> GradedMode::caseTexts(const analysis::CaseTexts& typed) const
{
    switch (kind()) {
    case Kind::YesNo:
        return typed;
    case Kind::Ratings:
        return std::nullopt;
    case Kind::Scores:
        break;
    }
    const auto cutoff = scores_->cutoff();
    if (!cutoff)
        return std::nullopt;
    // As if the cut-off's counts were typed.
    analysis::CaseTexts texts;
    texts.kind = analysis::CaseTexts::Kind::Counts;
    texts.hits = std::to_string(cutoff->truePositives);
    texts.misses = std::to_string(cutoff->falseNegatives);
    texts.falseAlarms = std::to_string(cutoff->falsePositives);
    texts.correctRejections = std::to_string(cutoff->trueNegatives);
    texts.baseRate = typed.baseRate;
    return texts;
}

QString GradedMode::caseSubject() const
{
    const QString rule = kind() == Kind::Scores ? scores_->cutoffRule() : QString();
    return rule.isEmpty() ? QString() : tr("at the cut-off, positive %1").arg(rule);
}

void GradedMode::follow(const analysis::EntryAnalysis& entries, const analysis::OptionTexts& options)
{
    const analysis::Entry confidence = analysis::readProportionEntry(options.confidence, analysis::confidenceEntry);
    intervals_ = !confidence.problem;
    if (confidence.value)
        confidence_ = *confidence.value;
    optionProblems_ = entries.hasProblems();
    options_.confidence = confidence_;
    options_.interval = analysis::intervalMethodFromName(options.interval).value_or(analysis::IntervalMethod::Wilson);
    baseRate_ = entries.result ? entries.result->input.baseRate : std::nullopt;

    rating_.reset();
    table_.reset();
    ratingProblem_.clear();
    if (kind() == Kind::Ratings) {
        const analysis::RatingCells cells = ratings_->read();
        QStringList problems = ratings_->showProblems(cells);
        if (cells.table) {
            auto analysed = analysis::analyseRatings(*cells.table, confidence_);
            if (auto* problem = std::get_if<analysis::RocProblem>(&analysed))
                ratingProblem_ = QString::fromStdString(problem->message);
            else
                rating_ = std::move(std::get<analysis::RatingAnalysis>(analysed));
            table_ = cells.table;
        }
        if (!ratingProblem_.isEmpty())
            problems << ratingProblem_;
        showMessage(ratingsMessage_, problems,
            rating_ ? QString()
                    : tr("Type how often each rating was given on signal and on noise trials; every measure "
                         "follows as you type."));
        if (rating_)
            results_->showRatings(*rating_, confidence_);
        else
            results_->showNothing();
    } else if (kind() == Kind::Scores) {
        if (intervals_)
            scores_->setConfidence(confidence_);
        const QString problem = scores_->message();
        showMessage(scoresMessage_,
            scores_->path().isEmpty() || problem.isEmpty() ? QStringList() : QStringList{problem},
            scores_->path().isEmpty() ? problem : QString());
        if (scores_->scores())
            results_->showScores(scores_->scores()->analysis);
        else
            results_->showNothing();
    }
    if (!intervals_)
        results_->dropIntervals();
    showParts();
    drawPictures();
}

void GradedMode::showParts()
{
    const Kind now = kind();
    const bool ratings = now == Kind::Ratings;
    results_->labelledTables()->setVisible(now != Kind::YesNo);
    if (now == Kind::YesNo)
        results_->labelledNotes()->setVisible(false);
    yesNoRates_->setVisible(!ratings);
    // Beside the ROC tables the cut-off's table may scroll, down to a few rows.
    if (yesNoMinimum_ < 0)
        yesNoMinimum_ = yesNoMeasures_->minimumHeight();
    yesNoMeasures_->setMinimumHeight(now == Kind::Scores ? yesNoMeasures_->horizontalHeader()->sizeHint().height() +
                2 * yesNoMeasures_->verticalHeader()->defaultSectionSize()
                                                         : yesNoMinimum_);
    if (yesNoTable_)
        yesNoTable_->setVisible(!ratings);
    // A rating table has no base rate, correction or interval method of a 2×2 table.
    inputs_->setTwoByTwoChoicesEnabled(!ratings);
    if (tables_) {
        int height = 0;
        if (now != Kind::YesNo)
            height += results_->tablesHeight();
        if (!ratings)
            height += yesNoTable_->maximumHeight();
        if (tables_->maximumHeight() != height) {
            tables_->setMaximumHeight(height);
            emit tablesResized();
        }
    }
    updateMenuEntries();
    if (!tabs_ || now == shown_)
        return;
    shown_ = now;
    const int current = tabs_->currentIndex();
    for (int tab = 0; tab < firstTab_; ++tab)
        tabs_->setTabVisible(tab, !ratings);
    tabs_->setTabVisible(tabIndex(Tab::RocCurve), now != Kind::YesNo);
    tabs_->setTabVisible(tabIndex(Tab::ZRoc), ratings);
    if (now == Kind::YesNo)
        tabs_->setCurrentIndex(current >= firstTab_ ? lastYesNoTab_ : current);
    else if (ratings ? current < firstTab_ : current == tabIndex(Tab::ZRoc) || current < firstTab_)
        tabs_->setCurrentIndex(tabIndex(Tab::RocCurve));
    emit shownChanged();
}

void GradedMode::drawPictures()
{
    if (!tabs_)
        return;
    const int current = tabs_->currentIndex();
    const Kind now = kind();
    if (roc_ && current == tabIndex(Tab::RocCurve)) {
        if (now == Kind::Ratings)
            roc_->showRatings(
                rating_ ? &*rating_ : nullptr, ratingProblem_.isEmpty() ? ratingsMessage_->text() : ratingProblem_);
        else if (now == Kind::Scores)
            roc_->showScores(scores_->scores().get(), scores_->cutoff(),
                scores_->loading() ? tr("Reading the file…") : scores_->message());
    }
    if (zroc_ && current == tabIndex(Tab::ZRoc) && now == Kind::Ratings)
        zroc_->showRatings(
            rating_ ? &*rating_ : nullptr, ratingProblem_.isEmpty() ? ratingsMessage_->text() : ratingProblem_);
}

std::optional<QString> GradedMode::mendFirst() const
{
    if (optionProblems_ || !intervals_)
        return tr("Mend the marked entries first.");
    if (kind() == Kind::Ratings && !rating_)
        return tr("There are no results to export: %1").arg(ratingsMessage_->text());
    if (kind() == Kind::Scores && (!scores_->scores() || scores_->loading()))
        return tr("There are no results to export: %1")
            .arg(scores_->loading() ? tr("the file is still being read.") : scores_->message());
    return std::nullopt;
}

std::optional<std::string> GradedMode::resultText(ResultFormat format, QString* whyNot) const
{
    if (const auto problem = mendFirst()) {
        if (whyNot)
            *whyNot = *problem;
        return std::nullopt;
    }
    if (kind() == Kind::Ratings)
        return analysis::ratingExport(*table_, *rating_, confidence_, format);
    const LoadedScores& loaded = *scores_->scores();
    switch (format) {
    case ResultFormat::Text:
        return analysis::scoreReport(loaded.analysis);
    case ResultFormat::Json:
        return analysis::scoreJson(loaded.analysis);
    case ResultFormat::Csv:
        break;
    }
    std::vector<analysis::LabelledScores> tables;
    for (std::size_t i = 0; i < loaded.file.scores.size(); ++i)
        tables.push_back({loaded.file.scoreColumns[i], &loaded.file.scores[i]});
    analysis::CutoffSettings settings;
    settings.options = options_;
    settings.baseRate = baseRate_;
    std::ostringstream out;
    const unsigned threads = analysis::workerThreads();
    const auto written = analysis::writeCutoffCsv(tables, settings, threads, out);
    if (const auto* problem = std::get_if<analysis::RocProblem>(&written)) {
        if (whyNot)
            *whyNot = QString::fromStdString(problem->message);
        return std::nullopt;
    }
    return out.str();
}

bool GradedMode::exportResults(const QString& path, ResultFormat format, QString* problem) const
{
    QString why;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto text = resultText(format, &why);
    QApplication::restoreOverrideCursor();
    if (text)
        why = writeWhole(path, QByteArray::fromStdString(*text));
    if (problem)
        *problem = why;
    return why.isEmpty();
}

bool GradedMode::exportPicture(int tab, const QString& path, QString* problem, const PngSize& size)
{
    const Picture* view = picture(tab);
    const std::unique_ptr<Picture> fresh = makePicture(tab == firstTab_ ? Tab::RocCurve : Tab::ZRoc);
    if (auto* roc = qobject_cast<GradedRocPicture*>(fresh.get())) {
        if (kind() == Kind::Ratings)
            roc->showRatings(rating_ ? &*rating_ : nullptr, ratingsMessage_->text());
        else
            roc->showScores(scores_->scores().get(), scores_->cutoff(), scores_->message());
    } else if (auto* zroc = qobject_cast<ZRocPicture*>(fresh.get())) {
        zroc->showRatings(rating_ ? &*rating_ : nullptr, ratingsMessage_->text());
    }
    return writePicture(path, pictureFile(path, *view, *fresh, size), problem);
}

QString GradedMode::nameData() const
{
    if (kind() == Kind::Ratings && table_)
        return QStringLiteral("ratings-%1-%2").arg(countsText(table_->signal), countsText(table_->noise));
    if (kind() == Kind::Scores && scores_->scores()) {
        QString name = QFileInfo(scores_->path()).completeBaseName();
        for (const std::string& column : scores_->scores()->file.scoreColumns)
            name += QLatin1Char('-') + QString::fromStdString(column);
        if (const auto cutoff = scores_->cutoff(); cutoff && tabs_ && tabs_->currentIndex() < firstTab_)
            name += QStringLiteral("-cut%1").arg(QString::fromStdString(analysis::shortestText(cutoff->threshold)));
        return name;
    }
    return {};
}

void GradedMode::openScoresFile()
{
    QSettings settings;
    const QString folder = settings.value(scoresFolderKey, QDir::homePath()).toString();
    const QString path = QFileDialog::getOpenFileName(
        window_, tr("Open a scores file"), folder, tr("CSV files (*.csv *.tsv *.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    settings.setValue(scoresFolderKey, QFileInfo(path).absolutePath());
    choose(Kind::Scores);
    QString problem;
    if (!scores_->open(path, &problem))
        QMessageBox::warning(window_, tr("Open a scores file"), problem);
}

void GradedMode::restoreSettings()
{
    const QSettings settings;
    ratings_->setCategories(settings.value(categoriesKey, 5).toInt());
    scores_->setLowerIsPositive(settings.value(lowerKey, false).toBool());
    scores_->setLowerIsPositive(settings.value(secondLowerKey, false).toBool(), 1);
}

void GradedMode::saveSettings() const
{
    QSettings settings;
    settings.setValue(categoriesKey, ratings_->categories());
    settings.setValue(lowerKey, scores_->lowerIsPositive());
    settings.setValue(secondLowerKey, scores_->lowerIsPositive(1));
}

} // namespace varnelle::workbench
