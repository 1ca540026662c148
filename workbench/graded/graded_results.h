#pragma once

#include <QObject>

class QLabel;
class QTableWidget;
class QWidget;

namespace varnelle::analysis {
struct RatingAnalysis;
struct ScoreAnalysis;
} // namespace varnelle::analysis

namespace varnelle::workbench {

// The ROC analysis of a rating table or a scores file, in two tables: the
// measures with their value, interval and standard error (the empirical
// AUC with its DeLong interval; a, b, A_z and d_a of the unequal-variance
// fit and d′ of the equal-variance one; or each score's AUC and their
// paired comparison), and the fits with their criteria, G², df and p, or
// each score's best cut-off. The full values are each cell's Qt::UserRole
// and show on hover; each measure's name explains it and each interval
// names its method. And the notes, hidden while there are none.
class GradedResults : public QObject {
    Q_OBJECT

public:
    explicit GradedResults(QWidget* parent);

    void showRatings(const analysis::RatingAnalysis& analysis, double confidence);
    void showScores(const analysis::ScoreAnalysis& analysis);
    // Without a confidence level: every estimate, no interval or standard error.
    void dropIntervals();
    // Nothing to show: both tables empty, and the notes gone.
    void showNothing();

    QTableWidget* measures() const { return measures_; }
    // The fits of a rating table, or each score's best cut-off.
    QTableWidget* second() const { return second_; }
    QLabel* notes() const { return notes_; }
    // The two tables under their labels.
    QWidget* labelledTables() const { return tables_; }
    QWidget* labelledNotes() const { return labelledNotes_; }
    // The height that shows every row of both tables.
    int tablesHeight() const;

private:
    void setNotes(const std::vector<std::string>& notes);
    void stretchColumn(int column);
    void fitHeights();

    QTableWidget* measures_ = nullptr;
    QTableWidget* second_ = nullptr;
    QLabel* secondLabel_ = nullptr;
    QLabel* notes_ = nullptr;
    QWidget* tables_ = nullptr;
    QWidget* labelledNotes_ = nullptr;
};

} // namespace varnelle::workbench
