#pragma once

#include "analysis/designs/design.h"
#include "analysis/designs/design_entries.h"
#include "workbench/common/entry_boxes.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QLayout;
class QLineEdit;

namespace varnelle::workbench {

// The inputs of one forced-choice or same–different case: the number of
// alternatives (m-AFC only), the model (same–different only), the number
// correct and the trials, or for same–different the four counts as a
// table; the correction and the confidence. Only the entries the design
// takes are shown; each keeps what was typed while it is hidden. Every
// entry has the accessible name of its field ("correct", "trials", ...). An
// entry that cannot be used is marked and one line below says why; an empty
// entry is marked only once it has been typed into or left.
class DesignInputs : public QWidget {
    Q_OBJECT

public:
    explicit DesignInputs(QWidget* parent = nullptr);

    void setDesign(analysis::Design design);
    analysis::DesignEntryTexts texts() const;

    // The choices kept between sessions, as names and text.
    struct Choices {
        QString alternatives;
        QString model;
        QString correction;
        QString confidence;
    };
    Choices choices() const;
    void setChoices(const Choices& choices);

    // Marks the entries that cannot be used and says why, or what to type.
    void showEntries(const analysis::DesignEntryAnalysis& entries);

    // The entry of a field, or nullptr for the model and the correction, which are lists.
    QLineEdit* entry(analysis::DesignField field) const;
    QComboBox* model() const { return model_; }
    QComboBox* correction() const { return correction_; }
    QLabel* message() const { return message_; }
    // The width of the labels before the entries, to line other rows up with them.
    int labelWidth() const;
    void setLabelWidth(int width);

    QSize minimumSizeHint() const override;

signals:
    void changed();

private:
    QLineEdit* makeEntry(analysis::DesignField field, const QString& placeholder, QWidget* parent);
    QWidget* makeCounts();
    QLabel* labelFor(const QString& text, QWidget* buddy);

    analysis::Design design_ = analysis::Design::TwoAfc;
    QFormLayout* form_ = nullptr;
    QLayout* correctRow_ = nullptr; // the entry and what it was read as
    QWidget* counts_ = nullptr;
    QComboBox* model_ = nullptr;
    QComboBox* correction_ = nullptr;
    QLabel* message_ = nullptr;
    EntryBoxes<analysis::DesignField>* entries_ = nullptr;
    std::vector<QLabel*> labels_; // of the form's rows
};

} // namespace varnelle::workbench
