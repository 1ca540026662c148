#pragma once

#include "workbench/yes_no/batch_rows.h"

#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;

namespace varnelle::workbench {

// Steps through the rows of a batch file: which row of how many, the row's
// own columns as its label, and why a malformed row cannot be read. Once the
// case on show no longer holds the row's data, the label says it is edited.
// Hidden until a file is open.
class BatchNavigator : public QWidget {
    Q_OBJECT

public:
    explicit BatchNavigator(QWidget* parent = nullptr);

    // Reads a batch file and shows its first row; false with the reason if it cannot.
    bool open(const QString& path, QString* problem = nullptr);
    void showRow(int index);
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int row() const { return row_; }
    QString fileName() const { return fileName_; }
    QLabel* label() const { return label_; }
    // Whether the entries no longer hold the row's data.
    bool edited() const { return edited_; }

    // Says whether the case on show still holds the row's data.
    void compareWith(const analysis::CaseTexts& shown);

signals:
    // A row to show; a malformed one has its problem set and fills no entry.
    void rowChosen(const BatchRow& row);

private:
    void updateLabel();

    std::vector<BatchRow> rows_;
    int row_ = -1;
    bool edited_ = false;
    QString fileName_;
    QLabel* label_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
};

} // namespace varnelle::workbench
