#pragma once

#include "analysis/planning/plan_request.h"

#include <QMap>
#include <QWidget>

class QAction;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace varnelle::workbench {

// The inputs of a plan: which plan, whether to find the number needed or
// the power of a number (for the plans that test), and a box or a list for
// each input the library's catalogue gives the plan, labelled and explained
// as it says. An empty box takes the value its placeholder shows. What was
// typed into a plan is kept while another is chosen.
class PlanInputs : public QWidget {
    Q_OBJECT

public:
    explicit PlanInputs(QWidget* parent = nullptr);

    QComboBox* kindList() const { return kind_; }
    QComboBox* findList() const { return find_; }
    // The plan chosen, as varnelle-cli plan names it.
    std::string kindId() const;
    void setKindId(const QString& id);
    // Whether the count is given and the power found.
    bool findsPower() const;
    void setFindsPower(bool power);

    // The texts as the library reads them, by option name; an empty box is no input.
    analysis::PlanTexts texts() const;
    // The box or list of an input on show, or nullptr.
    QWidget* input(const QString& option) const;
    // Marks the input a problem is about, and says it below the inputs;
    // an empty option marks none.
    void showProblem(const QString& option, const QString& reason);
    QLabel* message() const { return message_; }
    // Watches every box, those of plans chosen later too: the window's keys go ahead of a box's own.
    void setEntryFilter(QObject* filter);

signals:
    void changed();

private:
    void build();
    void showRows();

    QFormLayout* form_ = nullptr;
    QComboBox* kind_ = nullptr;
    QLabel* findLabel_ = nullptr;
    QComboBox* find_ = nullptr;
    QLabel* message_ = nullptr;
    QMap<QString, QWidget*> inputs_; // of the plan on show, by option
    QMap<QString, QAction*> marks_;
    QMap<QString, QString> kept_; // what was typed or chosen, by plan and option
    QObject* entryFilter_ = nullptr;
};

} // namespace varnelle::workbench
