#pragma once

#include "analysis/numbers/number_reading.h"
#include "analysis/roc/cutoff.h"
#include "workbench/graded/score_loader.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;

namespace varnelle::workbench {

// A file of scored cases as its columns are chosen: the truth column and the
// values in it that mean the condition and its absence, one score column and
// perhaps a second to compare, and which end of each score means the
// condition. The
// file is read afresh, off the window's thread, whenever a choice changes,
// with its progress shown. Then a cut-off moves over every distinct score
// of the first column (the slider and its keys: arrows, Page Up and Page
// Down, Home and End), starting at the largest Youden's J.
class ScoresSource : public QWidget {
    Q_OBJECT

public:
    explicit ScoresSource(QWidget* parent = nullptr);

    // Reads the file's header and first rows and chooses its columns;
    // false with the reason if it cannot be read as a table of cases.
    bool open(const QString& path, QString* problem = nullptr);
    QString path() const { return path_; }
    void setConfidence(double confidence);

    // The file as last read, or nothing while none is or while it is read
    // afresh; while it is analysed again at another confidence, as it was.
    const std::shared_ptr<const LoadedScores>& scores() const { return scores_; }
    bool loading() const;
    // The threshold chosen and its 2×2 table.
    std::optional<analysis::Cutoff> cutoff() const;
    int cutoffIndex() const;
    // The threshold of largest Youden's J; −1 for a score whose area is 0.5 or below.
    int youdenIndex() const { return youden_; }
    void setCutoffIndex(int index);
    // Why there is nothing to show, or what to do; empty once a file is read.
    QString message() const;
    // Whether lower scores of the score column (0) or of the second (1) mean the condition.
    bool lowerIsPositive(int score = 0) const;
    // Who counts as positive at the cut-off: "at a score ≥ 0.6"; empty without one.
    QString cutoffRule() const;
    void setLowerIsPositive(bool lower, int score = 0);

    QComboBox* truthColumn() const { return truth_; }
    QComboBox* positiveValue() const { return positive_; }
    QComboBox* negativeValue() const { return negative_; }
    QComboBox* scoreColumn() const { return score_; }
    QComboBox* secondColumn() const { return second_; }
    QSlider* cutoffSlider() const { return slider_; }
    QPushButton* openButton() const { return open_; }

signals:
    // A file was read, or could not be, or a new read began.
    void scoresChanged();
    void cutoffChanged();
    void openRequested();

private:
    void reload();
    void fillTruthValues();
    void showLoaded(std::shared_ptr<const LoadedScores> scores);
    void showCutoff();

    QString path_;
    double confidence_ = 0.95;
    std::vector<std::vector<std::string>> sample_; // the first rows, by column
    ScoreLoader* loader_ = nullptr;
    std::shared_ptr<const LoadedScores> scores_;
    QString problem_;
    int youden_ = 0;
    std::optional<double> keptThreshold_; // of the score read again

    QPushButton* open_ = nullptr;
    QLabel* file_ = nullptr;
    QComboBox* truth_ = nullptr;
    QComboBox* positive_ = nullptr;
    QComboBox* negative_ = nullptr;
    QComboBox* score_ = nullptr;
    QComboBox* second_ = nullptr;
    QCheckBox* lower_ = nullptr;
    QCheckBox* secondLower_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    QLabel* status_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* threshold_ = nullptr;
    QPushButton* best_ = nullptr;
};

} // namespace varnelle::workbench
