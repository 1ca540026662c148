#pragma once

#include "analysis/designs/design.h"
#include "analysis/designs/design_entries.h"
#include "workbench/common/mode.h"

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace varnelle::workbench {

class DesignInputs;
class DesignResults;
class PsychometricPicture;
class ShownPageStack;

// The window's design mode: d′ of a forced-choice or discrimination design
// beside yes–no. A list at the top of the inputs chooses yes–no or a
// design; a design shows its own inputs and notes on the left and its table
// and picture on the right in place of yes–no's, each mode keeping what was
// typed into it. The results follow every keystroke. It exports and copies
// its results as varnelle-cli design writes them, and its picture as the
// others are, and remembers the choice, the alternatives, the model, the
// correction and the confidence, never the data.
class DesignMode : public Mode {
    Q_OBJECT

public:
    enum class Side { Inputs, Results };

    explicit DesignMode(QWidget* window);

    // The list that chooses yes–no or a design, under its label.
    QWidget* choiceRow() const { return choiceRow_; }
    QComboBox* choice() const { return choice_; }
    // Yes–no's part of one side of the window, with the design's in its
    // place while a design is chosen.
    QWidget* withYesNo(QWidget* yesNo, Side side);

    // The design chosen, or nothing while yes–no is.
    std::optional<analysis::Design> design() const;
    bool isChosen() const { return design().has_value(); }
    void chooseYesNo();
    // The design chosen last, 2-AFC at first.
    void chooseDesign();

    DesignInputs* inputs() const { return inputs_; }
    DesignResults* results() const { return results_; }
    QTabWidget* pictureTabs() const { return tabs_; }
    // The picture, made now if it has not been shown yet.
    PsychometricPicture* picture();
    const analysis::DesignEntryAnalysis& entries() const { return entries_; }

    bool exportPicture(const QString& path, QString* problem = nullptr, const PngSize& size = {});

    bool isOnShow() const override { return isChosen(); }
    QList<QTableWidget*> tablesOnShow() const override;
    // Written only from entries that are all used as typed.
    std::optional<std::string> resultText(ResultFormat format, QString* whyNot = nullptr) const override;
    // "psychometric-functions-triangle-24-60"
    QString suggestedName(const QString& what) const override;
    Picture* shownPicture() override;
    QString shownPictureName() const override;
    bool exportShownPicture(const QString& path, QString* problem = nullptr, const PngSize& size = {}) override;
    QList<ModeAction> menuEntries() override;
    void updateMenuEntries() override { }
    QString helpAnchor() const override { return QStringLiteral("designs"); }
    void restoreSettings() override;
    void saveSettings() const override;
    void giveWay(const Mode& wanted) override;

signals:
    // Yes–no or a design was chosen.
    void modeChanged(bool designChosen);

protected:
    void comeOnShow() override { chooseDesign(); }

private:
    void follow();
    // The labels of the list and of the design's inputs, all as wide as the widest and at least this.
    void alignLabels(int atLeast);
    void recompute();
    void drawPicture();
    QWidget* makeInputsSide();
    QWidget* makeResultsSide();

    QWidget* choiceRow_ = nullptr;
    QComboBox* choice_ = nullptr;
    QLabel* choiceLabel_ = nullptr;
    DesignInputs* inputs_ = nullptr;
    DesignResults* results_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* inputsSide_ = nullptr;
    QWidget* resultsSide_ = nullptr;
    std::vector<ShownPageStack*> sides_;
    PsychometricPicture* picture_ = nullptr;
    bool pictureOutOfDate_ = true;
    analysis::DesignEntryAnalysis entries_;
    analysis::Design last_ = analysis::Design::TwoAfc;
};

} // namespace varnelle::workbench
