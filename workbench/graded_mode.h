#pragma once

#include "analysis/roc/rating_analysis.h"
#include "analysis/two_by_two/case_reading.h"
#include "workbench/export_files.h"
#include "workbench/picture_export.h"

#include <QObject>

#include <optional>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QWidget;

namespace varnelle::analysis {
struct EntryAnalysis;
} // namespace varnelle::analysis

namespace varnelle::workbench {

class GradedResults;
class GradedRocPicture;
class InputsPanel;
class Picture;
class RatingTableEditor;
class ResultsPanel;
class ScoresSource;
class ZRocPicture;

// Graded data beside counts and rates, chosen in the same list: a rating
// table, or a file of scores with a cut-off. Each has its own inputs; the
// ROC results and their notes stand above the yes–no table, and the ROC
// curve and zROC beside the other pictures. A rating table has no single
// 2×2 table, so the yes–no table and pictures give way to its own; the
// cut-off of a score makes one, which feeds them as if its counts were
// typed. It exports what varnelle-cli ratings and scores write, and the
// cut-off table, and remembers the number of categories, which end of the
// scores means the condition and the folder of the last scores file.
class GradedMode : public QObject {
    Q_OBJECT

public:
    enum class Kind { YesNo, Ratings, Scores };
    enum class Tab { RocCurve, ZRoc };

    GradedMode(InputsPanel* inputs, ResultsPanel* yesNo, QWidget* window);

    Kind kind() const;
    bool isChosen() const { return kind() != Kind::YesNo; }
    void choose(Kind kind);

    RatingTableEditor* ratings() const { return ratings_; }
    ScoresSource* scores() const { return scores_; }
    GradedResults* results() const { return results_; }
    QLabel* message() const;

    // The ROC tables above the yes–no table, in one part of the window.
    QWidget* withTables(QWidget* yesNoTable);
    void addPictureTabs(QTabWidget* tabs);
    void addMenuItems(QMenu* file, QMenu* pictures);
    // The picture of a tab, made now if need be; nullptr for a tab not its own.
    Picture* picture(int tab);
    Picture* picture(Tab tab) { return picture(tabIndex(tab)); }
    int tabIndex(Tab tab) const;
    // Whether the tables' height changed, so that the window shares it out again.
    int tablesHeight() const;

    // The case of the yes–no table and pictures: as typed for counts and
    // rates, the cut-off's counts for scores, none for a rating table.
    std::optional<analysis::CaseTexts> caseTexts(const analysis::CaseTexts& typed) const;
    // Follows what the window analysed: the ROC results, their pictures,
    // which parts show.
    void follow(const analysis::EntryAnalysis& entries, const analysis::OptionTexts& options);

    const std::optional<analysis::RatingAnalysis>& ratingAnalysis() const { return rating_; }

    // The results as varnelle-cli ratings or scores writes them; for
    // scores, CSV is the cut-off table. Nothing, and why, unless every entry
    // is used as typed.
    std::optional<std::string> resultText(ResultFormat format, QString* whyNot = nullptr) const;
    bool exportResults(const QString& path, ResultFormat format, QString* problem = nullptr) const;
    bool exportPicture(int tab, const QString& path, QString* problem = nullptr, const PngSize& size = {});
    // Text, CSV and JSON on the clipboard; says what was done.
    QString copyResults() const;
    // What the data add to an export's name: "ratings-3-2-2-11-33-33-6-6-11-2", "asah-s100b".
    QString nameData() const;

    void restoreSettings();
    void saveSettings() const;

signals:
    // The graded data changed: the window analyses the case again.
    void changed();
    void tablesResized();
    void exportCutoffsRequested();
    // A menu item asks for graded data or their pictures: the window shows yes–no, where they are.
    void wanted();

private:
    void openScoresFile();
    void showParts();
    void drawPictures();
    std::unique_ptr<Picture> makePicture(Tab tab) const;
    std::optional<QString> mendFirst() const;

    InputsPanel* inputs_ = nullptr;
    ResultsPanel* yesNo_ = nullptr;
    QWidget* window_ = nullptr;
    RatingTableEditor* ratings_ = nullptr;
    ScoresSource* scores_ = nullptr;
    GradedResults* results_ = nullptr;
    QLabel* ratingsMessage_ = nullptr;
    QLabel* scoresMessage_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* tables_ = nullptr;
    QWidget* yesNoTable_ = nullptr;
    int firstTab_ = -1;
    GradedRocPicture* roc_ = nullptr;
    ZRocPicture* zroc_ = nullptr;
    QAction* rocAction_ = nullptr;
    QAction* zrocAction_ = nullptr;
    QAction* cutoffsAction_ = nullptr;
    int ratingsKind_ = -1;
    int scoresKind_ = -1;
    Kind shown_ = Kind::YesNo;
    int lastYesNoTab_ = 0;
    int yesNoMinimum_ = -1; // the yes–no table's own least height

    std::optional<analysis::RatingAnalysis> rating_;
    std::optional<analysis::RatingTable> table_;
    QString ratingProblem_;
    double confidence_ = 0.95;
    bool intervals_ = true;
    bool optionProblems_ = false;
    analysis::Options options_;
    std::optional<double> baseRate_;
};

} // namespace varnelle::workbench
