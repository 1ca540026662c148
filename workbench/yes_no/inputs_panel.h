#pragma once

#include "analysis/two_by_two/case_input.h"
#include "analysis/two_by_two/case_reading.h"
#include "workbench/common/data_kinds.h"
#include "workbench/common/entry_boxes.h"

#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace varnelle::analysis {
struct EntryAnalysis;
} // namespace varnelle::analysis

namespace varnelle::workbench {

class ShownPageStack;

// The inputs of one yes–no case: the four counts in a 2×2 table or the two
// rates, switched by one control; the base rate; and the choices of
// correction, confidence and interval method. Every entry has the accessible
// name of its field ("hits", "base rate", ...). An entry that cannot be used
// is marked, and one line below the inputs says why and what to type; an
// empty entry is marked only once the person has typed into it or left it.
class InputsPanel : public QWidget, public DataKinds {
    Q_OBJECT

public:
    explicit InputsPanel(QWidget* parent = nullptr);

    analysis::CaseTexts caseTexts() const;
    analysis::OptionTexts optionTexts() const;

    // Fills the entries from a case, as a row of a batch file gives it; an
    // empty case empties them.
    void setCase(const analysis::CaseTexts& texts);
    // Empties the count and rate entries and the base rate, as on opening.
    void clearCase();
    void setOptionTexts(const analysis::OptionTexts& options);

    // A further kind of data, after counts and rates, with its own page of
    // inputs, chosen in the same list, and a sentence on it for the list's
    // tooltip; gives its place in the list.
    int addKind(const QString& name, QWidget* page, const QString& explanation) override;
    int kind() const override;
    // The correction and the interval method, which only a 2×2 table has.
    void setTableChoicesEnabled(bool enabled);
    void setTwoByTwoChoicesEnabled(bool enabled) override;
    void setCorrectionEnabled(bool enabled) override;
    std::optional<std::string> baseRateText() const override;
    void markBaseRate(const QString& problem, const std::string& readAs) override;
    void setKind(int kind) override;

    // Marks the entries the analysis could not use and says why, or, with
    // nothing to say, what to type.
    void showEntries(const analysis::EntryAnalysis& entries);

    // The entry of a field, or nullptr for the correction and interval
    // method, which are lists, and for the input as a whole.
    QLineEdit* entry(analysis::Field field) const;
    // The line below the inputs that says what is wrong or what to type.
    QLabel* message() const { return message_; }

signals:
    void changed();

private:
    QLineEdit* makeEntry(analysis::Field field, const QString& placeholder, QWidget* parent);
    QWidget* makeCounts();
    QWidget* makeRates();
    QWidget* makeChoices();
    bool showsCounts() const;

    QComboBox* kind_ = nullptr;
    ShownPageStack* pages_ = nullptr;
    QComboBox* correction_ = nullptr;
    QComboBox* interval_ = nullptr;
    QLabel* message_ = nullptr;
    EntryBoxes<analysis::Field>* entries_ = nullptr;
};

} // namespace varnelle::workbench
