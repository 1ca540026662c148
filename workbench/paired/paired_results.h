#pragma once

#include <QObject>

class QLabel;
class QTableWidget;
class QWidget;

namespace varnelle::analysis {
struct PairedAnalysis;
} // namespace varnelle::analysis

namespace varnelle::workbench {

// The paired analysis in two tables: every measure with its value and
// interval (each test's sensitivity and specificity, then A against B), and
// McNemar's tests of the sensitivities and of the specificities; and the
// notes, hidden while there are none. The full values are each cell's
// Qt::UserRole and show on hover; each interval names its method.
class PairedResults : public QObject {
    Q_OBJECT

public:
    explicit PairedResults(QWidget* parent);

    // The analysis; without one, the mark in every cell and whyNot on hover.
    void show(const analysis::PairedAnalysis* analysis, bool intervals, const QString& whyNot = {});

    QTableWidget* measures() const { return measures_; }
    QTableWidget* tests() const { return tests_; }
    QLabel* notes() const { return notes_; }
    // The two tables under their labels, and the notes under theirs.
    QWidget* labelledTables() const { return tables_; }
    QWidget* labelledNotes() const { return labelledNotes_; }
    // The height that shows every row of both tables.
    int tablesHeight() const;

private:
    QTableWidget* measures_ = nullptr;
    QTableWidget* tests_ = nullptr;
    QLabel* notes_ = nullptr;
    QWidget* tables_ = nullptr;
    QWidget* labelledNotes_ = nullptr;
};

} // namespace varnelle::workbench
