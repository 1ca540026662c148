#pragma once

#include "analysis/roc/rating_analysis.h"
#include "analysis/two_by_two/case_reading.h"
#include "workbench/common/mode.h"

#include <optional>
#include <string>

class QAction;
class QLabel;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace varnelle::analysis {
struct EntryAnalysis;
} // namespace varnelle::analysis

namespace varnelle::workbench {

class GradedResults;
class GradedRocPicture;
class DataKinds;
class Picture;
class RatingTableEditor;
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
class GradedMode : public Mode {
    Q_OBJECT

public:
    enum class Kind { YesNo, Ratings, Scores };
    enum class Tab { RocCurve, ZRoc };

    // Its kinds join the list of kinds of data; a rating table hides yes–no's
    // rates, and a scores file lets yes–no's table, of its cut-off, scroll.
    GradedMode(DataKinds* kinds, QWidget* yesNoRates, QTableWidget* yesNoMeasures, QWidget* window);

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
    // The picture of a tab, made now if need be; nullptr for a tab not its own.
    Picture* picture(int tab);
    Picture* picture(Tab tab) { return picture(tabIndex(tab)); }
    int tabIndex(Tab tab) const;
    // Whether the tables' height changed, so that the window shares it out again.
    int tablesHeight() const;

    // The case of the yes–no table and pictures: as typed for counts and
    // rates, the cut-off's counts for scores, none for a rating table.
    std::optional<analysis::CaseTexts> caseTexts(const analysis::CaseTexts& typed) const;
    // What that case is, for the title of yes–no's results: "at the cut-off,
    // positive at a score ≥ 0.6"; empty where the case is the one typed.
    QString caseSubject() const;
    // Follows what the window analysed: the ROC results, their pictures,
    // which parts show.
    void follow(const analysis::EntryAnalysis& entries, const analysis::OptionTexts& options);

    const std::optional<analysis::RatingAnalysis>& ratingAnalysis() const { return rating_; }

    // The results as varnelle-cli ratings or scores writes them; for
    // scores, CSV is the cut-off table. Nothing, and why, unless every entry
    // is used as typed.
    std::optional<std::string> resultText(ResultFormat format, QString* whyNot = nullptr) const override;
    bool exportResults(const QString& path, ResultFormat format, QString* problem = nullptr) const override;
    QString exportTitle(ResultFormat format) const override;
    QString exportStem(ResultFormat format) const override;
    bool exportPicture(int tab, const QString& path, QString* problem = nullptr, const PngSize& size = {});
    // What the data add to an export's name: "ratings-3-2-2-11-33-33-6-6-11-2", "asah-s100b".
    QString nameData() const;

    bool isOnShow() const override;
    // While a design hides the graded data chosen.
    bool canBringOnShow() const override { return kind() != Kind::YesNo; }
    QList<QTableWidget*> tablesOnShow() const override;
    QString suggestedName(const QString& what) const override;
    Picture* shownPicture() override;
    QString shownPictureName() const override;
    bool exportShownPicture(const QString& path, QString* problem = nullptr, const PngSize& size = {}) override;
    QList<ModeAction> menuEntries() override;
    void updateMenuEntries() override;
    QString helpAnchor() const override { return QStringLiteral("graded"); }
    void restoreSettings() override;
    void saveSettings() const override;

signals:
    // The graded data changed: the window analyses the case again.
    void changed();
    void tablesResized();

protected:
    // A scores file's CSV is its cut-off table, not its results.
    bool copiesCsv() const override { return kind() == Kind::Ratings; }
    void comeOnShow() override { }

private:
    void openScoresFile();
    void showParts();
    void drawPictures();
    std::unique_ptr<Picture> makePicture(Tab tab) const;
    std::optional<QString> mendFirst() const;

    DataKinds* inputs_ = nullptr;
    QWidget* yesNoRates_ = nullptr;
    QTableWidget* yesNoMeasures_ = nullptr;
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
