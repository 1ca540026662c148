#pragma once

#include "analysis/two_by_two/case_reading.h"
#include "analysis/two_by_two/entry_analysis.h"
#include "workbench/common/mode.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QTabWidget;
class QWidget;

namespace varnelle::workbench {

class BatchNavigator;
class InputsPanel;
class ResultsPanel;

// Yes–no: the counts or the rates of one case, every measure of its table of
// outcomes, and its four pictures, each drawn when its tab is first shown
// and, after a change, when next shown. It exports and copies what
// varnelle-cli writes for the case, and remembers the choice of correction,
// confidence and interval method, never the data.
class YesNoMode : public Mode {
    Q_OBJECT

public:
    enum PictureIndex { Distributions, Roc, PredictiveValues, People, PictureCount };

    YesNoMode(InputsPanel* inputs, ResultsPanel* results, QWidget* window);

    QTabWidget* pictureTabs() const { return tabs_; }
    // The picture of a tab, made now if it has not been shown yet.
    Picture* picture(PictureIndex index);
    const analysis::EntryAnalysis& entries() const { return entries_; }
    const std::optional<analysis::AnalysisResult>& current() const { return entries_.result; }

    // Where the case comes from when the typed one is not the one analysed
    // (a score's cut-off gives its counts; a rating table none).
    void setCaseSource(std::function<std::optional<analysis::CaseTexts>(const analysis::CaseTexts&)> source);
    // The batch file whose row may name an export.
    void setBatch(const BatchNavigator* batch) { batch_ = batch; }
    // Analyses the case again, as typed or as the case source gives it.
    void recompute();

    bool exportPicture(PictureIndex index, const QString& path, QString* problem = nullptr, const PngSize& size = {});

    bool isOnShow() const override;
    QList<QTableWidget*> tablesOnShow() const override;
    std::optional<std::string> resultText(ResultFormat format, QString* whyNot = nullptr) const override;
    QString suggestedName(const QString& what) const override;
    Picture* shownPicture() override;
    QString shownPictureName() const override;
    bool exportShownPicture(const QString& path, QString* problem = nullptr, const PngSize& size = {}) override;
    QList<ModeAction> menuEntries() override;
    void updateMenuEntries() override { }
    void restoreSettings() override;
    void saveSettings() const override;

signals:
    // The case was analysed again.
    void analysed();

protected:
    void comeOnShow() override;

private:
    void redrawShownPicture();
    std::unique_ptr<Picture> makePicture(PictureIndex index) const;

    InputsPanel* inputs_ = nullptr;
    ResultsPanel* results_ = nullptr;
    QWidget* window_ = nullptr;
    const BatchNavigator* batch_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::function<std::optional<analysis::CaseTexts>(const analysis::CaseTexts&)> caseSource_;
    std::array<Picture*, PictureCount> pictures_{};
    std::array<bool, PictureCount> outOfDate_{}; // drawn for an earlier case: redrawn when next shown
    analysis::EntryAnalysis entries_;
    QAction* logarithmic_ = nullptr; // the predictive values' base-rate axis
    bool logarithmicChosen_ = false; // by the person, not by the base rate
    int ownKind_ = 0; // counts or rates, in the inputs' list of kinds, as last chosen
};

} // namespace varnelle::workbench
