#pragma once

#include "workbench/common/export_files.h"
#include "workbench/pictures/picture_export.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <string>

class QAction;
class QTableWidget;

namespace varnelle::workbench {

class Picture;

// Where the window puts an entry a mode offers for its menus.
enum class MenuPlace {
    Open, // File, beside opening a batch file
    Export, // File, before exporting the picture
    Pictures, // Pictures, one a picture
    PictureOptions, // Pictures, below the pictures
};

struct ModeAction {
    MenuPlace place;
    QAction* action;
};

// What yes–no, graded data and the designs each give the window: its tables,
// results, pictures, copies, exports, settings and menu entries. The window
// knows a mode only through this. More than one mode may be on show at once
// (a scores file's cut-off feeds yes–no's table and pictures); the first on
// show in the window's order leads, and answers for the results.
class Mode : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether its inputs or results are on show now.
    virtual bool isOnShow() const = 0;
    // Whether another part of the window (a plan) is over it now, whatever it shows.
    bool isCovered() const { return covered_; }
    void setCovered(bool covered) { covered_ = covered; }
    // On show and not covered: what the person sees.
    bool isSeen() const { return isOnShow() && !covered_; }
    // Whether bringOnShow() can put it on show now.
    virtual bool canBringOnShow() const { return true; }
    // Puts it on show as it was left: the other modes give way first.
    void bringOnShow();

    // Its tables on show, from the top; the first is the one copied when
    // none has the focus.
    virtual QList<QTableWidget*> tablesOnShow() const = 0;
    // The results as varnelle-cli writes them for the same data; nothing,
    // and why, unless every entry is used as typed.
    virtual std::optional<std::string> resultText(ResultFormat format, QString* whyNot = nullptr) const = 0;
    virtual bool exportResults(const QString& path, ResultFormat format, QString* problem = nullptr) const;
    // The title of the dialog that exports results in a format, and the
    // start of the file name it suggests.
    virtual QString exportTitle(ResultFormat format) const;
    virtual QString exportStem(ResultFormat format) const;
    // Text, CSV and JSON on the clipboard; says what was done.
    QString copyResults() const;
    // A file name for an export that says what it holds: "roc-space-9-2-1-7".
    virtual QString suggestedName(const QString& what) const = 0;

    // Its picture on show, or nullptr while the picture on show is not its own.
    virtual Picture* shownPicture() = 0;
    // The name of its picture on show, as its tab gives it.
    virtual QString shownPictureName() const = 0;
    // Writes its picture on show by the file's suffix (.png or .svg); false with the reason if it cannot.
    virtual bool exportShownPicture(const QString& path, QString* problem = nullptr, const PngSize& size = {}) = 0;

    // Its entries for the window's menus, made once; each entry of a mode
    // not on show brings it on show before it does its part.
    virtual QList<ModeAction> menuEntries() = 0;
    // Enables its entries for what is on show now.
    virtual void updateMenuEntries() = 0;
    // The part of the help page on it, or empty for the top.
    virtual QString helpAnchor() const { return {}; }

    virtual void restoreSettings() = 0;
    virtual void saveSettings() const = 0;

    // Another mode is being brought on show: this one steps aside if it must.
    virtual void giveWay(const Mode& wanted) { Q_UNUSED(wanted); }

signals:
    // About to be brought on show: the window asks the others to give way.
    void wanted(varnelle::workbench::Mode* mode);
    // What is on show changed: the window updates its menus.
    void shownChanged();
    // One of its menu entries asks the window for the dialog that exports its results.
    void exportAsked(varnelle::analysis::ResultFormat format);

protected:
    // Whether results cannot be written, none being found or an entry not
    // used as typed; if so, why, with the inputs' own line, in whyNot. A file
    // says what produced it, so it is written only from entries all used as typed.
    static bool cannotWrite(bool found, bool entryProblems, const QString& inputsLine, QString* whyNot);
    // Writes a picture's file; false with the reason if it cannot.
    static bool writePicture(const QString& path, const QByteArray& bytes, QString* problem);
    // The CSV on the clipboard too: false where the CSV is not the results (a scores file's cut-off table).
    virtual bool copiesCsv() const { return true; }
    // Done when brought on show, after the others gave way.
    virtual void comeOnShow() = 0;

private:
    bool covered_ = false;
};

} // namespace varnelle::workbench
