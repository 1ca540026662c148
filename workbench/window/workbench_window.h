#pragma once

#include "analysis/two_by_two/analysis_result.h"
#include "analysis/two_by_two/entry_analysis.h"
#include "workbench/common/export_files.h"
#include "workbench/pictures/picture_export.h"
#include "workbench/yes_no/yes_no_mode.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QDialog;
class QSplitter;
class QTabWidget;
class QTableWidget;

namespace varnelle::workbench {

class BatchNavigator;
class DesignMode;
class PlanMode;
class GradedMode;
class InputsPanel;
class Mode;
class PairedMode;
class Picture;
class ResultsPanel;
struct BatchRow;

// The workbench: the inputs of one case on the left, with the rates and the
// notes; on the right every measure with its interval above the pictures,
// in tabs. The results follow every keystroke. It remembers its size, the
// last choice of correction, confidence and interval method and the folder
// last exported to, never the data. A list above the inputs puts a
// forced-choice or discrimination design in place of yes–no (DesignMode).
// Past putting the parts of its modes in place, it knows them only as Mode:
// its menus hold what they offer, and its copies and exports are theirs.
class WorkbenchWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit WorkbenchWindow(QWidget* parent = nullptr);
    ~WorkbenchWindow() override;

    using PictureIndex = YesNoMode::PictureIndex;
    using enum YesNoMode::PictureIndex;

    InputsPanel* inputs() const { return inputs_; }
    ResultsPanel* results() const { return results_; }
    QTabWidget* pictureTabs() const;
    BatchNavigator* batch() const { return batch_; }
    // Yes–no or a forced-choice or discrimination design, and the design's own inputs, results and picture.
    DesignMode* design() const { return design_; }
    PlanMode* plan() const { return plan_; }
    // A rating table or a scores file, chosen beside counts and rates.
    GradedMode* graded() const { return graded_; }
    // Two tests on the same people, chosen beside counts and rates.
    PairedMode* paired() const { return paired_; }
    YesNoMode* yesNo() const { return yesNo_; }
    // The mode that answers for the results: the first on show of a design,
    // graded data and yes–no.
    Mode* leading() const;
    // The picture of a tab, made now if it has not been shown yet.
    Picture* picture(PictureIndex index);
    const std::optional<analysis::AnalysisResult>& current() const;
    const analysis::EntryAnalysis& entries() const;

    // Writes the results, or a picture by the file's suffix (.png or .svg);
    // false with the reason if it cannot.
    bool exportResults(const QString& path, ResultFormat format, QString* problem = nullptr) const;
    bool exportPicture(PictureIndex index, const QString& path, QString* problem = nullptr, const PngSize& size = {});
    void copyResults();
    // The table on show last given the focus, or else the first on show, on the clipboard as a table.
    void copyTable();
    // A file name for an export that says what it holds: "roc-space-9-2-1-7".
    QString suggestedName(const QString& what) const;

    // Opens a batch file and shows its first row; false with the reason if it cannot.
    bool openBatch(const QString& path, QString* problem = nullptr);
    void showRow(int index);
    int rowCount() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeLeft();
    QWidget* makeRight();
    void makeMenus();
    void updateMenus();
    void chooseRow(const BatchRow& row);
    void fitSplit();
    void restoreSettings();
    void saveSettings() const;
    void askToExportResults(ResultFormat format);
    void askToExportPicture();
    void askToOpenBatch();
    void showHelp();
    QString exportFolder() const;
    void rememberFolder(const QString& path) const;

    InputsPanel* inputs_ = nullptr;
    ResultsPanel* results_ = nullptr;
    BatchNavigator* batch_ = nullptr;
    DesignMode* design_ = nullptr;
    PlanMode* plan_ = nullptr;
    GradedMode* graded_ = nullptr;
    PairedMode* paired_ = nullptr;
    YesNoMode* yesNo_ = nullptr;
    std::vector<Mode*> modes_; // in the order in which they lead
    std::vector<Mode*> shownOrder_; // in the order of their pictures' tabs: yes–no, a design, graded data, paired tests
    QSplitter* rightSplit_ = nullptr;
    QList<QAction*> rowActions_; // with no batch open they have no row to go to
    QPointer<QTableWidget> lastTable_; // the table last given the focus: a menu opened by the mouse takes it
    QList<QKeySequence> windowKeys_; // shortcuts that win over an entry's own editing keys
    QDialog* help_ = nullptr;
    bool splitChosen_ = false; // by a remembered state or by the person: kept as it is
};

} // namespace varnelle::workbench
