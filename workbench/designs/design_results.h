#pragma once

#include "analysis/designs/design_catalogue.h"

#include <QObject>

#include <optional>
#include <vector>

class QLabel;
class QTableWidget;
class QWidget;

namespace varnelle::analysis {
struct DesignEntryAnalysis;
} // namespace varnelle::analysis

namespace varnelle::workbench {

// What a design case gives, as a table: d′ with its interval and standard
// error, the proportion correct, the proportion or rates d′ comes from after
// the correction, and chance; to four decimal places with the full value on
// hover and as each cell's Qt::UserRole. Each row's name explains it and
// gives its source; the interval and the standard error name their method.
// The notes go under their heading, hidden while there are none.
class DesignResults : public QObject {
    Q_OBJECT

public:
    explicit DesignResults(QWidget* parent);

    void show(const analysis::DesignEntryAnalysis& entries);

    QTableWidget* table() const { return table_; }
    QLabel* notes() const { return notes_; }
    QWidget* labelledTable() const { return labelledTable_; }
    QWidget* labelledNotes() const { return labelledNotes_; }

private:
    // The rows a design has, named and explained; made again only when the design changes.
    void setRows(analysis::Design design, std::optional<analysis::SameDifferentModel> model);

    QTableWidget* table_ = nullptr;
    QLabel* notes_ = nullptr;
    QWidget* labelledTable_ = nullptr;
    QWidget* labelledNotes_ = nullptr;
    std::vector<analysis::DesignResultRow> rows_;
    std::optional<analysis::Design> rowsDesign_;
    std::optional<analysis::SameDifferentModel> rowsModel_;
};

} // namespace varnelle::workbench
