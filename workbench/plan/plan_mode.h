#pragma once

#include "analysis/planning/plan_request.h"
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

class PlanInputs;
class PlanPicture;
class ShownPageStack;

// Planning a study, in place of analysing data: a list at the top of the
// window's inputs chooses the task. The plan's inputs take the left side,
// its table, formula, source and notes and its picture of power (or
// half-width) against the number the right; the analysis, kept as it was
// left, comes back when its task is chosen or one of its menu entries is.
// It exports and copies what varnelle-cli plan writes, and remembers the
// plan and what it finds, never the numbers typed.
class PlanMode : public Mode {
    Q_OBJECT

public:
    enum class Side { Inputs, Results };

    explicit PlanMode(QWidget* window);

    // The list that chooses the task, under its label.
    QWidget* taskRow() const { return taskRow_; }
    QComboBox* task() const { return task_; }
    // The analysis's part of one side of the window, with the plan's in its
    // place while planning.
    QWidget* withAnalysis(QWidget* analysis, Side side);

    PlanInputs* inputs() const { return inputs_; }
    QTableWidget* table() const { return table_; }
    QLabel* notes() const { return notes_; }
    PlanPicture* picture();
    // The plan's answer, or nothing and why.
    const std::optional<analysis::PlanAnswer>& answer() const { return answer_; }

    bool isOnShow() const override;
    QList<QTableWidget*> tablesOnShow() const override;
    // Written only from inputs that give an answer.
    std::optional<std::string> resultText(ResultFormat format, QString* whyNot = nullptr) const override;
    QString exportTitle(ResultFormat format) const override;
    QString exportStem(ResultFormat format) const override;
    // "power-against-n-auc-0.8-power-0.9"
    QString suggestedName(const QString& what) const override;
    Picture* shownPicture() override;
    QString shownPictureName() const override;
    bool exportShownPicture(const QString& path, QString* problem = nullptr, const PngSize& size = {}) override;
    QList<ModeAction> menuEntries() override;
    void updateMenuEntries() override { }
    QString helpAnchor() const override { return QStringLiteral("plan"); }
    void restoreSettings() override;
    void saveSettings() const override;
    void giveWay(const Mode& wanted) override;

protected:
    void comeOnShow() override;

private:
    void follow();
    void recompute();
    void showAnswer();
    void drawPicture();
    QWidget* makeResultsSide(QWidget* window);

    QWidget* taskRow_ = nullptr;
    QComboBox* task_ = nullptr;
    QLabel* taskLabel_ = nullptr;
    PlanInputs* inputs_ = nullptr;
    QWidget* inputsSide_ = nullptr;
    QWidget* resultsSide_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* formula_ = nullptr;
    QLabel* notes_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    PlanPicture* picture_ = nullptr;
    std::vector<ShownPageStack*> sides_;

    std::optional<analysis::PlanRequest> request_;
    std::optional<analysis::PlanAnswer> answer_;
    std::optional<analysis::PlanCurve> curve_;
    QString whyNot_;
};

} // namespace varnelle::workbench
