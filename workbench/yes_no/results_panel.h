#pragma once

#include <QObject>

class QLabel;
class QTableWidget;
class QWidget;

namespace varnelle::analysis {
struct EntryAnalysis;
} // namespace varnelle::analysis

namespace varnelle::workbench {

// The analysis of the case: a table of every measure with its value and
// interval, to four decimal places with the full value on hover; a table of
// the raw and corrected rates; and the notes. The full values are also each
// cell's Qt::UserRole. Each measure's name explains it (tooltip and What's
// This), the interval column names its level and each interval its method.
// Ctrl+C copies the selected rows, or the whole table, as a table. The
// window places the parts where they fit best.
class ResultsPanel : public QObject {
    Q_OBJECT

public:
    explicit ResultsPanel(QWidget* parent);

    // Shows what the entries give: every measure they allow, "—" for the rest.
    void show(const analysis::EntryAnalysis& entries);

    QTableWidget* measures() const { return measures_; }
    QTableWidget* rates() const { return rates_; }
    QLabel* notes() const { return notes_; }
    // The measures under a label that names them, with its access key.
    QWidget* labelledMeasures() const { return labelledMeasures_; }
    // What the label says they are the results of; empty for typed entries.
    void setSubject(const QString& subject);
    // The notes under their heading; hidden while there are none.
    QWidget* labelledNotes() const { return labelledNotes_; }
    // The height that shows every row of the measures.
    int measuresHeight() const;

private:
    void showNothing();

    QTableWidget* measures_ = nullptr;
    QTableWidget* rates_ = nullptr;
    QLabel* notes_ = nullptr;
    QWidget* labelledMeasures_ = nullptr;
    QLabel* measuresLabel_ = nullptr;
    QWidget* labelledNotes_ = nullptr;
};

} // namespace varnelle::workbench
