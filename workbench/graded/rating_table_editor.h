#pragma once

#include "analysis/roc/rating_entries.h"

#include <QWidget>

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace varnelle::workbench {

// A small table of rating counts: a line for each category, the lowest
// rating (the most "no") at the top, with the signal and noise counts side
// by side. Categories are added and removed with the buttons, or with
// Ctrl++ and Ctrl+− from any cell (the category after or of that cell).
// A list of counts pasted into a cell fills the column from there down, and
// a block copied from a spreadsheet fills both. Tab goes down the signal
// counts, then the noise counts; Up and Down move between categories.
class RatingTableEditor : public QWidget {
    Q_OBJECT

public:
    static constexpr int fewestCategories = 2;
    static constexpr int mostCategories = 20;

    explicit RatingTableEditor(QWidget* parent = nullptr);

    int categories() const { return static_cast<int>(signal_.size()); }
    QLineEdit* cell(analysis::RatingCell at) const;
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }

    // After the category of the cell with the focus, or at the end.
    void addCategory();
    // The category of the cell with the focus, or the last.
    void removeCategory();
    void setCategories(int count);
    // Fills the table with these counts, as many categories as they have.
    void setCounts(const QStringList& signal, const QStringList& noise);

    // Watches every cell, those added later too, as the window watches its entries.
    void setEntryFilter(QObject* filter);

    analysis::RatingCells read() const;
    // Marks the cells that cannot be used, once they have been typed into
    // or left, and gives their messages in the order the cells stand.
    QStringList showProblems(const analysis::RatingCells& cells);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* makeCell(bool signal);
    void layOut();
    bool paste(QLineEdit* into);
    std::optional<analysis::RatingCell> where(const QObject* box) const;
    std::optional<analysis::RatingCell> focused() const;

    QGridLayout* grid_ = nullptr;
    std::vector<QLineEdit*> signal_;
    std::vector<QLineEdit*> noise_;
    std::vector<QLabel*> ratings_;
    QLabel* signalHeader_ = nullptr;
    QLabel* noiseHeader_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    std::set<const QLineEdit*> touched_;
    std::map<const QLineEdit*, QAction*> marks_;
    QObject* entryFilter_ = nullptr;
};

} // namespace varnelle::workbench
