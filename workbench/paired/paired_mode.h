#pragma once

#include "analysis/paired/paired_entries.h"
#include "analysis/two_by_two/case_reading.h"
#include "workbench/common/mode.h"

class QStackedWidget;
class QTabWidget;
class QWidget;

namespace varnelle::workbench {

class DataKinds;
class PairedInputs;
class PairedResults;
class PairedRocPicture;

// Two binary tests on the same people, chosen as a kind of data beside
// counts and rates: the eight counts of positive results on its own page of
// inputs, read with yes–no's confidence, interval method and base rate (the
// correction has nothing to correct). Its tables, the paired measures and
// McNemar's tests, stand in place of the other tables, its notes below the
// inputs, and the two tests in ROC space in place of the other pictures:
// there is no single 2×2 table. It exports what varnelle-cli paired writes
// for the same counts, and the CSV its batch writes; it remembers nothing
// of the data.
class PairedMode : public Mode {
    Q_OBJECT

public:
    // Its kind joins the list; yes–no's rates give way while it is chosen.
    PairedMode(DataKinds* kinds, QWidget* yesNoRates, QWidget* window);

    bool isChosen() const;
    // Chooses paired tests in the list of kinds.
    void choose();

    PairedInputs* inputs() const { return inputs_; }
    PairedResults* results() const { return results_; }
    const analysis::PairedEntryAnalysis& entries() const { return entries_; }

    // The other tables and the other pictures, with its own in their place while it is chosen.
    QWidget* withTables(QWidget* others);
    QWidget* withPictures(QWidget* others);
    // The height of the tables on show, its own or the others'.
    int tablesHeight() const;
    // The picture, made now if need be, and drawn.
    PairedRocPicture* picture();

    // Follows what the window analysed: reads its counts with these options
    // and shows which parts are on show. After graded data have followed,
    // so that the others' parts are as they left them.
    void follow(const analysis::OptionTexts& options);

    bool isOnShow() const override;
    QList<QTableWidget*> tablesOnShow() const override;
    std::optional<std::string> resultText(ResultFormat format, QString* whyNot = nullptr) const override;
    QString exportTitle(ResultFormat format) const override;
    QString exportStem(ResultFormat format) const override;
    // "paired-36-12-2-0-1-3-6-40", with "-br0.1" for a base rate given.
    QString suggestedName(const QString& what) const override;
    Picture* shownPicture() override;
    QString shownPictureName() const override;
    bool exportShownPicture(const QString& path, QString* problem = nullptr, const PngSize& size = {}) override;
    QList<ModeAction> menuEntries() override;
    void updateMenuEntries() override { } // always to be had: the picture's entry chooses paired tests
    QString helpAnchor() const override { return QStringLiteral("paired"); }
    void restoreSettings() override { }
    void saveSettings() const override { }

signals:
    // A count was typed: the window analyses again.
    void changed();
    void tablesResized();

protected:
    void comeOnShow() override;

private:
    void showParts();
    void drawPicture();
    QString whyNoResults() const;

    DataKinds* kinds_ = nullptr;
    QWidget* yesNoRates_ = nullptr;
    QWidget* window_ = nullptr;
    PairedInputs* inputs_ = nullptr;
    PairedResults* results_ = nullptr;
    QWidget* tables_ = nullptr;
    QWidget* otherTables_ = nullptr;
    QStackedWidget* pictures_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    PairedRocPicture* picture_ = nullptr;
    bool pictureOutOfDate_ = true;
    int kind_ = -1;
    bool shown_ = false;
    analysis::PairedEntryAnalysis entries_;
};

} // namespace varnelle::workbench
