#pragma once

#include "analysis/roc/score_analysis.h"
#include "analysis/roc/score_file.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace varnelle::workbench {

// What to read from a file of scored cases.
struct ScoreChoice {
    QString path;
    analysis::ScoreFileSettings settings;
    double confidence = 0.95;
};

// One threshold of a score: cases at or beyond it are called positive. The
// other two counts follow from the totals.
struct ThresholdCounts {
    double threshold = 0;
    std::uint64_t truePositives = 0;
    std::uint64_t falsePositives = 0;
};

// A file of scored cases, read and analysed: the ranked columns, their
// areas and comparison, every threshold of each column, strictest first,
// and each column's curve as drawn (at most a few thousand points).
struct LoadedScores {
    ScoreChoice choice;
    analysis::ScoreFile file;
    analysis::ScoreAnalysis analysis;
    std::vector<std::vector<ThresholdCounts>> thresholds;
    std::vector<QList<QPointF>> curves; // (false positive rate, sensitivity) from (0, 0) to (1, 1)
    double seconds = 0; // reading and analysing
};

// Reads and analyses a file of scores on a thread of its own, so that the
// window answers while a file of millions of cases is read. A new load
// cancels the one under way, whose result is never reported.
class ScoreLoader : public QObject {
    Q_OBJECT

public:
    explicit ScoreLoader(QObject* parent = nullptr);
    ~ScoreLoader() override;

    void load(const ScoreChoice& choice);
    // The same cases analysed again at another confidence, without reading the file.
    void reanalyse(std::shared_ptr<const LoadedScores> scores, double confidence);
    // Stops the load under way, if any; nothing is reported for it.
    void cancel();
    bool busy() const { return current_ != nullptr; }
    // How much of the file the load under way has read, from 0 to 1.
    double progress() const;

    struct Job;

signals:
    void loaded(std::shared_ptr<const LoadedScores> scores);
    void failed(const QString& message);

private:
    void start(const std::shared_ptr<Job>& job, std::function<void()> work);

    std::shared_ptr<Job> current_;
    std::vector<QThread*> threads_;
};

// A message or note of the library, which speaks of the command line's
// options, in the words of the window's controls.
QString inWindowWords(std::string message);

// Everything the workbench shows of a file, found on the calling thread:
// the reading, the analysis, the thresholds and the curves; or why not.
// Stops early, with no result, once `cancelled` is set.
std::variant<std::shared_ptr<LoadedScores>, QString> loadScores(
    const ScoreChoice& choice, const std::atomic<bool>& cancelled, std::atomic<std::uint64_t>& bytesRead);
// The areas and comparison of cases already read, at another confidence.
std::variant<std::shared_ptr<LoadedScores>, QString> reanalyseScores(const LoadedScores& scores, double confidence);

} // namespace varnelle::workbench
