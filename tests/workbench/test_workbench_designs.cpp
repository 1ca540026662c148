// The workbench's designs as a user drives them: the list beside yes–no,
// each design's own inputs, its d′ against the library, every design's
// psychometric function read back from the picture, entries that blank only
// what needs them, exports as varnelle-cli writes them, names for assistive
// technology, keys, remembered choices and small screens.
#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/design_exports.h"
#include "analysis/designs/design_reading.h"
#include "analysis/designs/psychometric_function.h"
#include "analysis/designs/psychometric_series.h"
#include "analysis/designs/same_different.h"
#include "analysis/files/csv_reader.h"
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/number_reading.h"
#include "workbench/designs/design_inputs.h"
#include "workbench/designs/design_mode.h"
#include "workbench/designs/design_results.h"
#include "workbench/designs/psychometric_picture.h"
#include "workbench/pictures/picture_legend.h"
#include "workbench/window/workbench_window.h"
#include "workbench/yes_no/inputs_panel.h"
#include "workbench/yes_no/results_panel.h"
#include "workbench_test.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QMimeData>
#include <QScatterSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>

#include <cmath>
#include <fstream>
#include <functional>

using namespace varnelle;
using namespace varnelle::workbench;
using namespace workbench_test;
using analysis::Design;
using analysis::DesignField;
using workbench_test::settle;

namespace {

// One design case as a person types it.
struct Typed {
    // The list item whose data equals this string is chosen by enter(), and caseOf() passes the
    // same string to designFromName(), so the window and the library both start from one id.
    QString design; // as the list's data: "2afc", "mafc", "triangle", ...
    // Indexes are read with QStringList::value, so a missing index yields an empty string. For
    // forced-choice designs, index 0 is correct (or a percent) and index 1 is trials. For
    // same-different, indexes 0 to 3 are hits, misses, false alarms and correct rejections, in
    // that order.
    QStringList values; // correct and trials; or hits, misses, false alarms, correct rejections
    // Only read when the design is "mafc"; the other designs leave it empty, and
    // curvesAreEachDesignsFunction then uses 4 as the function's alternatives.
    QString alternatives = {}; // NOLINT: aggregate of a test table
    // Read only for same-different. A row that writes {} here gets an empty string, not this
    // default, so same-different rows name their model.
    QString model = QStringLiteral("independent");
    // One index is used in two places: enter() moves the correction list to it by keyboard, and
    // expected() picks the library's correction with it. Both must keep the order none,
    // log-linear, 1/(2N).
    int correction = 0; // none, log-linear, 1/(2N)
    // Kept as typed text, so a row can give a percent such as "99.9 %" or a bare "95"; both the
    // window and read() parse it.
    QString confidence = QStringLiteral("0.95");
};

// The key's name of every curve the picture draws without m-AFC's alternatives.
QStringList curvesWithoutAlternatives()
{
    // Curves are kept in the order psychometricCurves() gives them, which is the order the legend
    // comparisons below expect; those whose design takes alternatives are skipped.
    QStringList names;
    for (const analysis::PsychometricCurve& curve : analysis::psychometricCurves())
        if (!analysis::designEntry(curve.design).takesAlternatives)
            names << QString::fromStdString(analysis::curveTitle(curve, std::nullopt));
    // The titles come from curveTitle with no alternatives, the same text the picture's key shows,
    // e.g. "triangle" or "same–different, independent".
    return names;
}

// Parses typed text with the library's own number reader, decimal point as typed, so expected
// values come from exactly what the window was given.
double read(const QString& text)
{
    // std::get throws std::bad_variant_access if the reader returns anything but a double, so a
    // row whose text the reader rejects fails the test instead of producing a value.
    return std::get<double>(analysis::readNumberText(text.toStdString(), {analysis::DecimalMark::PointAsTyped, true}));
}

// The case as the library reads it, from the same text, by its own rules.
analysis::DesignCase caseOf(const Typed& typed)
{
    // Starts from the default case, so fields a design does not use keep their defaults.
    analysis::DesignCase input;
    // Looks the design up by the same id the list stores as item data.
    input.design = analysis::designFromName(typed.design.toStdString())->design;
    // Only m-AFC carries a count of alternatives; for every other design it stays unset.
    if (input.design == Design::MultipleAfc)
        input.alternatives = read(typed.alternatives);
    // Same-different takes a model and four counts and returns early, so correct, proportion and
    // trials are never set for it.
    if (input.design == Design::SameDifferent) {
        input.model = analysis::modelFromName(typed.model.toStdString());
        input.hits = read(typed.values.value(0));
        input.misses = read(typed.values.value(1));
        input.falseAlarms = read(typed.values.value(2));
        input.correctRejections = read(typed.values.value(3));
        return input;
    }
    (typed.values.value(0).endsWith('%') ? input.proportionCorrect : input.correct) = read(typed.values.value(0));
    // An empty trials entry leaves trials unset, as in the "a percent without trials" rows.
    if (!typed.values.value(1).isEmpty())
        input.trials = read(typed.values.value(1));
    // The result mirrors what the window should have read from the same typed text.
    return input;
}

// The library's result for the typed case. Every window value in these tests is compared with it,
// often to the exact double.
analysis::DesignResult expected(const Typed& typed)
{
    analysis::DesignOptions options;
    // Index 0, 1, 2 maps to None, LogLinear, Half; std::vector::at throws for any other index, so
    // a bad row fails loudly.
    options.correction =
        std::vector{analysis::Correction::None, analysis::Correction::LogLinear, analysis::Correction::Half}.at(
            static_cast<std::size_t>(typed.correction));
    // "90 %" and "0.9" both go through read(); the exports test below expects the JSON to carry
    // 0.9 for "90 %".
    options.confidence = read(typed.confidence);
    // analyseDesign returns a variant; std::get throws unless it holds a DesignResult, so only
    // rows the library accepts may call this.
    return std::get<analysis::DesignResult>(analysis::analyseDesign(caseOf(typed), options));
}

} // namespace

// Registers Typed with Qt's metatype system, which QTest::addColumn<Typed> and QFETCH(Typed, …)
// need for data-driven rows.
Q_DECLARE_METATYPE(Typed)

class TestWorkbenchDesigns : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once, and calls init and cleanup around every test function and
    // around every data row of one.
    void initTestCase();
    void init();
    void cleanup();

    // Each slot ending in _data fills a table of rows; Qt Test runs the matching slot once per
    // row, fetching columns with QFETCH.
    void switchingKeepsEachModesEntries();
    void eachDesignShowsItsOwnInputs_data();
    void eachDesignShowsItsOwnInputs();
    void dPrimeEqualsTheLibrary_data();
    void dPrimeEqualsTheLibrary();
    void curvesAreEachDesignsFunction_data();
    void curvesAreEachDesignsFunction();
    void markersAtTheEdgeAreWhole_data();
    void markersAtTheEdgeAreWhole();
    void keyNamesOnlyWhatIsDrawn();
    void aBadEntryBlanksOnlyWhatNeedsIt_data();
    void aBadEntryBlanksOnlyWhatNeedsIt();
    void emptyEntriesWaitUntilVisited();
    void exportsAsTheCommandLineWritesThem();
    void pictureExportsFromCtrlE();
    void accessibleNamesKeysAndHelp();
    void remembersTheDesignAndItsChoicesNotTheData();
    void fitsSmallScreens();

private:
    // The helpers drive the window by keyboard and read widgets back. A QVERIFY inside a helper
    // returns only from that helper, after marking the test failed.
    QComboBox* designList() const;
    void choose(QComboBox* box, int index);
    void chooseDesign(const QString& name);
    QLineEdit* entry(DesignField field) const;
    void type(QLineEdit* entry, const QString& text);
    void enter(const Typed& typed);
    // Row 0 of this table is d′. Column 1 holds the value, column 2 the interval, column 3 the
    // standard error. Each item keeps its full double in Qt::UserRole.
    QTableWidget* table() const { return window->design()->results()->table(); }
    PsychometricPicture* picture() const { return window->design()->picture(); }

    // Rebuilt for every test in init() and destroyed in cleanup(), so no widget state passes from
    // one test to the next.
    std::unique_ptr<WorkbenchWindow> window;
    // Lives for the whole test case; its path is handed to the start-up helper in initTestCase.
    QTemporaryDir settingsDir;
};

// Runs once before any test; an invalid temporary directory stops the whole case here.
void TestWorkbenchDesigns::initTestCase()
{
    QVERIFY(settingsDir.isValid());
    // Gives the shared start-up helper the temporary path and a name for this test case.
    workbench_test::startLikeTheProgram(settingsDir.path(), QStringLiteral("WorkbenchDesigns"));
}

void TestWorkbenchDesigns::init()
{
    // Wipes every stored setting, so each test starts at yes–no with no remembered design,
    // correction or confidence. remembersTheDesign… then sees only what its own windows wrote.
    QSettings().clear();
    // The window must be shown and exposed before use, because isVisible(), keyboard focus and key
    // clicks depend on it.
    window = std::make_unique<WorkbenchWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestWorkbenchDesigns::cleanup()
{
    // Destroys the window before the next init() builds a new one.
    window.reset();
}

QComboBox* TestWorkbenchDesigns::designList() const
{
    // A list found by object name counts only if it also carries the accessible name "design";
    // otherwise nullptr is returned and the callers' QVERIFY fails.
    auto* list = window->findChild<QComboBox*>(QStringLiteral("design"));
    return list && list->accessibleName() == QLatin1String("design") ? list : nullptr;
}

void TestWorkbenchDesigns::choose(QComboBox* box, int index)
{
    // By keyboard, as a user without a mouse would.
    QVERIFY(box);
    // Home always lands on index 0, and each Down moves one item. With index -1 (a findData miss)
    // the loop does nothing and the QCOMPARE of 0 against -1 fails.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), index);
}

void TestWorkbenchDesigns::chooseDesign(const QString& name)
{
    // Looks the design up by item data, such as "yes-no" or "triangle".
    QComboBox* list = designList();
    QVERIFY(list);
    // findData returns -1 when no item carries this data; the QVERIFY2 message then names the
    // missing design.
    const int index = list->findData(name);
    QVERIFY2(index >= 0, qPrintable(name));
    choose(list, index);
}

QLineEdit* TestWorkbenchDesigns::entry(DesignField field) const
{
    // Returns a null pointer for a field shown by a list rather than an entry;
    // aBadEntryBlanksOnlyWhatNeedsIt relies on this for the correction.
    return window->design()->inputs()->entry(field);
}

void TestWorkbenchDesigns::type(QLineEdit* entry, const QString& text)
{
    // Select-all then Backspace clears any earlier text, and keyClicks types character by
    // character, so the window sees the edits a person makes. Typing "" just empties the entry.
    QVERIFY(entry);
    entry->setFocus();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Backspace);
    QTest::keyClicks(entry, text);
}

void TestWorkbenchDesigns::enter(const Typed& typed)
{
    // The design is chosen first, because it decides which entries are shown and which the window
    // reads.
    chooseDesign(typed.design);
    // Alternatives are typed only for m-AFC, before the counts, as tab order visits them.
    if (typed.design == QLatin1String("mafc"))
        type(entry(DesignField::Alternatives), typed.alternatives);
    DesignInputs* inputs = window->design()->inputs();
    if (typed.design == QLatin1String("same-different")) {
        // The model list must carry the accessible name "model" before it is driven.
        QVERIFY(inputs->model()->accessibleName() == QLatin1String("model"));
        choose(inputs->model(), inputs->model()->findData(typed.model));
        // The counts are typed in the order caseOf() reads values 0 to 3, so both sides see the
        // same numbers.
        const DesignField counts[] = {
            DesignField::Hits, DesignField::Misses, DesignField::FalseAlarms, DesignField::CorrectRejections};
        for (int i = 0; i < 4; ++i)
            type(entry(counts[i]), typed.values.value(i));
    } else {
        type(entry(DesignField::Correct), typed.values.value(0));
        type(entry(DesignField::Trials), typed.values.value(1));
    }
    // Correction and confidence are set last, after the counts, for both kinds of design.
    QVERIFY(inputs->correction()->accessibleName() == QLatin1String("correction"));
    // The same index that expected() turns into the library's correction.
    choose(inputs->correction(), typed.correction);
    type(entry(DesignField::Confidence), typed.confidence);
}

void TestWorkbenchDesigns::switchingKeepsEachModesEntries()
{
    QVERIFY(designList());
    // After init() cleared the settings, the window opens at yes–no with no design chosen.
    QCOMPARE(designList()->currentData().toString(), QStringLiteral("yes-no"));
    QVERIFY(!window->design()->isChosen());
    // A yes–no case of 9 hits, 2 misses, 1 false alarm and 7 correct rejections, typed into the
    // yes–no panel's own entries.
    const std::pair<analysis::Field, const char*> counts[] = {{analysis::Field::Hits, "9"},
        {analysis::Field::Misses, "2"}, {analysis::Field::FalseAlarms, "1"}, {analysis::Field::CorrectRejections, "7"}};
    for (const auto& [field, text] : counts)
        type(window->inputs()->entry(field), QString::fromLatin1(text));
    // current() holds the yes–no result; its d′ is kept to show the round trip leaves it
    // untouched.
    QVERIFY(window->current());
    const double yesNoDPrime = *window->current()->dPrime;

    // Choosing triangle through enter() switches modes: the yes–no panels hide and the design's
    // inputs and table appear.
    enter(Typed{"triangle", {"24", "60"}});
    QVERIFY(window->design()->isChosen());
    QVERIFY(!window->inputs()->isVisible());
    QVERIFY(!window->results()->measures()->isVisible());
    QVERIFY(window->design()->inputs()->isVisible());
    QVERIFY(table()->isVisible());
    // Row 0, column 1 is d′. Qt::UserRole holds the unrounded double, so it can equal the
    // library's exactly.
    const double triangleDPrime = table()->item(0, 1)->data(Qt::UserRole).toDouble();
    QCOMPARE(triangleDPrime, *expected(Typed{"triangle", {"24", "60"}}).dPrime);

    // Back to yes–no: its entries, results and picture as they were.
    chooseDesign(QStringLiteral("yes-no"));
    // Choosing yes–no again puts the window back out of design mode.
    QVERIFY(!window->design()->isChosen());
    QVERIFY(window->inputs()->isVisible());
    // The design's table hides while yes–no is shown.
    QVERIFY(!table()->isVisible());
    for (const auto& [field, text] : counts)
        QCOMPARE(window->inputs()->entry(field)->text(), QString::fromLatin1(text));
    // The yes–no result is the same double after the detour, and so is the value its measures
    // table holds.
    QCOMPARE(*window->current()->dPrime, yesNoDPrime);
    QCOMPARE(window->results()->measures()->item(0, 1)->data(Qt::UserRole).toDouble(), yesNoDPrime);
    // The yes–no picture tabs come back into view.
    QVERIFY(window->pictureTabs()->isVisible());

    // And to the design again: its entries too.
    chooseDesign(QStringLiteral("triangle"));
    // The triangle entries typed before still hold 24 and 60, and its d′ is unchanged.
    QCOMPARE(entry(DesignField::Correct)->text(), QStringLiteral("24"));
    QCOMPARE(entry(DesignField::Trials)->text(), QStringLiteral("60"));
    QCOMPARE(table()->item(0, 1)->data(Qt::UserRole).toDouble(), triangleDPrime);

    // The yes–no pictures' keys lead back to yes–no; the menu's
    // psychometric functions to the design chosen last.
    QTest::keyClick(window->windowHandle(), Qt::Key_2, Qt::ControlModifier);
    // Ctrl+2, sent to the window, leaves design mode and selects the ROC tab of the yes–no
    // pictures.
    QVERIFY(!window->design()->isChosen());
    QCOMPARE(window->pictureTabs()->currentIndex(), int(WorkbenchWindow::Roc));
    // Found by its menu text, access-key ampersand included.
    QAction* functions = menuAction(*window, QStringLiteral("Psychometric &functions"));
    QVERIFY(functions);
    functions->trigger();
    // Triggering the menu item returns to the design chosen last, triangle, with its entries
    // intact.
    QCOMPARE(designList()->currentData().toString(), QStringLiteral("triangle"));
    QCOMPARE(entry(DesignField::Correct)->text(), QStringLiteral("24"));
}

void TestWorkbenchDesigns::eachDesignShowsItsOwnInputs_data()
{
    // One row per catalogue design. Each row lists which inputs should show and the result rows
    // the library names for that design, in the library's order.
    QTest::addColumn<QString>("design");
    QTest::addColumn<bool>("alternatives");
    QTest::addColumn<bool>("sameDifferent");
    QTest::addColumn<QStringList>("rows");
    for (const analysis::DesignEntry& design : analysis::designCatalogue()) {
        QStringList rows;
        // designResultRows gives the rows for one design; their names are the texts the table's
        // first column must show.
        for (const analysis::DesignResultRow row : analysis::designResultRows(design.design))
            rows << QString::fromUtf8(analysis::designResultRowName(row).data());
        // The row's name and the design column are both the design's id, e.g. "triangle".
        QTest::newRow(design.id.data()) << QString::fromLatin1(design.id.data()) << design.takesAlternatives
                                        << design.takesModel << rows;
    }
}

void TestWorkbenchDesigns::eachDesignShowsItsOwnInputs()
{
    QFETCH(QString, design);
    QFETCH(bool, alternatives);
    QFETCH(bool, sameDifferent);
    QFETCH(QStringList, rows);
    // The design is chosen and the window settled before visibility is read.
    chooseDesign(design);
    settle();
    DesignInputs* inputs = window->design()->inputs();
    // The alternatives entry shows only for designs that take alternatives; the model list only
    // for those that take a model.
    QCOMPARE(entry(DesignField::Alternatives)->isVisible(), alternatives);
    QCOMPARE(inputs->model()->isVisible(), sameDifferent);
    // Correct and trials show exactly when there is no model. The four counts show exactly when
    // there is one.
    for (const DesignField field : {DesignField::Correct, DesignField::Trials})
        QCOMPARE(entry(field)->isVisible(), !sameDifferent);
    for (const DesignField field :
        {DesignField::Hits, DesignField::Misses, DesignField::FalseAlarms, DesignField::CorrectRejections})
        QCOMPARE(entry(field)->isVisible(), sameDifferent);
    // Correction is a list, not an entry, so it is checked through inputs()->correction();
    // confidence is an entry.
    for (const DesignField field : {DesignField::Correction, DesignField::Confidence})
        QVERIFY(field == DesignField::Correction ? inputs->correction()->isVisible() : entry(field)->isVisible());
    QStringList shown;
    // Collects column 0 top to bottom; the order must match the library's row order, not just the
    // set.
    for (int row = 0; row < table()->rowCount(); ++row)
        shown << textOf(table(), row, 0);
    QCOMPARE(shown, rows);
    // Chance needs nothing typed but the design (and m-AFC's alternatives).
    const int chance = rowOf(table(), QStringLiteral("chance"));
    // With nothing typed, chance shows a dash only when the design still needs alternatives. Every
    // other design's chance is already known.
    QCOMPARE(textOf(table(), chance, 1) == QStringLiteral("—"), alternatives);
}

void TestWorkbenchDesigns::dPrimeEqualsTheLibrary_data()
{
    // Each row is typed into the window, and its result is compared with expected() for the same
    // text.
    QTest::addColumn<Typed>("typed");
    QTest::newRow("triangle") << Typed{"triangle", {"24", "60"}};
    // The braces leave alternatives and model empty. Confidence "99.9 %" tests a percent level and
    // the interval header built from it.
    QTest::newRow("2-AFC at 99.9 %") << Typed{"2afc", {"31", "40"}, {}, {}, 0, "99.9 %"};
    // 31 of 40 with 4 alternatives, the only m-AFC row.
    QTest::newRow("4-AFC") << Typed{"mafc", {"31", "40"}, "4"};
    // Correction index 1 is log-linear, as expected() maps it.
    QTest::newRow("duo-trio, log-linear") << Typed{"duo-trio", {"45", "60"}, {}, {}, 1};
    // A percent with empty trials: caseOf() sets proportionCorrect and leaves trials unset.
    QTest::newRow("tetrad, a percent without trials") << Typed{"tetrad", {"70 %", ""}};
    // All correct with the 1/(2N) correction, index 2.
    QTest::newRow("ABX, all correct, 1/(2N)") << Typed{"abx", {"20", "20"}, {}, {}, 2};
    // All correct with no correction; the test then takes the branch where the library may give no
    // d′ and the window shows a dash.
    QTest::newRow("2-AFC, all correct") << Typed{"2afc", {"20", "20"}};
    // 5 of 60 is below the triangle's chance level.
    QTest::newRow("triangle below chance") << Typed{"triangle", {"5", "60"}};
    // The row's name states that the library's interval reaches below 0 for 17 of 30.
    QTest::newRow("interval below 0") << Typed{"duo-trio", {"17", "30"}};
    // Same-different with the differencing model.
    QTest::newRow("same–different, differencing")
        << Typed{"same-different", {"40", "10", "15", "35"}, {}, "differencing"};
    // A zero count (misses) with log-linear correction, under the independent model.
    QTest::newRow("same–different, independent, log-linear")
        << Typed{"same-different", {"30", "0", "10", "40"}, {}, "independent", 1};
}

void TestWorkbenchDesigns::dPrimeEqualsTheLibrary()
{
    QFETCH(Typed, typed);
    enter(typed);
    // The library's result for the same text; every cell below is checked against it.
    const analysis::DesignResult want = expected(typed);
    const auto& entries = window->design()->entries();
    // The window must have its own result and no problem for these valid rows.
    QVERIFY(entries.result);
    QVERIFY(!entries.hasProblems());

    const QTableWidgetItem* dPrime = table()->item(0, 1);
    // The first row must be d′ whatever the design.
    QCOMPARE(textOf(table(), 0, 0), QStringLiteral("d′"));
    // When the library has a d′: the cell's data is the same double, its text is rounded to
    // displayDigits, and its tooltip to displayFullDigits. Without one, the cell shows a dash.
    if (want.dPrime) {
        QCOMPARE(dPrime->data(Qt::UserRole).toDouble(), *want.dPrime); // the very double
        QCOMPARE(dPrime->text().toStdString(), analysis::rounded(*want.dPrime, analysis::displayDigits));
        QCOMPARE(dPrime->toolTip().toStdString(), analysis::rounded(*want.dPrime, analysis::displayFullDigits));
    } else {
        QCOMPARE(dPrime->text(), QStringLiteral("—"));
    }
    // The interval cell keeps both ends as a list, low then high, and its tooltip names the Wald
    // method.
    if (want.dPrimeCi) {
        const QVariantList ends = table()->item(0, 2)->data(Qt::UserRole).toList();
        QCOMPARE(ends.value(0).toDouble(), want.dPrimeCi->low);
        QCOMPARE(ends.value(1).toDouble(), want.dPrimeCi->high);
        QVERIFY(table()->item(0, 2)->toolTip().contains(QStringLiteral("Wald")));
    } else {
        QCOMPARE(textOf(table(), 0, 2), QStringLiteral("—"));
    }
    // The standard error cell keeps the double and names the delta method; when the library has
    // none, its data is null.
    if (want.dPrimeSe) {
        QCOMPARE(table()->item(0, 3)->data(Qt::UserRole).toDouble(), *want.dPrimeSe);
        QVERIFY(table()->item(0, 3)->toolTip().contains(QStringLiteral("delta method")));
    } else {
        QVERIFY(table()->item(0, 3)->data(Qt::UserRole).isNull());
    }
    // A row missing from the table yields NaN, which fails against any finite expected value.
    const auto valueOf = [this](const char* name) {
        const int row = rowOf(table(), QString::fromUtf8(name));
        return row < 0 ? std::nan("") : table()->item(row, 1)->data(Qt::UserRole).toDouble();
    };
    QCOMPARE(valueOf("proportion correct"), want.proportionCorrect);
    QCOMPARE(valueOf("chance"), want.chance);
    // Same-different shows hit and false alarm rates. Forced-choice designs show the proportion
    // actually used after correction.
    if (want.design == Design::SameDifferent) {
        QCOMPARE(valueOf("hit rate"), want.hitRate->value);
        QCOMPARE(valueOf("false alarm rate"), want.falseAlarmRate->value);
    } else {
        QCOMPARE(valueOf("used proportion correct"), want.usedProportion.value);
    }
    // The level uses 12 significant digits, so rounding noise disappears: 0.999 × 100 gives
    // "99.9", and the header reads "99.9 % interval".
    const QString level = QString::number(want.options.confidence * 100, 'g', 12);
    QCOMPARE(table()->horizontalHeaderItem(2)->text(), QStringLiteral("%1 % interval").arg(level));
    // Each library note becomes a bullet line. The labelled notes are visible only when there is
    // at least one.
    QStringList notes;
    for (const std::string& note : want.notes)
        notes << QStringLiteral("• ") + QString::fromStdString(note);
    QCOMPARE(window->design()->results()->notes()->text(), notes.join('\n'));
    QCOMPARE(window->design()->results()->labelledNotes()->isVisible(), !notes.isEmpty());

    // The picture writes the numbers it shows.
    const QString caption = picture()->caption();
    // The caption writes Pc and d′ to four decimals; 24 of 60 gives "Pc = 0.4000".
    QVERIFY2(caption.contains(QStringLiteral("Pc = %1").arg(want.proportionCorrect, 0, 'f', 4)), qPrintable(caption));
    if (want.dPrime)
        QVERIFY2(caption.contains(QStringLiteral("d′ = %1").arg(*want.dPrime, 0, 'f', 4)), qPrintable(caption));
    if (want.dPrimeCi)
        QVERIFY2(caption.contains(QStringLiteral("%1 % interval %2 to %3")
                                      .arg(level)
                                      .arg(want.dPrimeCi->low, 0, 'f', 4)
                                      .arg(want.dPrimeCi->high, 0, 'f', 4)
                                      .replace('-', QStringLiteral("−"))),
            qPrintable(caption));
    // The caption is part of the picture's accessible description, so a screen reader hears the
    // same numbers.
    QVERIFY(picture()->accessibleDescription().contains(caption));
}

void TestWorkbenchDesigns::curvesAreEachDesignsFunction_data()
{
    // A smaller set of rows: m-AFC, a design without a model, a long interval, and same-different.
    QTest::addColumn<Typed>("typed");
    QTest::newRow("4-AFC") << Typed{"mafc", {"31", "40"}, "4"};
    QTest::newRow("triangle") << Typed{"triangle", {"24", "60"}};
    // Tetrad 29 of 30 with log-linear correction, which the row names as a long interval; it
    // checks that the axis reaches the interval's upper end.
    QTest::newRow("tetrad, a long interval") << Typed{"tetrad", {"29", "30"}, {}, {}, 1};
    QTest::newRow("same–different, differencing")
        << Typed{"same-different", {"40", "10", "15", "35"}, {}, "differencing"};
}

void TestWorkbenchDesigns::curvesAreEachDesignsFunction()
{
    QFETCH(Typed, typed);
    enter(typed);
    const analysis::DesignResult want = expected(typed);
    // m is the typed alternatives, or 4 when none was typed. It matters only for the m-AFC
    // function, which is checked only when m-AFC is the chosen design.
    const int m = typed.alternatives.isEmpty() ? 4 : typed.alternatives.toInt();
    PsychometricPicture* view = picture();
    // Every design's function, sampled along the whole axis: m-AFC for the alternatives chosen only.
    double top = 0;
    // Every catalogue design's curve is checked, not just the chosen one. Same-different is
    // checked under both models; every other design only once.
    for (const analysis::DesignEntry& entry : analysis::designCatalogue()) {
        const Design design = entry.design;
        const bool sameDifferent = entry.takesModel;
        for (const auto model :
            {analysis::SameDifferentModel::IndependentObservation, analysis::SameDifferentModel::Differencing}) {
            // Designs without a model skip the differencing pass, so each is visited once.
            if (!sameDifferent && model == analysis::SameDifferentModel::Differencing)
                continue;
            // The curve's series name includes the model for same-different only.
            const auto modelOf = sameDifferent ? std::optional(model) : std::nullopt;
            const QString name = PsychometricPicture::curveName(design, modelOf);
            auto* curve = qobject_cast<QLineSeries*>(view->series(name));
            QVERIFY2(curve, qPrintable(name));
            // A curve that needs alternatives is drawn empty unless its design is the one typed,
            // because only then are alternatives known.
            if (entry.takesAlternatives && typed.design != QLatin1String(entry.id.data())) {
                QVERIFY(curve->points().isEmpty());
                continue;
            }
            const QList<QPointF> points = curve->points();
            // More than 100 samples, starting at d′ 0.
            QVERIFY2(points.size() > 100, qPrintable(name));
            QCOMPARE(points.first().x(), 0.0);
            top = points.last().x();
            const analysis::PsychometricFunction function(design, m);
            for (const QPointF& at : points) {
                // Same-different points must equal the library's best proportion correct for that
                // model. Forced-choice points must equal the function at x. A tolerance of 1e-15
                // requires the same computation.
                const double pc = sameDifferent ? analysis::sameDifferentBestProportionCorrect(model, at.x()).value
                                                : function.at(at.x()).value;
                QVERIFY2(std::abs(at.y() - pc) <= 1e-15, qPrintable(QStringLiteral("%1 at %2").arg(name).arg(at.x())));
            }
            // The chosen design's curve, and only it, is drawn thicker.
            const bool chosen = typed.design == QString::fromLatin1(analysis::designName(design)) &&
                (!sameDifferent || modelOf == analysis::modelFromName(typed.model.toStdString()));
            QCOMPARE(curve->pen().widthF() > 3, chosen);
        }
    }
    // The axis reaches past the interval's upper end.
    QVERIFY(top >= want.dPrimeCi->high);

    // The case: forced choice on its curve, at the proportion d′ comes from;
    // same–different at the observed proportion, at the d′ of its rates.
    const bool sameDifferent = want.design == Design::SameDifferent;
    // When a correction moves the proportion, the point is drawn on the "corrected" series and
    // "observed" stays empty; otherwise the reverse.
    const bool moved = !sameDifferent && want.usedProportion.value != want.proportionCorrect;
    const QList<QPointF> point = pointsOf(view, moved ? QStringLiteral("corrected") : QStringLiteral("observed"));
    QCOMPARE(point.size(), 1);
    QCOMPARE(point[0].x(), *want.dPrime);
    // Same-different puts the observed proportion at its rates' d′, which need not lie on its
    // curve. Forced choice lies on its curve at the used proportion.
    QCOMPARE(point[0].y(), sameDifferent ? want.proportionCorrect : want.usedProportion.value);
    QVERIFY(pointsOf(view, moved ? QStringLiteral("observed") : QStringLiteral("corrected")).isEmpty());
    // The function for the chosen design, checked against the point with a looser 1e-9.
    const analysis::PsychometricFunction function(want.design, m);
    if (!sameDifferent)
        QVERIFY(std::abs(function.at(point[0].x()).value - point[0].y()) < 1e-9);

    // Its interval along the curve from end to end, or across at the point's height.
    const QList<QPointF> interval = pointsOf(view, QStringLiteral("interval of d′"));
    // The interval needs at least its two ends.
    QVERIFY(interval.size() >= 2);
    // The low end is clipped at 0, where the axis starts, so a negative library bound starts the
    // band at 0.
    QCOMPARE(interval.first().x(), std::max(0.0, want.dPrimeCi->low));
    QCOMPARE(interval.last().x(), want.dPrimeCi->high);
    // Every point lies between the ends. Same-different runs flat at the observed proportion;
    // forced choice follows its curve.
    for (const QPointF& at : interval) {
        QVERIFY(at.x() >= interval.first().x() && at.x() <= interval.last().x());
        if (sameDifferent)
            QCOMPARE(at.y(), want.proportionCorrect);
        else
            QVERIFY(std::abs(function.at(at.x()).value - at.y()) <= 1e-15);
    }
}

void TestWorkbenchDesigns::markersAtTheEdgeAreWhole_data()
{
    // Cases whose marker sits at an edge or corner of the plot; the second column names the series
    // that holds the point.
    QTest::addColumn<Typed>("typed");
    QTest::addColumn<QString>("series");
    QTest::newRow("a proportion correct of 1, corrected")
        << Typed{"2afc", {"1000000", "1000000"}, {}, {}, 2} << "corrected";
    // 10 of 20 in 2-AFC sits at chance, where d′ is 0, on the left edge.
    QTest::newRow("at chance") << Typed{"2afc", {"10", "20"}} << "observed";
    // None correct in triangle puts the point at the bottom-left corner.
    QTest::newRow("none correct, in the corner") << Typed{"triangle", {"0", "30"}} << "observed";
    // 99,999 of 100,000 gives a large d′ on a long axis, near the right and top edges.
    QTest::newRow("all but one correct, on a long axis") << Typed{"tetrad", {"99999", "100000"}} << "observed";
    // Equal counts give same-different a d′ of 0, on the left edge.
    QTest::newRow("same–different at d′ 0") << Typed{"same-different", {"10", "10", "10", "10"}} << "observed";
}

void TestWorkbenchDesigns::markersAtTheEdgeAreWhole()
{
    QFETCH(Typed, typed);
    QFETCH(QString, series);
    enter(typed);
    PsychometricPicture* view = picture();
    // Settled first, so the chart has its final layout before positions are mapped.
    settle();
    auto* points = qobject_cast<QScatterSeries*>(view->series(series));
    QVERIFY(points);
    QCOMPARE(points->count(), 1);
    // plotArea and mapToPosition are both in chart coordinates. The marker's square, centred on
    // the point, must lie wholly inside the plot.
    const QRectF plot = view->chart()->plotArea();
    const QPointF centre = view->chart()->mapToPosition(points->at(0), points);
    QRectF marker(0, 0, points->markerSize(), points->markerSize());
    marker.moveCenter(centre);
    QVERIFY2(plot.contains(marker),
        qPrintable(QStringLiteral("marker at (%1, %2) of size %3 in a plot from (%4, %5) to (%6, %7)")
                       .arg(centre.x())
                       .arg(centre.y())
                       .arg(points->markerSize())
                       .arg(plot.left())
                       .arg(plot.top())
                       .arg(plot.right())
                       .arg(plot.bottom())));
    // The interval's band, as wide as its pen, inside the plot from end to end.
    auto* interval = qobject_cast<QLineSeries*>(view->series(QStringLiteral("interval of d′")));
    QVERIFY(interval);
    // Half the pen width is kept clear at the top and bottom. The adjusted rectangle shrinks only
    // vertically, so a thick band may not poke out.
    const qreal half = interval->pen().widthF() / 2;
    for (const QPointF& at : interval->points()) {
        const QPointF place = view->chart()->mapToPosition(at, interval);
        QVERIFY(plot.adjusted(0, half, 0, -half).contains(place));
    }
}

void TestWorkbenchDesigns::keyNamesOnlyWhatIsDrawn()
{
    // The curves drawn whatever is typed; m-AFC's comes and goes with its alternatives.
    const QStringList curves = curvesWithoutAlternatives();
    // A check that the titles include the triangle and the same-different independent curve.
    QVERIFY(
        curves.contains(QStringLiteral("triangle")) && curves.contains(QStringLiteral("same–different, independent")));
    // A percent correct without trials: no interval, and no key for one.
    enter(Typed{"triangle", {"70 %", ""}});
    PsychometricPicture* view = picture();
    // A percent without trials gives a point but no interval, so the key has no interval entry.
    QCOMPARE(legendNames(view), curves + QStringList{"observed"});
    // With trials, the interval is drawn under the curves and named first.
    type(entry(DesignField::Trials), "60");
    // With 60 trials, the interval entry comes first, named with the default 95 % level.
    QCOMPARE(legendNames(view), QStringList{"95 % interval of d′"} + curves + QStringList{"observed"});
    // A proportion of 1 without a correction has no d′, so no point.
    type(entry(DesignField::Correct), "60");
    // 60 of 60 without correction: no d′, so neither point nor interval has a key.
    QCOMPARE(legendNames(view), curves);
    QVERIFY(view->caption().contains(QStringLiteral("no d′")));
    // Corrected, the point is the corrected one, a square.
    choose(window->design()->inputs()->correction(), 1);
    QCOMPARE(legendNames(view), QStringList{"95 % interval of d′"} + curves + QStringList{"corrected"});
    QCOMPARE(view->legend()->entries().back().swatch, PictureLegend::Swatch::Square);

    // m-AFC is drawn for its alternatives, once they can be used.
    chooseDesign(QStringLiteral("mafc"));
    // Unreadable alternatives draw no m-AFC curve, so the key is just the fixed curves.
    type(entry(DesignField::Alternatives), "x");
    QCOMPARE(legendNames(view), curves);
    // Readable alternatives add a curve titled from the count, "6-AFC".
    type(entry(DesignField::Alternatives), "6");
    QVERIFY(legendNames(view).contains(QStringLiteral("6-AFC")));

    // Each curve's key carries its own pen: colour, dashes and width.
    QSet<QString> looks;
    // For every keyed curve, the key's pen must equal the series pen.
    for (const PictureLegend::Entry& entry : view->legend()->entries()) {
        auto* line = qobject_cast<QLineSeries*>(view->series(entry.name));
        if (!line || !curves.contains(entry.name))
            continue;
        QCOMPARE(entry.pen, line->pen());
        QStringList dashes;
        for (const qreal dash : entry.pen.dashPattern())
            dashes << QString::number(dash);
        // Each curve's colour, style and dash pattern are joined into a string; the set's size
        // equal to the curve count means no two curves look alike.
        looks.insert(
            QStringLiteral("%1 %2 %3").arg(entry.pen.color().name()).arg(entry.pen.style()).arg(dashes.join(',')));
        // Only 2-AFC may use a solid line.
        QVERIFY2(entry.pen.style() != Qt::SolidLine || entry.name == QLatin1String("2-AFC"), qPrintable(entry.name));
    }
    QCOMPARE(looks.size(), curves.size());
}

void TestWorkbenchDesigns::aBadEntryBlanksOnlyWhatNeedsIt_data()
{
    QTest::addColumn<Typed>("typed");
    // The field column is stored as an int and cast back to DesignField in the test.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("reason");
    // Rows that must show a dash in the value column; every other row must show a value.
    QTest::addColumn<QStringList>("absent"); // rows of the table without a value
    QTest::addColumn<bool>("interval");
    // Unreadable trials beside a count: nothing that needs the proportion can be computed.
    QTest::newRow("trials beside a count correct")
        << Typed{"triangle", {"24", "x"}} << int(DesignField::Trials) << "trials: \"x\" is not a number."
        << QStringList{"d′", "proportion correct", "used proportion correct"} << false;
    // A percent carries its own proportion, so bad trials blank no value, only the interval and
    // the standard error.
    QTest::newRow("trials beside a percent correct")
        << Typed{"triangle", {"40 %", "2.5"}} << int(DesignField::Trials)
        << "trials: 2.5 is not a whole number of 1 or more." << QStringList{} << false;
    // 70 correct of 60 trials is rejected on the correct entry.
    QTest::newRow("more correct than trials")
        << Typed{"duo-trio", {"70", "60"}} << int(DesignField::Correct)
        << "correct: 70 is more than the 60 trials; give at most as many correct as trials."
        << QStringList{"d′", "proportion correct", "used proportion correct"} << false;
    // A bare 0.8 is refused as a count, and the message suggests the percent, 80 %.
    QTest::newRow("a proportion without its percent")
        << Typed{"2afc", {"0.8", "40"}} << int(DesignField::Correct)
        << "correct: 0.8 is not a whole number of trials; for a proportion correct, type the percent: 80 %."
        << QStringList{"d′", "proportion correct", "used proportion correct"} << false;
    // Never 0.07 × 100 = 7.000000000000001, nor 100.1 % read and multiplied back.
    QTest::newRow("a small proportion without its percent")
        << Typed{"2afc", {"0.07", "40"}} << int(DesignField::Correct)
        << "correct: 0.07 is not a whole number of trials; for a proportion correct, type the percent: 7 %."
        << QStringList{"d′", "proportion correct", "used proportion correct"} << false;
    // A percent above 100 is refused.
    QTest::newRow("a percent above 100") << Typed{"2afc", {"100.1 %", "40"}} << int(DesignField::Correct)
                                         << "correct: 100.1 % is not between 0 and 100 %."
                                         << QStringList{"d′", "proportion correct", "used proportion correct"} << false;
    // Half an alternative blanks chance as well, because chance depends on the number of
    // alternatives.
    QTest::newRow("alternatives") << Typed{"mafc", {"31", "40"}, "1.5"} << int(DesignField::Alternatives)
                                  << "alternatives: 1.5 is not a whole number of 2 or more."
                                  << QStringList{"d′", "proportion correct", "used proportion correct", "chance"}
                                  << false;
    // A bare 95 as confidence blanks only the interval; the standard error does not use
    // confidence, so it stays.
    QTest::newRow("a confidence as a bare percent")
        << Typed{"triangle", {"24", "60"}, {}, {}, 0, "95"} << int(DesignField::Confidence)
        << "A confidence level is a proportion; did you mean 95 % (0.95)?" << QStringList{} << false;
    // Log-linear without trials: correction has no entry, so entry() returns null and the entry
    // checks in the test are skipped.
    QTest::newRow("a correction without trials")
        << Typed{"abx", {"100 %", ""}, {}, {}, 1} << int(DesignField::Correction)
        << "correction: loglinear needs the number of trials; give correct and trials." << QStringList{"d′"} << false;
    // A negative false alarm count blanks d′, proportion and both rates.
    QTest::newRow("a count of same–different")
        << Typed{"same-different", {"40", "10", "-1", "35"}} << int(DesignField::FalseAlarms)
        << "false alarms: -1 is not a whole number of 0 or more."
        << QStringList{"d′", "proportion correct", "hit rate", "false alarm rate"} << false;
}

void TestWorkbenchDesigns::aBadEntryBlanksOnlyWhatNeedsIt()
{
    QFETCH(Typed, typed);
    QFETCH(int, field);
    QFETCH(QString, reason);
    QFETCH(QStringList, absent);
    enter(typed);
    // The int column is turned back into the field it names.
    const auto bad = static_cast<DesignField>(field);
    QLabel* message = window->design()->inputs()->message();
    // The shared message shows the exact reason.
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), reason);
    // For fields with an entry, the entry carries the reason as its accessible description and
    // shows a mark as an action.
    if (QLineEdit* box = entry(bad)) {
        QCOMPARE(box->accessibleDescription(), reason);
        QVERIFY(!box->actions().isEmpty()); // the mark in the entry
    }
    // No other entry is marked.
    for (const DesignField other :
        {DesignField::Alternatives, DesignField::Correct, DesignField::Trials, DesignField::Hits, DesignField::Misses,
            DesignField::FalseAlarms, DesignField::CorrectRejections, DesignField::Confidence})
        if (other != bad)
            QVERIFY2(entry(other)->actions().isEmpty(), analysis::designFieldName(other));
    // Each row's value cell is a dash exactly when that row is listed as absent.
    for (int row = 0; row < table()->rowCount(); ++row) {
        const QString name = textOf(table(), row, 0);
        QCOMPARE(textOf(table(), row, 1) == QStringLiteral("—"), absent.contains(name));
    }
    // The interval needs the trials and the confidence; the standard error only the trials.
    QCOMPARE(textOf(table(), 0, 2), QStringLiteral("—"));
    // Only a bad confidence leaves the standard error, which needs trials but not a level.
    const bool standardError = bad == DesignField::Confidence;
    QCOMPARE(!table()->item(0, 3)->data(Qt::UserRole).isNull(), standardError);

    // The curves need nothing typed: every one but m-AFC's is drawn.
    PsychometricPicture* view = picture();
    // The curves of designs taking neither alternatives nor a model need no input, so they stay
    // drawn whatever entry is bad.
    for (const analysis::DesignEntry& design : analysis::designCatalogue())
        if (!design.takesAlternatives && !design.takesModel)
            QVERIFY(!pointsOf(view, PsychometricPicture::curveName(design.design)).isEmpty());
    // The observed point is missing exactly when d′ is blank.
    QCOMPARE(pointsOf(view, QStringLiteral("observed")).isEmpty(), absent.contains(QStringLiteral("d′")));

    // Nothing is written from entries that are not all used as typed.
    QTemporaryDir dir;
    QString problem;
    // Export refuses while any entry is bad, names the reason in the problem text, and writes no
    // file.
    QVERIFY(!window->exportResults(dir.filePath("r.json"), ResultFormat::Json, &problem));
    QVERIFY2(problem.contains(reason), qPrintable(problem));
    QVERIFY(!QFile::exists(dir.filePath("r.json")));
}

void TestWorkbenchDesigns::emptyEntriesWaitUntilVisited()
{
    // Triangle, freshly chosen with nothing typed.
    chooseDesign(QStringLiteral("triangle"));
    DesignInputs* inputs = window->design()->inputs();
    // No entry is marked before it has been visited. Every visible empty entry has a placeholder
    // instead.
    for (QLineEdit* box : inputs->findChildren<QLineEdit*>()) {
        QVERIFY2(box->actions().isEmpty(), qPrintable(box->accessibleName()));
        if (box->isVisible() && box->text().isEmpty())
            QVERIFY2(!box->placeholderText().isEmpty(), qPrintable(box->accessibleName()));
    }
    // The message and the picture's caption both prompt for the number correct.
    QVERIFY(inputs->message()->text().startsWith(QStringLiteral("Type the number correct")));
    QVERIFY(picture()->caption().startsWith(QStringLiteral("Type the number correct")));
    // Typing into one entry marks none of the others; leaving one empty marks it.
    type(entry(DesignField::Correct), "24");
    QVERIFY(entry(DesignField::Trials)->actions().isEmpty());
    // Tab moves from correct to trials. Tabbing out of trials while it is empty marks it, and the
    // message reports it missing.
    QTest::keyClick(entry(DesignField::Correct), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), entry(DesignField::Trials));
    QTest::keyClick(entry(DesignField::Trials), Qt::Key_Tab);
    QVERIFY(!entry(DesignField::Trials)->actions().isEmpty());
    QVERIFY(inputs->message()->text().startsWith(QStringLiteral("trials: missing")));
    // What was read is shown beside a percent.
    type(entry(DesignField::Correct), "40 %");
    bool beside = false;
    for (const QLabel* label : inputs->findChildren<QLabel*>())
        beside = beside || (label->isVisible() && label->text() == QStringLiteral("= 0.4"));
    QVERIFY(beside);
}

void TestWorkbenchDesigns::exportsAsTheCommandLineWritesThem()
{
    // Triangle 24 of 60, log-linear, at 90 %.
    const Typed typed{"triangle", {"24", "60"}, {}, {}, 1, "90 %"};
    enter(typed);
    const analysis::DesignCase input = caseOf(typed);
    const analysis::DesignResult want = expected(typed);
    QTemporaryDir dir;
    QString problem;
    // An unopenable file yields "(unreadable)", so the comparison fails with readable text instead
    // of an empty string.
    const auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(unreadable)");
    };

    QVERIFY2(window->exportResults(dir.filePath("r.txt"), ResultFormat::Text, &problem), qPrintable(problem));
    // The text export must match the library's report byte for byte, with default digits.
    QCOMPARE(contents(dir.filePath("r.txt")), analysis::designReport(input, want, analysis::ReportDigits{}));
    QVERIFY(window->exportResults(dir.filePath("r.json"), ResultFormat::Json, &problem));
    const std::string json = contents(dir.filePath("r.json"));
    // The JSON must match the library's JSON exactly; the parsed fields are then checked one by
    // one.
    QCOMPARE(json, analysis::designJson(input, want));
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    QCOMPARE(object["design"].toString(), QStringLiteral("triangle"));
    QCOMPARE(object["correction"].toString(), QStringLiteral("loglinear"));
    // "90 %" is stored as 0.9.
    QCOMPARE(object["confidence"].toDouble(), 0.9); // the percent as read
    QCOMPARE(object["d_prime"].toDouble(), *want.dPrime);

    QVERIFY(window->exportResults(dir.filePath("r.csv"), ResultFormat::Csv, &problem));
    // Read back with the library's CSV reader: a header record, then one data record of the same
    // width.
    std::ifstream csv(dir.filePath("r.csv").toStdString());
    analysis::CsvReader reader(csv);
    analysis::CsvRecord header;
    analysis::CsvRecord row;
    QVERIFY(reader.next(header) && reader.next(row));
    QCOMPARE(header.fields.size(), row.fields.size());
    // Looks a column up by header name; a missing name gives "(no column)", which fails the
    // comparison.
    const auto column = [&](const std::string& name) {
        const auto found = std::find(header.fields.begin(), header.fields.end(), name);
        return found == header.fields.end() ? std::string("(no column)")
                                            : row.fields.at(static_cast<std::size_t>(found - header.fields.begin()));
    };
    QCOMPARE(header.fields.front(), std::string("design"));
    QCOMPARE(column("correct"), std::string("24"));
    QCOMPARE(column("trials"), std::string("60"));
    // Numbers are written in their shortest text form.
    QCOMPARE(column("d_prime"), analysis::shortestText(*want.dPrime));
    QCOMPARE(column("d_prime_ci_high"), analysis::shortestText(want.dPrimeCi->high));
    QCOMPARE(column("used_proportion_correct"), analysis::shortestText(want.usedProportion.value));
    QCOMPARE(column("confidence"), std::string("0.9"));
    // The error column exists and is empty for a valid case.
    QCOMPARE(column("error"), std::string());

    // Copying puts the same report on the clipboard as plain text and the same JSON under
    // application/json.
    window->copyResults();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    QCOMPARE(copied->text().toStdString(), analysis::designReport(input, want, analysis::ReportDigits{}));
    QCOMPARE(copied->data("application/json").toStdString(), analysis::designJson(input, want));
    // The suggested name joins the prefix, the design and the counts.
    QCOMPARE(window->suggestedName(QStringLiteral("varnelle")), QStringLiteral("varnelle-triangle-24-60"));

    // The picture, as PNG 16 cm wide at 300 dpi and as SVG.
    picture();
    settle();
    // Settled before the picture is exported, so the chart is laid out.
    QVERIFY2(window->design()->exportPicture(dir.filePath("p.png"), &problem), qPrintable(problem));
    const QImage image(dir.filePath("p.png"));
    // 16 cm at 300 dpi: 16 / 2.54 × 300 = 1889.76, rounded to 1890 pixels.
    QCOMPARE(image.width(), 1890);
    QSet<QRgb> colours;
    // Samples every eighth pixel each way; more than five colours means something was drawn.
    for (int y = 0; y < image.height(); y += 8)
        for (int x = 0; x < image.width(); x += 8)
            colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() > 5, "the PNG holds a picture, not a blank");
    // The SVG export names the picture in its title element.
    QVERIFY(window->design()->exportPicture(dir.filePath("p.svg"), &problem));
    const QByteArray svg = QByteArray::fromStdString(contents(dir.filePath("p.svg")));
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.contains("<title>Psychometric functions</title>"));

    // A percent correct is written as the proportion it was read as.
    choose(window->design()->inputs()->correction(), 0); // which without trials has nothing to correct
    // "40 %" with trials emptied: the case is now a proportion without trials.
    type(entry(DesignField::Correct), "40 %");
    type(entry(DesignField::Trials), "");
    // The JSON input holds the proportion 0.4 and no trials key.
    QVERIFY(window->exportResults(dir.filePath("pc.json"), ResultFormat::Json, &problem));
    const QJsonObject percent = QJsonDocument::fromJson(QByteArray::fromStdString(contents(dir.filePath("pc.json"))))
                                    .object()["input"]
                                    .toObject();
    QCOMPARE(percent["proportion_correct"].toDouble(), 0.4);
    QVERIFY(!percent.contains("trials"));
}

void TestWorkbenchDesigns::pictureExportsFromCtrlE()
{
    QTemporaryDir dir;
    // The dialog opens in the temporary folder, so the file lands there.
    QSettings().setValue("export/folder", dir.path());
    enter(Typed{"same-different", {"40", "10", "15", "35"}, {}, "differencing"});
    QLineEdit* hits = entry(DesignField::Hits);
    // Focus starts in an entry, to show that Ctrl+E works from there and types nothing into it.
    hits->setFocus();
    QString suggested;
    // Runs when the modal file dialog appears. It records the suggested file, moves the type list
    // down one (to SVG), names the file "functions" and accepts.
    whenDialogOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        suggested = dialog->selectedFiles().value(0);
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down); // SVG
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("functions"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::keyClick(hits, Qt::Key_E, Qt::ControlModifier);
    // QTRY_VERIFY polls until the file appears or its timeout passes.
    QTRY_VERIFY(QFile::exists(dir.filePath("functions.svg")));
    // The suggested name joins the design, the model and the four counts, with PNG as the default
    // type.
    QCOMPARE(QFileInfo(suggested).fileName(),
        QStringLiteral("psychometric-functions-same-different-differencing-40-10-15-35.png"));
    // The shortcut left the hits entry's text unchanged.
    QCOMPARE(hits->text(), QStringLiteral("40"));
}

void TestWorkbenchDesigns::accessibleNamesKeysAndHelp()
{
    // m-AFC, the only design showing alternatives.
    chooseDesign(QStringLiteral("mafc"));
    QStringList names;
    // findChildren also returns hidden widgets, so the same-different names count even while m-AFC
    // is shown.
    for (const auto* widget : window->design()->inputs()->findChildren<QWidget*>())
        if (!widget->accessibleName().isEmpty())
            names << widget->accessibleName();
    for (const char* name : {"alternatives", "correct", "trials", "model", "hits", "misses", "false alarms",
             "correct rejections", "correction", "confidence"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
    QCOMPARE(table()->accessibleName(), QStringLiteral("Results"));
    QCOMPARE(picture()->accessibleName(), QStringLiteral("Psychometric functions"));
    // Every row name has a tooltip of more than 30 characters, and the same text as What's This.
    for (int row = 0; row < table()->rowCount(); ++row) {
        const QTableWidgetItem* name = table()->item(row, 0);
        QVERIFY2(name->toolTip().length() > 30, qPrintable(name->text()));
        QCOMPARE(name->whatsThis(), name->toolTip());
    }
    // The d′ row's tooltip cites its source.
    QVERIFY(table()->item(0, 0)->toolTip().contains(QStringLiteral("Green and Swets (1966)")));

    // Tab goes from the list through the design's entries in order.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    designList()->setFocus();
    QStringList visited;
    // Six stops from the list. Hidden same-different inputs are skipped, so the order is design,
    // alternatives, correct, trials, correction, confidence.
    for (int i = 0; i < 6; ++i) {
        visited << QApplication::focusWidget()->accessibleName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, (QStringList{"design", "alternatives", "correct", "trials", "correction", "confidence"}));
    // Access keys: the list, and an entry of each design.
    QTest::keyClick(window->windowHandle(), Qt::Key_G, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), designList());
    QTest::keyClick(window->windowHandle(), Qt::Key_I, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), entry(DesignField::Trials));
    chooseDesign(QStringLiteral("same-different"));
    QTest::keyClick(window->windowHandle(), Qt::Key_O, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), window->design()->inputs()->model());
    QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), entry(DesignField::FalseAlarms));

    // F1 opens the help page at the designs, each with its source.
    QTest::keyClick(entry(DesignField::Hits), Qt::Key_F1);
    auto* page = window->findChild<QTextBrowser*>(QStringLiteral("helpText"));
    QVERIFY(page && page->isVisible());
    const QString text = page->toPlainText();
    // Every catalogue design's list name, function and source appear on the page.
    for (const analysis::DesignEntry& design : analysis::designCatalogue())
        for (const std::string_view line : {design.listName, design.function, design.source})
            QVERIFY2(text.contains(QString::fromUtf8(line.data(), qsizetype(line.size()))), line.data());
    for (const char* line : {"triangle (oddity)", "Frijters (1979); Ennis (1993)", "delta method", "Wald"})
        QVERIFY2(text.contains(QString::fromUtf8(line)), line);
    // The yes–no section is still on the page.
    QVERIFY(text.contains(QStringLiteral("What the measures mean"))); // the yes–no measures stay on the page
    // The page opens scrolled down, at the designs.
    QVERIFY(page->verticalScrollBar()->value() > 0); // opened at the designs
}

void TestWorkbenchDesigns::remembersTheDesignAndItsChoicesNotTheData()
{
    // m-AFC with 3 alternatives, 1/(2N), confidence 0.9.
    enter(Typed{"mafc", {"31", "40"}, "3", {}, 2, "0.9"});
    // The closed window leaves its settings behind, and the new one reads them back.
    window->close();
    window = std::make_unique<WorkbenchWindow>();
    QVERIFY(window->design()->isChosen());
    QCOMPARE(designList()->currentData().toString(), QStringLiteral("mafc"));
    QCOMPARE(entry(DesignField::Alternatives)->text(), QStringLiteral("3"));
    // Correction index 2 is stored as "half".
    QCOMPARE(window->design()->inputs()->correction()->currentData().toString(), QStringLiteral("half"));
    QCOMPARE(entry(DesignField::Confidence)->text(), QStringLiteral("0.9"));
    // The counts are not remembered; correct and trials come back empty.
    QCOMPARE(entry(DesignField::Correct)->text(), QString());
    QCOMPARE(entry(DesignField::Trials)->text(), QString());
    // The yes–no choices are kept apart from the design's.
    QCOMPARE(QString::fromStdString(window->inputs()->optionTexts().correction), QStringLiteral("none"));

    chooseDesign(QStringLiteral("same-different"));
    // Model index 1 is differencing, as the check below expects.
    choose(window->design()->inputs()->model(), 1);
    // Choosing yes–no last means the next window opens outside design mode, yet it still restores
    // the same-different model.
    chooseDesign(QStringLiteral("yes-no"));
    window->close();
    window = std::make_unique<WorkbenchWindow>();
    QVERIFY(!window->design()->isChosen());
    QCOMPARE(window->design()->inputs()->model()->currentData().toString(), QStringLiteral("differencing"));
    // The design chosen last comes back with the menu.
    window->design()->chooseDesign();
    QCOMPARE(designList()->currentData().toString(), QStringLiteral("same-different"));
}

void TestWorkbenchDesigns::fitsSmallScreens()
{
    // From a rating table, the tallest of yes–no's inputs, in a window as
    // small as an 800 × 600 screen leaves room for.
    auto* kind = window->inputs()->findChild<QComboBox*>(QStringLiteral("dataKind"));
    QVERIFY(kind);
    kind->setCurrentIndex(kind->findText(QStringLiteral("rating table")));
    window->resize(760, 520);
    settle();
    chooseDesign(QStringLiteral("triangle"));
    settle();
    // Walks up from the design inputs to the enclosing scroll area.
    auto* scroll = window->design()->inputs()->parentWidget();
    while (scroll && !qobject_cast<QScrollArea*>(scroll))
        scroll = scroll->parentWidget();
    QVERIFY(scroll);
    // Yes–no's side, out of sight, does not make the design's scroll.
    QCOMPARE(qobject_cast<QScrollArea*>(scroll)->verticalScrollBar()->maximum(), 0);

    chooseDesign(QStringLiteral("same-different"));
    settle();
    // The window's smallest size, the larger of its minimum size and size hint, fits within 800 ×
    // 560.
    const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize());
    QVERIFY2(smallest.width() <= 800 && smallest.height() <= 560,
        qPrintable(QStringLiteral("%1 × %2").arg(smallest.width()).arg(smallest.height())));
    // At 800 × 600 every input of the design is in view, whole, and so is every row of the table.
    window->resize(800, 600);
    settle();
    const QWidget* viewport = qobject_cast<QScrollArea*>(scroll)->viewport();
    // Each visible entry or list is mapped into the viewport and must lie wholly inside it.
    for (const QWidget* input : window->design()->inputs()->findChildren<QWidget*>()) {
        if (!input->isVisible() || !(qobject_cast<const QLineEdit*>(input) || qobject_cast<const QComboBox*>(input)))
            continue;
        const QRect at(input->mapTo(viewport, QPoint()), input->size());
        QVERIFY2(viewport->rect().contains(at), qPrintable(input->accessibleName()));
    }
    QCOMPARE(qobject_cast<QScrollArea*>(scroll)->verticalScrollBar()->maximum(), 0);
    // The last result row is fully inside the table's viewport.
    const QRect lastRow = table()->visualItemRect(table()->item(table()->rowCount() - 1, 0));
    QVERIFY(table()->viewport()->rect().contains(lastRow));
    // The picture keeps at least 180 pixels of height.
    QVERIFY(picture()->height() >= 180);
}

// QTEST_MAIN supplies main(), which creates the application and runs every slot. The .moc include
// is needed because a Q_OBJECT class is declared in this file.
QTEST_MAIN(TestWorkbenchDesigns)
#include "test_workbench_designs.moc"
