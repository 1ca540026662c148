#pragma once

#include "analysis/paired/paired_entries.h"
#include "workbench/common/entry_boxes.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace varnelle::workbench {

// The counts of a paired study: how many were positive on both tests, on A
// only, on B only and on neither, among those with the condition and among
// those without, each group under its heading. Every entry has the
// accessible name of its field ("with the condition, A only"); an entry that
// cannot be used is marked and one line below says why, or what to type; an
// empty entry is marked only once it has been typed into or left.
class PairedInputs : public QWidget {
    Q_OBJECT

public:
    explicit PairedInputs(QWidget* parent = nullptr);

    // The counts as typed, into texts whose options the caller fills.
    void readCounts(analysis::PairedEntryTexts& texts) const;
    // Marks the counts that cannot be used and says why, or what to type;
    // the base rate and the confidence are told beside their own entries.
    void showEntries(const analysis::PairedEntryAnalysis& entries);

    QLineEdit* entry(analysis::PairedField field) const;
    QLabel* message() const { return message_; }

signals:
    void changed();

private:
    QWidget* makeGroup(const QString& heading, const analysis::PairedField (&fields)[4], const QString& groupAbout);

    EntryBoxes<analysis::PairedField>* entries_ = nullptr;
    QLabel* message_ = nullptr;
};

} // namespace varnelle::workbench
