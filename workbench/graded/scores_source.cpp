#include "workbench/graded/scores_source.h"

#include "analysis/files/header_binding.h"
#include "analysis/numbers/number_format.h"
#include "analysis/roc/score_file_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <fstream>
#include <optional>

namespace varnelle::workbench {

namespace {

QString grouped(std::uint64_t value)
{
    return QString::fromStdString(analysis::groupedNumber(value));
}

} // namespace

ScoresSource::ScoresSource(QWidget* parent)
    : QWidget(parent)
{
    loader_ = new ScoreLoader(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    open_ = new QPushButton(tr("Open &a scores file…"), this);
    open_->setObjectName(QStringLiteral("openScores"));
    open_->setToolTip(tr("A CSV file of one case a row: a truth column (1 or 0) and columns of scores."));
    file_ = new QLabel(this);
    file_->setObjectName(QStringLiteral("scoresFile"));
    file_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    file_->setWordWrap(true);
    auto* opening = new QHBoxLayout;
    opening->addWidget(open_);
    opening->addStretch(1);
    layout->addLayout(opening);
    layout->addWidget(file_);

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows); // a list too narrow for its items goes under its label
    const auto list = [this](const QString& name) {
        auto* box = new QComboBox(this);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(4);
        box->setAccessibleName(name);
        box->setObjectName(QString(name).replace(QLatin1Char(' '), QLatin1Char('_')));
        box->setEnabled(false);
        return box;
    };
    const auto labelled = [this](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        return label;
    };
    truth_ = list(tr("truth column"));
    truth_->setToolTip(tr("The column that says which cases have the condition."));
    form->addRow(labelled(tr("Truth colu&mn"), truth_), truth_);
    positive_ = list(tr("positive value"));
    positive_->setMinimumContentsLength(12);
    positive_->setToolTip(
        tr("The truth value that means the condition. By default 1, true or yes mean the condition and 0, false "
           "or no its absence; a column of other values needs its value chosen."));
    form->addRow(labelled(tr("Condition when truth &is"), positive_), positive_);
    negative_ = list(tr("negative value"));
    negative_->setMinimumContentsLength(12);
    negative_->setToolTip(tr("The truth value that means the absence of the condition. With two values in the "
                             "column, the other one; with more, choose it, and cases of any other value are "
                             "left out."));
    form->addRow(labelled(tr("&No condition when truth is"), negative_), negative_);
    // Each score with its own direction: lower weights, but more premature labours, may both mean the condition.
    const auto scoreRow = [](QComboBox* box, QCheckBox* lower) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(box, 1);
        row->addWidget(lower);
        return row;
    };
    score_ = list(tr("score column"));
    score_->setToolTip(tr("The score whose cut-off is moved; its area and best cut-off are in the ROC table."));
    // Every letter of "Lower is positive" has a key on this page already:
    // each box is the Tab after its column's list, whose key it shares.
    lower_ = new QCheckBox(tr("Lower is positive"), this);
    lower_->setAccessibleName(tr("lower scores mean the condition"));
    lower_->setToolTip(tr("Lower scores of this column mean the condition (higher, when clear)."));
    form->addRow(labelled(tr("&Score column"), score_), scoreRow(score_, lower_));
    second_ = list(tr("second score column"));
    second_->setToolTip(tr("A second score of the same cases: its area, and the two areas compared by DeLong's "
                           "paired test."));
    secondLower_ = new QCheckBox(tr("Lower is positive"), this);
    secondLower_->setAccessibleName(tr("lower second scores mean the condition"));
    secondLower_->setToolTip(tr("Lower scores of the second column mean the condition (higher, when clear)."));
    secondLower_->setEnabled(false);
    form->addRow(labelled(tr("Compare &with"), second_), scoreRow(second_, secondLower_));
    layout->addLayout(form);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("scoresProgress"));
    progress_->setAccessibleName(tr("reading the scores file"));
    progress_->setRange(0, 1000);
    progress_->setVisible(false);
    layout->addWidget(progress_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("scoresStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(status_);
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this,
        [this] { progress_->setValue(static_cast<int>(loader_->progress() * 1000)); });

    auto* cut = new QHBoxLayout;
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("cutoff"));
    slider_->setAccessibleName(tr("cut-off"));
    slider_->setToolTip(tr("The threshold: cases at or beyond it are called positive. Arrows move it one score, "
                           "Page Up and Page Down a twentieth of the way, Home and End to either end."));
    slider_->setEnabled(false);
    slider_->setFocusPolicy(Qt::StrongFocus);
    best_ = new QPushButton(tr("Go to the largest Youden's &J"), this);
    best_->setObjectName(QStringLiteral("youden"));
    best_->setEnabled(false);
    auto* cutLabel = labelled(tr("&Cut-off"), slider_);
    cut->addWidget(cutLabel);
    cut->addWidget(slider_, 1);
    layout->addLayout(cut);
    threshold_ = new QLabel(this);
    threshold_->setObjectName(QStringLiteral("threshold"));
    threshold_->setWordWrap(true);
    threshold_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(threshold_);
    auto* bestRow = new QHBoxLayout;
    bestRow->addWidget(best_);
    bestRow->addStretch(1);
    layout->addLayout(bestRow);

    connect(open_, &QPushButton::clicked, this, &ScoresSource::openRequested);
    connect(truth_, &QComboBox::currentIndexChanged, this, [this] {
        fillTruthValues();
        reload();
    });
    connect(positive_, &QComboBox::currentIndexChanged, this, [this] {
        negative_->setEnabled(positive_->currentIndex() > 0); // the default coding names both classes
        reload();
    });
    connect(second_, &QComboBox::currentIndexChanged, this, [this] {
        secondLower_->setEnabled(second_->currentIndex() > 0);
        reload();
    });
    for (QComboBox* box : {negative_, score_})
        connect(box, &QComboBox::currentIndexChanged, this, &ScoresSource::reload);
    for (QCheckBox* box : {lower_, secondLower_})
        connect(box, &QCheckBox::toggled, this, &ScoresSource::reload);
    connect(slider_, &QSlider::valueChanged, this, [this] {
        showCutoff();
        emit cutoffChanged();
    });
    connect(best_, &QPushButton::clicked, this, [this] { slider_->setValue(youden_); });
    connect(loader_, &ScoreLoader::loaded, this, &ScoresSource::showLoaded);
    connect(loader_, &ScoreLoader::failed, this, [this](const QString& message) {
        progressTimer_->stop();
        progress_->setVisible(false);
        problem_ = message;
        status_->clear();
        emit scoresChanged();
    });
    showCutoff();
}

bool ScoresSource::open(const QString& path, QString* problem)
{
    const QString name = QFileInfo(path).fileName();
    const auto fail = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return false;
    };
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    if (!in)
        return fail(tr("%1 cannot be opened.").arg(name));
    const auto previewed = analysis::previewScoreFile(in, name.toStdString());
    if (const auto* why = std::get_if<std::string>(&previewed))
        return fail(QString::fromStdString(*why));
    analysis::ScoreFilePreview preview = std::get<analysis::ScoreFilePreview>(previewed);
    QStringList names;
    for (const std::string& column : preview.columns)
        names << QString::fromStdString(column);

    path_ = path;
    sample_ = std::move(preview.sample);
    file_->setText(name);
    file_->setToolTip(QFileInfo(path).absoluteFilePath());
    const int truth = static_cast<int>(preview.truth);
    const int score = static_cast<int>(preview.score);
    {
        const QSignalBlocker quietTruth(truth_);
        const QSignalBlocker quietScore(score_);
        const QSignalBlocker quietSecond(second_);
        truth_->clear();
        score_->clear();
        second_->clear();
        second_->addItem(tr("nothing"));
        for (const QString& column : names) {
            truth_->addItem(column);
            score_->addItem(column);
            second_->addItem(column);
        }
        truth_->setCurrentIndex(truth);
        score_->setCurrentIndex(score);
        second_->setCurrentIndex(0);
        secondLower_->setEnabled(false);
        for (QComboBox* box : {truth_, positive_, score_, second_})
            box->setEnabled(true);
    }
    scores_.reset();
    keptThreshold_.reset();
    fillTruthValues();
    reload();
    return true;
}

void ScoresSource::fillTruthValues()
{
    const QSignalBlocker quietPositive(positive_);
    const QSignalBlocker quietNegative(negative_);
    positive_->clear();
    negative_->clear();
    positive_->addItem(tr("1, true or yes"));
    negative_->addItem(tr("any other value"));
    negative_->setEnabled(false);
    const int column = truth_->currentIndex();
    if (column < 0 || column >= static_cast<int>(sample_.size()))
        return;
    const analysis::TruthChoices choices = analysis::truthChoices(sample_[static_cast<std::size_t>(column)]);
    for (const std::string& value : choices.values) {
        const QString text = QString::fromStdString(value);
        positive_->addItem(text, text);
        negative_->addItem(text, text);
    }
    if (choices.conditionValue) {
        positive_->setCurrentIndex(positive_->findData(QString::fromStdString(*choices.conditionValue)));
        negative_->setEnabled(true);
    }
}

bool ScoresSource::lowerIsPositive(int score) const
{
    return (score == 0 ? lower_ : secondLower_)->isChecked();
}

void ScoresSource::setLowerIsPositive(bool lower, int score)
{
    (score == 0 ? lower_ : secondLower_)->setChecked(lower);
}

void ScoresSource::setConfidence(double confidence)
{
    if (confidence == confidence_)
        return;
    confidence_ = confidence;
    if (!scores_) {
        reload();
        return;
    }
    // The same cases, their areas found again: the file is not read afresh.
    status_->setText(tr("Finding the intervals again…"));
    loader_->reanalyse(scores_, confidence);
    emit scoresChanged();
}

bool ScoresSource::loading() const
{
    return loader_->busy();
}

void ScoresSource::reload()
{
    if (path_.isEmpty())
        return;
    ScoreChoice choice;
    choice.path = path_;
    choice.confidence = confidence_;
    choice.settings.truth = truth_->currentText().toStdString();
    choice.settings.scores = {score_->currentText().toStdString()};
    if (second_->currentIndex() > 0) {
        if (second_->currentText() == score_->currentText() || second_->currentText() == truth_->currentText()) {
            problem_ = tr("Compare with: choose a column other than the score and the truth columns.");
            scores_.reset();
            loader_->cancel();
            emit scoresChanged();
            return;
        }
        choice.settings.scores.push_back(second_->currentText().toStdString());
    }
    if (score_->currentText() == truth_->currentText()) {
        problem_ = tr("Score column: choose a column other than the truth column.");
        scores_.reset();
        loader_->cancel();
        emit scoresChanged();
        return;
    }
    if (positive_->currentIndex() > 0) {
        choice.settings.positive = positive_->currentData().toString().toStdString();
        if (negative_->currentIndex() > 0) {
            if (negative_->currentData() == positive_->currentData()) {
                problem_ = tr("No condition when truth is: choose a value other than the one that means the "
                              "condition.");
                scores_.reset();
                loader_->cancel();
                emit scoresChanged();
                return;
            }
            choice.settings.negatives = {negative_->currentData().toString().toStdString()};
        }
    }
    const auto direction = [](const QCheckBox* lower) {
        return lower->isChecked() ? analysis::ScoreDirection::LowerIsPositive
                                  : analysis::ScoreDirection::HigherIsPositive;
    };
    choice.settings.directions = {direction(lower_), direction(secondLower_)};
    choice.settings.directions.resize(choice.settings.scores.size());
    problem_.clear();
    // The cut-off stays where it was when the same score is read again.
    if (scores_ && scores_->choice.settings.scores.front() == score_->currentText().toStdString() &&
        scores_->choice.settings.directions.front() == choice.settings.directions.front() && cutoff())
        keptThreshold_ = cutoff()->threshold;
    scores_.reset(); // nothing of the columns chosen before is shown meanwhile
    progress_->setValue(0);
    progress_->setVisible(true);
    status_->setText(tr("Reading %1…").arg(QFileInfo(path_).fileName()));
    progressTimer_->start();
    loader_->load(choice);
    emit scoresChanged();
}

void ScoresSource::showLoaded(std::shared_ptr<const LoadedScores> scores)
{
    progressTimer_->stop();
    progress_->setVisible(false);
    // The cut-off stays at its threshold when the same score is read again.
    std::optional<double> kept;
    if (scores_ && scores_->choice.settings.scores.front() == scores->choice.settings.scores.front() &&
        scores_->choice.settings.directions.front() == scores->choice.settings.directions.front())
        kept = cutoff() ? std::optional(cutoff()->threshold) : std::nullopt;
    else if (keptThreshold_)
        kept = keptThreshold_;
    keptThreshold_.reset();
    scores_ = std::move(scores);
    const analysis::ScoreAnalysis& analysed = scores_->analysis;
    status_->setText(tr("%1 cases: %2 with the condition and %3 without, read in %4 s.")
                         .arg(grouped(analysed.positives + analysed.negatives), grouped(analysed.positives),
                             grouped(analysed.negatives))
                         .arg(scores_->seconds, 0, 'f', 2));
    const std::vector<ThresholdCounts>& thresholds = scores_->thresholds.front();
    const auto& best = analysed.columns.front().youden; // none for an area of 0.5 or below
    youden_ = -1;
    int keptIndex = -1;
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        if (best && thresholds[i].threshold == best->cutoff.threshold)
            youden_ = static_cast<int>(i);
        if (kept && thresholds[i].threshold == *kept)
            keptIndex = static_cast<int>(i);
    }
    {
        const QSignalBlocker quiet(slider_);
        slider_->setRange(0, static_cast<int>(thresholds.size()) - 1);
        slider_->setPageStep(std::max(1, static_cast<int>(thresholds.size()) / 20));
        slider_->setValue(keptIndex >= 0 ? keptIndex : std::max(0, youden_));
        slider_->setEnabled(true);
        best_->setEnabled(youden_ >= 0);
    }
    showCutoff();
    emit scoresChanged();
}

QString ScoresSource::cutoffRule() const
{
    const auto at = cutoff();
    if (!at)
        return {};
    return tr("at a score %1 %2")
        .arg(lowerIsPositive() ? QStringLiteral("≤") : QStringLiteral("≥"),
            QString::fromStdString(analysis::shortestText(at->threshold)));
}

std::optional<analysis::Cutoff> ScoresSource::cutoff() const
{
    if (!scores_ || scores_->thresholds.empty())
        return std::nullopt;
    const std::vector<ThresholdCounts>& thresholds = scores_->thresholds.front();
    const auto index =
        static_cast<std::size_t>(std::clamp(slider_->value(), 0, static_cast<int>(thresholds.size()) - 1));
    const ThresholdCounts& at = thresholds[index];
    const analysis::RankedScores& ranked = scores_->file.scores.front();
    analysis::Cutoff cutoff;
    cutoff.threshold = at.threshold;
    cutoff.truePositives = at.truePositives;
    cutoff.falseNegatives = ranked.positives() - at.truePositives;
    cutoff.falsePositives = at.falsePositives;
    cutoff.trueNegatives = ranked.negatives() - at.falsePositives;
    return cutoff;
}

int ScoresSource::cutoffIndex() const
{
    return slider_->value();
}

void ScoresSource::setCutoffIndex(int index)
{
    slider_->setValue(index);
}

QString ScoresSource::message() const
{
    if (path_.isEmpty())
        return tr("Open a CSV file of one case a row, with a truth column (1 or 0, true or false, yes or no) and "
                  "one or two columns of scores (Ctrl+Shift+O).");
    return problem_;
}

void ScoresSource::showCutoff()
{
    const auto at = cutoff();
    if (!at) {
        threshold_->setText(tr("No cut-off until a file is read."));
        slider_->setAccessibleDescription(QString());
        return;
    }
    const QString text =
        tr("Positive %1: %2 of %3 cases with the condition and %4 of %5 without "
           "(threshold %6 of %7, strictest first).")
            .arg(cutoffRule(), grouped(at->truePositives), grouped(at->truePositives + at->falseNegatives),
                grouped(at->falsePositives), grouped(at->falsePositives + at->trueNegatives))
            .arg(slider_->value() + 1)
            .arg(slider_->maximum() + 1);
    threshold_->setText(text);
    slider_->setAccessibleDescription(text);
}

} // namespace varnelle::workbench
