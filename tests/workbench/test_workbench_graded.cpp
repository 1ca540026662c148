// Graded data in the workbench as a user drives it: a rating table typed,
// pasted and reshaped with buttons and keys; score files as people make them,
// read off the window's thread; the cut-off moved with its keys. Every
// figure against the ROC library and analyse(), the pictures read back, the
// exports parsed back.
#include "analysis/numbers/normal_distribution.h"
#include "analysis/numbers/number_format.h"
#include "analysis/roc/cutoff_csv.h"
#include "analysis/roc/cutoff_table.h"
#include "analysis/roc/rating_analysis.h"
#include "analysis/roc/rating_exports.h"
#include "analysis/roc/roc_measures.h"
#include "analysis/roc/score_analysis.h"
#include "analysis/roc/score_exports.h"
#include "analysis/roc/score_file.h"
#include "analysis/two_by_two/analyse.h"
#include "analysis/two_by_two/result_fields.h"
#include "workbench/common/table_copy.h"
#include "workbench/designs/design_inputs.h"
#include "workbench/designs/design_mode.h"
#include "workbench/designs/design_results.h"
#include "workbench/graded/graded_mode.h"
#include "workbench/graded/graded_results.h"
#include "workbench/graded/graded_roc_picture.h"
#include "workbench/graded/rating_table_editor.h"
#include "workbench/graded/scores_source.h"
#include "workbench/pictures/picture.h"
#include "workbench/pictures/picture_legend.h"
#include "workbench/window/workbench_window.h"
#include "workbench/yes_no/inputs_panel.h"
#include "workbench/yes_no/results_panel.h"
#include "workbench_test.h"

#include <QClipboard>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScatterSeries>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QValueAxis>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

using namespace varnelle;
using namespace varnelle::workbench;
using namespace workbench_test;
using analysis::Field;

namespace {

const QStringList hanleySignal{"3", "2", "2", "11", "33"};
const QStringList hanleyNoise{"33", "6", "6", "11", "2"};

// The access letters a person can press in the window as it stands, each with
// the texts that own it: buddied labels and buttons on show, and the menus.
QMap<QChar, QStringList> accessLetters(QMainWindow& window)
{
    QMap<QChar, QStringList> owners;
    const auto add = [&owners](const QString& text) {
        for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0 && at + 1 < text.size();
             at = text.indexOf(QLatin1Char('&'), at + 2))
            if (text.at(at + 1) != QLatin1Char('&')) {
                owners[text.at(at + 1).toLower()] << QString(text).remove(QLatin1Char('&')).replace('\n', ' ');
                return;
            }
    };
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible() && label->buddy())
            add(label->text());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisible())
            add(button->text());
    for (const QAction* menu : window.menuBar()->actions())
        add(menu->text());
    return owners;
}

// The file as varnelle-cli scores reads it, for the figures to compare with.
analysis::ScoreFile scoreFile(const QString& path, const analysis::ScoreFileSettings& settings)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    auto read = analysis::readScoreFile(in, settings);
    return std::get<analysis::ScoreFile>(std::move(read));
}

} // namespace

class TestWorkbenchGraded : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void categoriesComeAndGoWithButtonsAndKeys();
    void pastedCountsFillTheTable_data();
    void pastedCountsFillTheTable();
    void ratingTableEqualsTheLibrary_data();
    void ratingTableEqualsTheLibrary();
    void aTypoBlanksOnlyTheRatingAnalysis();
    void fittedCurvesAreTheBinormalCurves();
    void zRocLineHasSlopeB();
    void keysNameOnlyWhatIsDrawn();
    void scoreFilesAsPeopleWriteThem_data();
    void scoreFilesAsPeopleWriteThem();
    void aBadScoreFileSaysWhy_data();
    void aBadScoreFileSaysWhy();
    void truthValuesAsTheLibraryReadsThem();
    void eachScoreHasItsOwnDirection();
    void cutoffKeysVisitEveryScore();
    void cutoffFeedsTheTwoByTwo();
    void youdenPointAndItsButton();
    void twoScoresAreCompared();
    void anotherConfidenceKeepsTheCases();
    void ratingExportsAreTheCommandLines();
    void scoreExportsAreTheCommandLines();
    void aMillionCasesKeepTheWindowAnswering();
    void aWindowClosedDuringAReadFreesItsThreads();
    void accessibleNamesAndKeys();
    void aGradedItemLeavesTheDesign();
    void accessKeysDifferOnEveryPage();
    void pagesAreNeverCut();
    void remembersChoicesNotData();
    void copyTheTableCopiesTheTableOnShow_data();
    void copyTheTableCopiesTheTableOnShow();
    void everyPictureItemShowsAPicture_data();
    void everyPictureItemShowsAPicture();
    void everyPictureIsDrawnWhole_data();
    void everyPictureIsDrawnWhole();

private:
    // Counts, a rating table, a scores file or a design on show, each with
    // data; the counts are typed in every case, so that yes–no has a case.
    void showMode(const QString& mode);
    // "yes-no" and "design" name those modes' tables; other names are object names.
    QTableWidget* tableNamed(const QString& name) const;
    void chooseRatings();
    void typeTable(const QStringList& signal, const QStringList& noise);
    // Opens a file of scores as the window does and waits until it is read.
    void openScores(const QString& path);
    RatingTableEditor* editor() const { return window->graded()->ratings(); }
    ScoresSource* source() const { return window->graded()->scores(); }
    QTableWidget* rocTable() const { return window->findChild<QTableWidget*>(QStringLiteral("ROC results")); }
    Picture* shown(GradedMode::Tab tab);

    std::unique_ptr<WorkbenchWindow> window;
    QTemporaryDir settingsDir;
    QTemporaryDir files;
};

void TestWorkbenchGraded::initTestCase()
{
    QVERIFY(settingsDir.isValid());
    QVERIFY(files.isValid());
    workbench_test::startLikeTheProgram(settingsDir.path(), QStringLiteral("WorkbenchGraded"));
}

void TestWorkbenchGraded::init()
{
    QSettings().clear();
    window = std::make_unique<WorkbenchWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestWorkbenchGraded::cleanup()
{
    window.reset();
}

void TestWorkbenchGraded::chooseRatings()
{
    // By keyboard, in the list that chooses the kind of data.
    auto* kind = window->inputs()->findChild<QComboBox*>(QStringLiteral("dataKind"));
    QVERIFY(kind);
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Home);
    while (kind->currentText() != QLatin1String("rating table") && kind->currentIndex() + 1 < kind->count())
        QTest::keyClick(kind, Qt::Key_Down);
    QCOMPARE(window->graded()->kind(), GradedMode::Kind::Ratings);
}

void TestWorkbenchGraded::typeTable(const QStringList& signal, const QStringList& noise)
{
    while (editor()->categories() < signal.size())
        QTest::mouseClick(editor()->addButton(), Qt::LeftButton);
    while (editor()->categories() > signal.size())
        QTest::mouseClick(editor()->removeButton(), Qt::LeftButton);
    for (const bool isSignal : {true, false})
        for (int category = 0; category < signal.size(); ++category) {
            QLineEdit* cell = editor()->cell({isSignal, category});
            QVERIFY(cell);
            cell->setFocus();
            cell->selectAll();
            QTest::keyClick(cell, Qt::Key_Backspace);
            QTest::keyClicks(cell, (isSignal ? signal : noise).value(category));
        }
}

void TestWorkbenchGraded::openScores(const QString& path)
{
    window->graded()->choose(GradedMode::Kind::Scores);
    QSignalSpy changed(source(), &ScoresSource::scoresChanged);
    QString problem;
    QVERIFY2(source()->open(path, &problem), qPrintable(problem));
    QTRY_VERIFY_WITH_TIMEOUT(!source()->loading(), 20000);
    QVERIFY(changed.count() >= 2); // the read begun, then ended
}

Picture* TestWorkbenchGraded::shown(GradedMode::Tab tab)
{
    window->pictureTabs()->setCurrentIndex(window->graded()->tabIndex(tab));
    return window->graded()->picture(tab);
}

void TestWorkbenchGraded::categoriesComeAndGoWithButtonsAndKeys()
{
    chooseRatings();
    RatingTableEditor* table = editor();
    QSignalSpy changed(table, &RatingTableEditor::changed);
    QCOMPARE(table->categories(), 5);
    typeTable({"1", "2", "3", "4", "5"}, {"50", "40", "30", "20", "10"});

    // Ctrl++ in the second category adds an empty one after it; the rest move down.
    QLineEdit* second = table->cell({false, 1});
    second->setFocus();
    changed.clear();
    QTest::keyClick(second, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(table->categories(), 6);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(table->cell({true, 2})->text(), QString());
    QCOMPARE(table->cell({false, 3})->text(), QStringLiteral("30"));
    QCOMPARE(QApplication::focusWidget(), table->cell({false, 2})); // the new cell, to type into
    QVERIFY(!window->graded()->ratingAnalysis()); // an empty category is missing, not 0
    QTest::keyClicks(table->cell({false, 2}), QStringLiteral("0"));
    QTest::keyClicks(table->cell({true, 2}), QStringLiteral("0"));
    QVERIFY(window->graded()->ratingAnalysis());
    QCOMPARE(window->graded()->ratingAnalysis()->categoriesGiven, std::size_t(6));

    // Ctrl+− takes away the category of the cell being typed into.
    table->cell({true, 0})->setFocus();
    QTest::keyClick(table->cell({true, 0}), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(table->categories(), 5);
    QCOMPARE(table->cell({true, 0})->text(), QStringLiteral("2"));
    QCOMPARE(window->graded()->ratingAnalysis()->categoriesGiven, std::size_t(5));

    // The buttons act on the last category; down to two and up to twenty.
    auto* add = window->findChild<QPushButton*>(QStringLiteral("addCategory"));
    auto* remove = window->findChild<QPushButton*>(QStringLiteral("removeCategory"));
    QVERIFY(add && remove);
    while (remove->isEnabled())
        QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(table->categories(), RatingTableEditor::fewestCategories);
    QCOMPARE(table->cell({false, 1})->text(), QStringLiteral("0"));
    QTest::keyClick(table->cell({true, 0}), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(table->categories(), RatingTableEditor::fewestCategories);
    while (add->isEnabled())
        QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(table->categories(), RatingTableEditor::mostCategories);
    QCOMPARE(table->cell({true, 19})->accessibleName(), QStringLiteral("signal counts, rating 20 of 20"));

    // Up and Down move between categories; Tab goes down the signal counts, then the noise counts.
    table->cell({true, 0})->setFocus();
    QTest::keyClick(table->cell({true, 0}), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), table->cell({true, 1}));
    table->cell({true, 19})->setFocus();
    QTest::keyClick(table->cell({true, 19}), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), table->cell({false, 0}));
}

void TestWorkbenchGraded::pastedCountsFillTheTable_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("intoSignal");
    QTest::addColumn<QStringList>("signal");
    QTest::addColumn<QStringList>("noise");
    QTest::newRow("a list") << "3, 2, 2, 11, 33" << true << hanleySignal << QStringList{"", "", "", "", ""};
    QTest::newRow("a spreadsheet's column, more than the categories")
        << "33\n6\n6\n11\n2\n1\n"
        << false << QStringList{"", "", "", "", "", ""} << QStringList{"33", "6", "6", "11", "2", "1"};
    QTest::newRow("a block of two columns")
        << "3\t33\r\n2\t6\r\n2\t6\r\n11\t11\r\n33\t2" << true << hanleySignal << hanleyNoise;
}

void TestWorkbenchGraded::pastedCountsFillTheTable()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, intoSignal);
    QFETCH(QStringList, signal);
    QFETCH(QStringList, noise);
    chooseRatings();
    QApplication::clipboard()->setText(clipboard);
    QLineEdit* first = editor()->cell({intoSignal, 0});
    first->setFocus();
    QTest::keyClick(first, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor()->categories(), static_cast<int>(signal.size()));
    for (int category = 0; category < signal.size(); ++category) {
        QCOMPARE(editor()->cell({true, category})->text(), signal[category]);
        QCOMPARE(editor()->cell({false, category})->text(), noise[category]);
    }
    QCOMPARE(window->graded()->ratingAnalysis().has_value(), !signal.contains(QString()) && !noise.contains(QString()));
}

void TestWorkbenchGraded::ratingTableEqualsTheLibrary_data()
{
    QTest::addColumn<QStringList>("signal");
    QTest::addColumn<QStringList>("noise");
    QTest::addColumn<QString>("confidence");
    QTest::newRow("Hanley and McNeil") << hanleySignal << hanleyNoise << "0.95";
    QTest::newRow("at 90 %") << hanleySignal << hanleyNoise << "90 %";
    QTest::newRow("empty categories merged")
        << QStringList{"3", "0", "2", "2", "11", "33"} << QStringList{"33", "0", "6", "6", "11", "2"} << "0.95";
    QTest::newRow("two categories: no unequal-variance fit")
        << QStringList{"12", "28"} << QStringList{"30", "10"} << "0.95";
    QTest::newRow("the unequal-variance fit runs off")
        << QStringList{"3", "2", "2"} << QStringList{"6", "1", "0"} << "0.95";
}

void TestWorkbenchGraded::ratingTableEqualsTheLibrary()
{
    QFETCH(QStringList, signal);
    QFETCH(QStringList, noise);
    QFETCH(QString, confidence);
    chooseRatings();
    typeTable(signal, noise);
    QLineEdit* level = window->inputs()->entry(Field::Confidence);
    level->selectAll();
    QTest::keyClicks(level, confidence);

    analysis::RatingTable table;
    for (int i = 0; i < signal.size(); ++i) {
        table.signal.push_back(signal[i].toDouble());
        table.noise.push_back(noise[i].toDouble());
    }
    const double level01 = confidence.contains('%') ? 0.9 : confidence.toDouble();
    const auto want = std::get<analysis::RatingAnalysis>(analysis::analyseRatings(table, level01));
    QVERIFY(window->graded()->ratingAnalysis());

    QTableWidget* measures = rocTable();
    QVERIFY(measures);
    QCOMPARE(measures->horizontalHeaderItem(2)->text(),
        QStringLiteral("%1 % interval").arg(QString::number(level01 * 100, 'g', 12)));
    // The library's rows, each with its value, or the absent mark where its fit is absent.
    const auto rows = analysis::ratingMeasureRows(want);
    QCOMPARE(measures->rowCount(), int(rows.size()));
    for (int row = 0; row < measures->rowCount(); ++row) {
        const analysis::RatingMeasureRow& expected = rows[std::size_t(row)];
        QCOMPARE(textOf(measures, row, 0), QString::fromUtf8(expected.name.data(), qsizetype(expected.name.size())));
        if (expected.value)
            QCOMPARE(valueOf(measures, row, 1), *expected.value);
        else
            QCOMPARE(textOf(measures, row, 1), QStringLiteral("—"));
    }
    QCOMPARE(textOf(measures, 0, 0), QStringLiteral("AUC (empirical)"));
    QCOMPARE(valueOf(measures, 0, 1), want.empirical.auc); // the very double
    QCOMPARE(measures->item(0, 2)->data(Qt::UserRole).toList().value(0).toDouble(), want.empirical.ci->low);
    QCOMPARE(valueOf(measures, 0, 3), *want.empirical.se);
    QVERIFY(measures->item(0, 2)->toolTip().contains(QStringLiteral("DeLong")));
    QVERIFY(measures->item(0, 0)->toolTip().contains(QStringLiteral("Hanley and McNeil (1982)")));
    if (const auto& fit = want.unequalVariance) {
        QCOMPARE(valueOf(measures, 1, 1), fit->a);
        QCOMPARE(valueOf(measures, 1, 3), fit->aSe);
        QCOMPARE(valueOf(measures, 2, 1), fit->b);
        QCOMPARE(valueOf(measures, 3, 1), fit->az);
        QCOMPARE(measures->item(3, 2)->data(Qt::UserRole).toList().value(1).toDouble(), fit->azCi.high);
        QCOMPARE(valueOf(measures, 4, 1), fit->dA);
        QCOMPARE(valueOf(measures, 4, 3), fit->dASe);
    } else {
        for (int row = 1; row <= 4; ++row)
            QCOMPARE(textOf(measures, row, 1), QStringLiteral("—"));
        QCOMPARE(measures->item(1, 1)->toolTip(), QStringLiteral("No fit: the notes say why."));
    }
    QCOMPARE(valueOf(measures, 5, 1), want.equalVariance->dPrime);
    QCOMPARE(measures->item(5, 2)->data(Qt::UserRole).toList().value(0).toDouble(), want.equalVariance->dPrimeCi.low);

    auto* fits = window->findChild<QTableWidget*>(QStringLiteral("Fits"));
    QVERIFY(fits);
    QCOMPARE(fits->rowCount(), 3);
    if (want.unequalVariance) {
        QCOMPARE(valueOf(fits, 0, 2), want.unequalVariance->fit.g2);
        QCOMPARE(fits->item(0, 3)->data(Qt::UserRole).toInt(), want.unequalVariance->fit.df);
    }
    QCOMPARE(valueOf(fits, 1, 2), want.equalVariance->fit.g2);
    QCOMPARE(fits->item(1, 3)->data(Qt::UserRole).toInt(), want.equalVariance->fit.df);
    if (want.equalVariance->fit.p)
        QCOMPARE(valueOf(fits, 1, 4), *want.equalVariance->fit.p);
    if (want.equalVsUnequal)
        QCOMPARE(valueOf(fits, 2, 4), *want.equalVsUnequal->p);
    else
        QCOMPARE(textOf(fits, 2, 2), QStringLiteral("—"));

    // The notes say why a fit is missing, and what was merged.
    QStringList notes;
    for (const std::string& note : want.notes)
        notes << QStringLiteral("• ") + QString::fromStdString(note);
    QCOMPARE(window->graded()->results()->notes()->text(), notes.join('\n'));
    QCOMPARE(window->graded()->results()->labelledNotes()->isVisible(), !notes.isEmpty());
    // No 2×2 table: its table, rates and pictures give way.
    QVERIFY(!window->current());
    QVERIFY(!window->results()->measures()->isVisible());
    QVERIFY(!window->results()->rates()->isVisible());
    QVERIFY(!window->pictureTabs()->isTabVisible(WorkbenchWindow::Distributions));
    QVERIFY(!window->inputs()->entry(Field::BaseRate)->isEnabled());
}

void TestWorkbenchGraded::aTypoBlanksOnlyTheRatingAnalysis()
{
    chooseRatings();
    typeTable(hanleySignal, hanleyNoise);
    QVERIFY(window->graded()->ratingAnalysis());
    auto* message = window->findChild<QLabel*>(QStringLiteral("ratingsMessage"));
    QVERIFY(message);

    // A count that is not one: that cell marked, the line says why, the analysis goes.
    QLineEdit* cell = editor()->cell({false, 2});
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("6,5"));
    const QString reason = QStringLiteral("noise counts, rating 3 of 5: \"6,5\" is not a number; use a point: 6.5.");
    QCOMPARE(cell->accessibleDescription(), reason);
    QVERIFY(!cell->actions().isEmpty());
    QCOMPARE(message->text(), reason);
    QVERIFY(!window->graded()->ratingAnalysis());
    QCOMPARE(rocTable()->rowCount(), 0);
    QVERIFY(pointsOf(shown(GradedMode::Tab::RocCurve), QStringLiteral("rating cut-offs")).isEmpty());
    for (int category = 0; category < 5; ++category)
        if (category != 2)
            QVERIFY(editor()->cell({false, category})->actions().isEmpty());
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("6.5"));
    QCOMPARE(cell->accessibleDescription(),
        QStringLiteral("noise counts, rating 3 of 5: 6.5 is not a whole number of 0 or more."));

    // Mended, the mark goes and the analysis comes back.
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("6"));
    QVERIFY(cell->actions().isEmpty());
    QVERIFY(window->graded()->ratingAnalysis());
    QVERIFY(!message->isVisible());

    // A confidence that cannot be used takes the intervals and standard errors, not the estimates.
    QLineEdit* level = window->inputs()->entry(Field::Confidence);
    level->selectAll();
    QTest::keyClicks(level, QStringLiteral("95"));
    QVERIFY(!level->actions().isEmpty());
    QCOMPARE(textOf(rocTable(), 0, 1), QStringLiteral("0.8932"));
    QCOMPARE(textOf(rocTable(), 0, 2), QStringLiteral("—"));
    QCOMPARE(textOf(rocTable(), 0, 3), QString());
    QCOMPARE(rocTable()->horizontalHeaderItem(2)->text(), QStringLiteral("Interval"));
    QString problem;
    QVERIFY(!window->exportResults(files.filePath("r.json"), ResultFormat::Json, &problem));
    QVERIFY(!problem.isEmpty());

    // An empty cell is marked only once it has been typed into or left.
    chooseRatings();
    QTest::mouseClick(editor()->addButton(), Qt::LeftButton);
    QVERIFY(editor()->cell({true, 5})->actions().isEmpty());
    editor()->cell({true, 5})->setFocus();
    QCOMPARE(QApplication::focusWidget(), editor()->cell({true, 5}));
    QTest::keyClick(editor()->cell({true, 5}), Qt::Key_Tab);
    QCOMPARE(editor()->cell({true, 5})->accessibleDescription(),
        QStringLiteral("signal counts, rating 6 of 6: missing; 0 for a rating never given."));
}

void TestWorkbenchGraded::fittedCurvesAreTheBinormalCurves()
{
    chooseRatings();
    typeTable(hanleySignal, hanleyNoise);
    const auto& analysed = *window->graded()->ratingAnalysis();
    Picture* roc = shown(GradedMode::Tab::RocCurve);
    QVERIFY(roc);
    const auto check = [&](const QString& name, double intercept, double slope) {
        const QList<QPointF> curve = pointsOf(roc, name);
        QVERIFY2(curve.size() > 100, qPrintable(name));
        QCOMPARE(curve.front(), QPointF(0, 0));
        QCOMPARE(curve.back(), QPointF(1, 1));
        int inside = 0;
        for (const QPointF& at : curve) {
            if (at.x() <= 0 || at.x() >= 1)
                continue;
            ++inside;
            const double expected = analysis::normalCdf(intercept + slope * analysis::normalQuantile(at.x()));
            QVERIFY2(std::abs(at.y() - expected) < 1e-9,
                qPrintable(QStringLiteral("%1 at F = %2: %3, not %4").arg(name).arg(at.x()).arg(at.y()).arg(expected)));
        }
        QVERIFY(inside > 100);
    };
    check(QStringLiteral("unequal-variance fit"), analysed.unequalVariance->a, analysed.unequalVariance->b);
    check(QStringLiteral("equal-variance fit"), analysed.equalVariance->dPrime, 1);
    // The empirical curve through every point of the table, from corner to corner.
    QList<QPointF> empirical{{0, 0}};
    for (const analysis::RocPoint& at : analysed.points)
        empirical.append({at.falseAlarmRate, at.hitRate});
    QCOMPARE(pointsOf(roc, QStringLiteral("rating cut-offs")), empirical.mid(1));
    empirical.append({1, 1});
    QCOMPARE(pointsOf(roc, QStringLiteral("empirical")), empirical);
    QVERIFY(roc->caption().contains(QStringLiteral("AUC = 0.8932")));
    // ROC space is a square.
    const QRectF plot = roc->chart()->plotArea();
    QVERIFY2(std::abs(plot.width() - plot.height()) <= 2,
        qPrintable(QStringLiteral("%1 × %2").arg(plot.width()).arg(plot.height())));
}

void TestWorkbenchGraded::zRocLineHasSlopeB()
{
    chooseRatings();
    typeTable(hanleySignal, hanleyNoise);
    const auto& analysed = *window->graded()->ratingAnalysis();
    Picture* zroc = shown(GradedMode::Tab::ZRoc);
    QVERIFY(zroc);
    const QList<QPointF> line = pointsOf(zroc, QStringLiteral("unequal-variance fit"));
    QCOMPARE(line.size(), 2);
    const double slope = (line[1].y() - line[0].y()) / (line[1].x() - line[0].x());
    QVERIFY(std::abs(slope - analysed.unequalVariance->b) < 1e-12);
    QVERIFY(std::abs(line[0].y() - (analysed.unequalVariance->a + slope * line[0].x())) < 1e-12);
    const QList<QPointF> equal = pointsOf(zroc, QStringLiteral("equal-variance fit"));
    QVERIFY(std::abs((equal[1].y() - equal[0].y()) / (equal[1].x() - equal[0].x()) - 1) < 1e-12);
    // The points in z, and the slope written under the picture and in its key.
    const QList<QPointF> points = pointsOf(zroc, QStringLiteral("rating cut-offs"));
    QCOMPARE(points.size(), static_cast<qsizetype>(analysed.points.size()));
    QCOMPARE(points[0].y(), analysis::normalQuantile(analysed.points[0].hitRate));
    QVERIFY(zroc->caption().contains(QStringLiteral("z(H) = 1.6568 + 0.7130·z(F)")));
    QVERIFY(legendNames(zroc).contains(QStringLiteral("unequal-variance fit (slope b = 0.7130)")));
    // Every point and the line's ends inside the plot.
    auto* x = qobject_cast<QValueAxis*>(zroc->chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(x);
    for (const QPointF& at : points)
        QVERIFY(at.x() > x->min() && at.x() < x->max());

    // A point at a rate of 0 or 1 has no z: counted under the picture, not drawn.
    typeTable({"0", "5", "20"}, {"10", "8", "0"});
    QVERIFY(zroc->caption().contains(QStringLiteral("at a rate of 0 or 1 cannot be drawn in z")));
}

void TestWorkbenchGraded::keysNameOnlyWhatIsDrawn()
{
    chooseRatings();
    typeTable({"12", "28"}, {"30", "10"}); // two categories: the equal-variance fit only
    Picture* roc = shown(GradedMode::Tab::RocCurve);
    QCOMPARE(legendNames(roc), (QStringList{"chance", "equal-variance fit", "empirical ROC", "rating cut-offs"}));
    typeTable(hanleySignal, hanleyNoise);
    QCOMPARE(legendNames(roc),
        (QStringList{"chance", "unequal-variance fit", "equal-variance fit", "empirical ROC", "rating cut-offs"}));
    // Each in a style of its own: the fits tell apart without colour.
    const auto entries = roc->legend()->entries();
    QVERIFY(entries[1].pen.style() != entries[2].pen.style());
    QVERIFY(entries[0].pen.style() != entries[3].pen.style());

    const QString path =
        writeFile(files, QStringLiteral("two.csv"), "truth,a,b\n1,0.9,3\n0,0.2,1\n1,0.6,2\n0,0.4,2.5\n");
    openScores(path);
    QCOMPARE(legendNames(roc), (QStringList{"chance", "a", "largest Youden's J", "cut-off"}));
    auto* second = window->findChild<QComboBox*>(QStringLiteral("second_score_column"));
    QVERIFY(second);
    second->setCurrentIndex(second->findText(QStringLiteral("b")));
    QTRY_VERIFY(!source()->loading());
    QCOMPARE(legendNames(roc), (QStringList{"chance", "b", "a", "largest Youden's J", "cut-off"}));
}

void TestWorkbenchGraded::scoreFilesAsPeopleWriteThem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("truth");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("positive"); // the value chosen for the user, or by the test when it is not
    QTest::addColumn<int>("cases");
    QTest::addColumn<QString>("note");
    // pandas' to_csv: the index first, its header empty.
    QTest::newRow("pandas") << QByteArray(",truth,score,age\n0,1,0.81,40\n1,0,0.42,51\n2,1,0.77,38\n3,0,0.13,60\n4,1,"
                                          "0.42,45\n5,0,0.51,29\n")
                            << "truth"
                            << "score"
                            << "" << 6 << "";
    // R's write.csv: every header and text quoted, NA for a missing score.
    QTest::newRow("R write.csv") << QByteArray(
                                        "\"\",\"outcome\",\"s100b\"\n\"1\",\"Good\",0.13\n\"2\",\"Poor\",0.14\n\"3\","
                                        "\"Good\",NA\n\"4\",\"Poor\",0.44\n\"5\",\"Good\",0.1\n\"6\",\"Poor\",0.2\n")
                                 << "outcome"
                                 << "s100b"
                                 << "Poor" << 5 << "left out";
    // A spreadsheet in a decimal-comma country: semicolons, and a byte-order mark.
    QTest::newRow("semicolons and decimal commas")
        << QByteArray("\xEF\xBB\xBFPatient;Diagnosis;Marker\r\nA;yes;1,5\r\nB;no;0,7\r\nC;yes;2,25\r\nD;no;0,7\r\nE;no;"
                      "1,1\r\n")
        << "Diagnosis"
        << "Marker"
        << "" << 5 << "";
}

void TestWorkbenchGraded::scoreFilesAsPeopleWriteThem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, truth);
    QFETCH(QString, score);
    QFETCH(QString, positive);
    QFETCH(int, cases);
    QFETCH(QString, note);
    const QString path = writeFile(files, QStringLiteral("cases.csv"), bytes);
    openScores(path);
    auto* truthList = window->findChild<QComboBox*>(QStringLiteral("truth_column"));
    auto* scoreList = window->findChild<QComboBox*>(QStringLiteral("score_column"));
    auto* positiveList = window->findChild<QComboBox*>(QStringLiteral("positive_value"));
    QVERIFY(truthList && scoreList && positiveList);
    // The columns are found by their names and their contents.
    QCOMPARE(truthList->currentText(), truth);
    QCOMPARE(scoreList->currentText(), score);
    if (QString(QTest::currentDataTag()) == QLatin1String("R write.csv")) {
        // Good and Poor: neither plainly means the condition, so the user chooses.
        QCOMPARE(positiveList->currentIndex(), 0);
        QVERIFY2(
            source()->message().contains(QStringLiteral("“Condition when truth is”")), qPrintable(source()->message()));
        positiveList->setCurrentIndex(positiveList->findData(positive));
        QTRY_VERIFY(!source()->loading());
    }
    QCOMPARE(positiveList->currentData().toString(), positive);
    QVERIFY2(source()->scores(), qPrintable(source()->message()));

    analysis::ScoreFileSettings settings;
    settings.truth = truth.toStdString();
    settings.scores = {score.toStdString()};
    if (!positive.isEmpty())
        settings.positive = positive.toStdString();
    const auto file = scoreFile(path, settings);
    const auto want = std::get<analysis::ScoreAnalysis>(analysis::analyseScores(file, 0.95));
    const analysis::ScoreAnalysis& got = source()->scores()->analysis;
    QCOMPARE(static_cast<int>(got.positives + got.negatives), cases);
    QCOMPARE(got.columns.front().auc.auc, want.columns.front().auc.auc);
    QCOMPARE(valueOf(rocTable(), 0, 1), want.columns.front().auc.auc);
    QCOMPARE(textOf(rocTable(), 0, 0), QStringLiteral("AUC (empirical), %1").arg(score));
    QCOMPARE(valueOf(rocTable(), 0, 3), *want.columns.front().auc.se);
    if (!note.isEmpty())
        QVERIFY2(window->graded()->results()->notes()->text().contains(note),
            qPrintable(window->graded()->results()->notes()->text()));

    // Another column chosen: read again, with the same cases.
    if (QString(QTest::currentDataTag()) == QLatin1String("pandas")) {
        scoreList->setCurrentIndex(scoreList->findText(QStringLiteral("age")));
        QVERIFY(source()->loading());
        QTRY_VERIFY(!source()->loading());
        QCOMPARE(textOf(rocTable(), 0, 0), QStringLiteral("AUC (empirical), age"));
    }
}

void TestWorkbenchGraded::aBadScoreFileSaysWhy_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << false << "is empty; it needs a header row";
    QTest::newRow("one column") << QByteArray("score\n0.5\n0.7\n") << false << "has a single column";
    QTest::newRow("words for the truth") << QByteArray("status,score\nwell,1\nill,2\nwell,3\n") << true
                                         << "“Condition when truth is”";
    QTest::newRow("one class only") << QByteArray("truth,score\n1,0.5\n1,0.7\n") << true << "without the condition";
}

void TestWorkbenchGraded::aBadScoreFileSaysWhy()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opens);
    QFETCH(QString, message);
    const QString path = writeFile(files, QStringLiteral("bad.csv"), bytes);
    window->graded()->choose(GradedMode::Kind::Scores);
    QString problem;
    QCOMPARE(source()->open(path, &problem), opens);
    if (!opens) {
        QVERIFY2(problem.contains(message), qPrintable(problem));
        return;
    }
    auto* positive = window->findChild<QComboBox*>(QStringLiteral("positive_value"));
    QVERIFY(positive);
    if (QString(QTest::currentDataTag()) == QLatin1String("words for the truth")) {
        // A column of words needs its value chosen: the reason, until it is.
        positive->setCurrentIndex(0);
    }
    QTRY_VERIFY(!source()->loading());
    QVERIFY(!source()->scores());
    auto* line = window->findChild<QLabel*>(QStringLiteral("scoresMessage"));
    QVERIFY(line);
    QVERIFY2(line->text().contains(message), qPrintable(line->text()));
    QVERIFY(!line->text().contains(QStringLiteral("--"))); // no command-line options in the window's words
    QVERIFY(!window->current());
    Picture* roc = shown(GradedMode::Tab::RocCurve);
    QVERIFY(pointsOf(roc, QStringLiteral("empirical")).isEmpty());
    QVERIFY(roc->caption().contains(message));
}

void TestWorkbenchGraded::truthValuesAsTheLibraryReadsThem()
{
    auto* positive = window->findChild<QComboBox*>(QStringLiteral("positive_value"));
    auto* negative = window->findChild<QComboBox*>(QStringLiteral("negative_value"));
    auto* line = window->findChild<QLabel*>(QStringLiteral("scoresMessage"));
    QVERIFY(positive && negative && line);
    const auto items = [](const QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };

    // Malignant and benign: listed in order, and neither chosen for the user.
    openScores(writeFile(files, QStringLiteral("mb.csv"), "diagnosis,radius\nM,17\nB,12\nB,13\nM,20\nB,11\n"));
    QCOMPARE(items(positive), (QStringList{"1, true or yes", "B", "M"}));
    QCOMPARE(positive->currentIndex(), 0);
    QVERIFY(!source()->scores());
    QVERIFY2(line->text().contains(R"(holds "B" (3 cases) and "M" (2 cases))") &&
            line->text().contains(QStringLiteral("under “Condition when truth is”")) && !line->text().contains("--"),
        qPrintable(line->text()));
    positive->setCurrentIndex(positive->findData(QStringLiteral("M")));
    QTRY_VERIFY(!source()->loading());
    QVERIFY2(source()->scores(), qPrintable(source()->message()));
    QCOMPARE(source()->scores()->analysis.positives, std::uint64_t(2));
    QCOMPARE(source()->scores()->analysis.columns.front().auc.auc, 1.0);

    // A word that plainly means the condition is chosen.
    openScores(writeFile(files, QStringLiteral("words.csv"), "status,marker\nhealthy,1\ndisease,3\nhealthy,2\n"));
    QCOMPARE(positive->currentData().toString(), QStringLiteral("disease"));
    QVERIFY(source()->scores());

    // Three values: the one that means the absence of the condition is asked for, then the rest left out.
    openScores(writeFile(files, QStringLiteral("grades.csv"), "grade,score\n0,1\n1,3\n2,5\n0,2\n1,4\n2,0\n"));
    QVERIFY(!negative->isEnabled());
    positive->setCurrentIndex(positive->findData(QStringLiteral("1")));
    QTRY_VERIFY(!source()->loading());
    QVERIFY(negative->isEnabled());
    QVERIFY(!source()->scores());
    QVERIFY2(line->text().contains(QStringLiteral("with 1 chosen, choose the value that means its absence under "
                                                  "“No condition when truth is”")) &&
            !line->text().contains("--"),
        qPrintable(line->text()));
    negative->setCurrentIndex(negative->findData(QStringLiteral("1")));
    QVERIFY(source()->message().contains(QStringLiteral("No condition when truth is: choose a value other than")));
    negative->setCurrentIndex(negative->findData(QStringLiteral("0")));
    QTRY_VERIFY(!source()->loading());
    QVERIFY2(source()->scores(), qPrintable(source()->message()));
    QCOMPARE(source()->scores()->analysis.positives + source()->scores()->analysis.negatives, std::uint64_t(4));
    const QString notes = window->graded()->results()->notes()->text();
    QVERIFY2(notes.contains(QStringLiteral("2 rows whose truth is neither the value chosen under “Condition when truth "
                                           "is” nor the one under “No condition when truth is” were left out")) &&
            !notes.contains("--"),
        qPrintable(notes));
}

void TestWorkbenchGraded::eachScoreHasItsOwnDirection()
{
    // Made-up births shaped like MASS::birthwt: lower weights (lwt) and more
    // premature labours (ptl) both mean a low birth weight.
    const QString path = writeFile(files, QStringLiteral("low_weight.csv"),
        readAll(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/low_weight.csv").toUtf8());
    openScores(path);
    auto* score = window->findChild<QComboBox*>(QStringLiteral("score_column"));
    auto* second = window->findChild<QComboBox*>(QStringLiteral("second_score_column"));
    QVERIFY(score && second);
    // Each score's box is the Tab after its list.
    QCOMPARE(score->nextInFocusChain()->accessibleName(), QStringLiteral("lower scores mean the condition"));
    QCOMPARE(second->nextInFocusChain()->accessibleName(), QStringLiteral("lower second scores mean the condition"));
    score->setCurrentIndex(score->findText(QStringLiteral("lwt")));
    second->setCurrentIndex(second->findText(QStringLiteral("ptl")));
    source()->setLowerIsPositive(true, 0);
    QTRY_VERIFY(!source()->loading());
    const analysis::ScoreAnalysis* analysed = &source()->scores()->analysis;
    QCOMPARE(analysed->columns[0].direction, analysis::ScoreDirection::LowerIsPositive);
    QCOMPARE(analysed->columns[1].direction, analysis::ScoreDirection::HigherIsPositive);
    // pROC's roc.test with lwt ">" and ptl "<" (data/generate_roc_directions_reference.R).
    QCOMPARE(textOf(rocTable(), 4, 1), QStringLiteral("0.9535"));
    auto* bestCutoffs = window->findChild<QTableWidget*>(QStringLiteral("Best cut-offs"));
    QVERIFY(bestCutoffs);
    QCOMPARE(bestCutoffs->horizontalHeaderItem(0)->text(), QStringLiteral("Best cut-off"));
    QCOMPARE(textOf(bestCutoffs, 0, 0), QStringLiteral("best cut-off, lwt (score ≤)"));
    QCOMPARE(textOf(bestCutoffs, 1, 0), QStringLiteral("best cut-off, ptl (score ≥)"));
    QCOMPARE(valueOf(bestCutoffs, 0, 1), 120.0);

    // Both lower: ptl's area falls below 0.5, it loses its best cut-off, and
    // the notes say, in the window's words, which box to tick.
    source()->setLowerIsPositive(true, 1);
    QTRY_VERIFY(!source()->loading());
    analysed = &source()->scores()->analysis;
    QVERIFY(analysed->columns[1].auc.auc < 0.5 && !analysed->columns[1].youden);
    QCOMPARE(bestCutoffs->horizontalHeaderItem(0)->text(), QStringLiteral("Best cut-off (score ≤)"));
    QVERIFY(bestCutoffs->item(1, 1)->toolTip().contains(QStringLiteral("notes say why")));
    const QString notes = window->graded()->results()->notes()->text();
    QVERIFY2(notes.contains(QStringLiteral("compare them again with “Lower is positive” ticked for lwt alone")) &&
            notes.contains(QStringLiteral("clear “Lower is positive” for ptl")) && !notes.contains("--"),
        qPrintable(notes));

    // A first score without a best cut-off: the slider starts at one end and the button waits.
    score->setCurrentIndex(score->findText(QStringLiteral("ptl")));
    second->setCurrentIndex(0);
    QTRY_VERIFY(!source()->loading());
    QCOMPARE(source()->youdenIndex(), -1);
    QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("youden"))->isEnabled());
    QVERIFY(source()->cutoff());
}

void TestWorkbenchGraded::cutoffKeysVisitEveryScore()
{
    const QString path = writeFile(
        files, QStringLiteral("asah.csv"), readAll(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/asah.csv").toUtf8());
    openScores(path);
    auto* slider = window->findChild<QSlider*>(QStringLiteral("cutoff"));
    QVERIFY(slider);
    QVERIFY(slider->isEnabled());
    QSignalSpy moved(source(), &ScoresSource::cutoffChanged);

    // Home, then Right to the end: every distinct score, from the strictest.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Home);
    std::vector<double> visited{source()->cutoff()->threshold};
    for (int step = 0; step < 1000 && slider->value() < slider->maximum(); ++step) {
        QTest::keyClick(slider, Qt::Key_Right);
        visited.push_back(source()->cutoff()->threshold);
    }
    const auto file = scoreFile(path, [] {
        analysis::ScoreFileSettings settings;
        settings.truth = "outcome";
        settings.scores = {"s100b"};
        return settings;
    }());
    std::vector<double> scores;
    for (const auto& ranked : file.scores.front().ranked())
        scores.push_back(file.scores.front().scoreOf(ranked.key()));
    std::sort(scores.begin(), scores.end(), std::greater<>());
    scores.erase(std::unique(scores.begin(), scores.end()), scores.end());
    QCOMPARE(visited, scores);
    QCOMPARE(moved.count(), static_cast<int>(scores.size())); // Home, and each step after it
    // Page Up and Page Down move a twentieth of the way; End goes to the most lenient.
    QTest::keyClick(slider, Qt::Key_Home);
    QTest::keyClick(slider, Qt::Key_PageUp);
    QCOMPARE(slider->value(), std::max(1, static_cast<int>(scores.size()) / 20));
    QTest::keyClick(slider, Qt::Key_PageDown);
    QCOMPARE(slider->value(), 0);
    QTest::keyClick(slider, Qt::Key_End);
    const analysis::Cutoff last = *source()->cutoff();
    QCOMPARE(last.falseNegatives + last.trueNegatives, std::uint64_t(0)); // every case called positive
}

void TestWorkbenchGraded::cutoffFeedsTheTwoByTwo()
{
    const QString path = writeFile(
        files, QStringLiteral("asah.csv"), readAll(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/asah.csv").toUtf8());
    openScores(path);
    QLineEdit* baseRate = window->inputs()->entry(Field::BaseRate);
    baseRate->setFocus();
    QTest::keyClicks(baseRate, QStringLiteral("0.3"));
    auto* slider = window->findChild<QSlider*>(QStringLiteral("cutoff"));
    QVERIFY(slider);
    analysis::CutoffSettings settings;
    settings.baseRate = 0.3;
    const analysis::RankedScores& ranked = source()->scores()->file.scores.front();
    std::vector<analysis::Cutoff> every;
    analysis::forEachCutoff(ranked, [&every](const analysis::Cutoff& cutoff) { every.push_back(cutoff); });
    QCOMPARE(slider->maximum() + 1, static_cast<int>(every.size()));

    for (const int index : {0, 7, slider->maximum() / 2, slider->maximum()}) {
        slider->setValue(index);
        const analysis::Cutoff& at = every[static_cast<std::size_t>(index)];
        const auto row = std::get<analysis::CutoffRow>(analysis::cutoffRow(at, settings));
        QVERIFY(window->current());
        // The counts the entries would hold, and every measure analyse() gives them.
        const auto* counts = std::get_if<analysis::Counts>(&window->current()->input.observations);
        QVERIFY(counts);
        QCOMPARE(counts->hits, static_cast<double>(at.truePositives));
        QCOMPARE(counts->misses, static_cast<double>(at.falseNegatives));
        QCOMPARE(counts->falseAlarms, static_cast<double>(at.falsePositives));
        QCOMPARE(counts->correctRejections, static_cast<double>(at.trueNegatives));
        QCOMPARE(window->current()->sensitivity, row.measures.sensitivity);
        QCOMPARE(window->current()->specificity, row.measures.specificity);
        QCOMPARE(window->current()->ppv, row.measures.ppv);
        analysis::CaseInput input;
        input.observations = *counts;
        input.baseRate = 0.3;
        const auto direct = std::get<analysis::AnalysisResult>(analysis::analyse(input, {}));
        const auto rows = analysis::measureRows(direct);
        QTableWidget* table = window->results()->measures();
        QVERIFY(table->isVisible());
        // Its title says which cut-off the table is of.
        const QString title = QStringLiteral("Results at the cut-off, positive at a score ≥ %1")
                                  .arg(QString::fromStdString(analysis::shortestText(at.threshold)));
        QCOMPARE(window->results()->labelledMeasures()->findChild<QLabel*>()->text().remove(QLatin1Char('&')), title);
        for (int r = 0; r < table->rowCount(); ++r) {
            const auto& measure = rows[static_cast<std::size_t>(r)];
            if (measure.value)
                QCOMPARE(valueOf(table, r, 1), *measure.value);
            else
                QCOMPARE(textOf(table, r, 1), QStringLiteral("—"));
        }
        // The pictures of the 2×2 table show the same case.
        auto* roc = window->picture(WorkbenchWindow::Roc);
        QCOMPARE(
            pointsOf(roc, QStringLiteral("observed")).value(0), QPointF(direct.rawFalseAlarmRate, direct.rawHitRate));
        // And the ROC curve marks the cut-off on the curve.
        Picture* curve = shown(GradedMode::Tab::RocCurve);
        QCOMPARE(
            pointsOf(curve, QStringLiteral("cut-off")).value(0), QPointF(at.falsePositiveRate(), at.sensitivity()));
    }
    // Typed counts again: the results are the entries'.
    window->inputs()->setKind(0);
    workbench_test::settle();
    QCOMPARE(window->results()->labelledMeasures()->findChild<QLabel*>()->text(), QStringLiteral("Res&ults"));
}

void TestWorkbenchGraded::youdenPointAndItsButton()
{
    const QString path = writeFile(
        files, QStringLiteral("asah.csv"), readAll(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/asah.csv").toUtf8());
    openScores(path);
    const analysis::RankedScores& ranked = source()->scores()->file.scores.front();
    const analysis::YoudenCutoff best = analysis::largestYouden(ranked);
    QCOMPARE(best.cutoff.threshold, 0.22); // as varnelle-cli scores says of the aSAH data
    // The cut-off starts at the largest J.
    QCOMPARE(source()->cutoff()->threshold, best.cutoff.threshold);
    Picture* roc = shown(GradedMode::Tab::RocCurve);
    QCOMPARE(pointsOf(roc, QStringLiteral("largest Youden's J")),
        QList<QPointF>{QPointF(1 - best.specificity, best.sensitivity)});
    auto* bestCutoffs = window->findChild<QTableWidget*>(QStringLiteral("Best cut-offs"));
    QVERIFY(bestCutoffs);
    QCOMPARE(valueOf(bestCutoffs, 0, 1), best.cutoff.threshold);
    QCOMPARE(valueOf(bestCutoffs, 0, 4), best.youdenJ);

    auto* slider = window->findChild<QSlider*>(QStringLiteral("cutoff"));
    auto* button = window->findChild<QPushButton*>(QStringLiteral("youden"));
    QVERIFY(slider && button);
    slider->setValue(0);
    QVERIFY(source()->cutoff()->threshold != best.cutoff.threshold);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(source()->cutoff()->threshold, best.cutoff.threshold);
    QCOMPARE(window->current()->sensitivity, best.sensitivity);
}

void TestWorkbenchGraded::twoScoresAreCompared()
{
    const QString path = writeFile(
        files, QStringLiteral("asah.csv"), readAll(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/asah.csv").toUtf8());
    openScores(path);
    auto* score = window->findChild<QComboBox*>(QStringLiteral("score_column"));
    auto* second = window->findChild<QComboBox*>(QStringLiteral("second_score_column"));
    QVERIFY(score && second);
    score->setCurrentIndex(score->findText(QStringLiteral("s100b")));
    second->setCurrentIndex(second->findText(QStringLiteral("ndka")));
    QTRY_VERIFY(!source()->loading());
    QVERIFY(source()->scores());
    const auto& comparison = source()->scores()->analysis.comparison;
    QVERIFY(comparison);
    QCOMPARE(textOf(rocTable(), 2, 0), QStringLiteral("AUC difference, s100b − ndka"));
    QCOMPARE(valueOf(rocTable(), 2, 1), comparison->difference);
    QCOMPARE(valueOf(rocTable(), 2, 3), *comparison->se);
    QCOMPARE(valueOf(rocTable(), 4, 1), *comparison->p);
    QCOMPARE(textOf(rocTable(), 4, 1), QStringLiteral("0.1643")); // pROC's roc.test
    QVERIFY(rocTable()->item(2, 0)->toolTip().contains(QStringLiteral("DeLong")));
    // The same column twice is refused in words.
    second->setCurrentIndex(second->findText(QStringLiteral("s100b")));
    QVERIFY(!source()->scores());
    QVERIFY(source()->message().contains(QStringLiteral("Compare with")));
}

void TestWorkbenchGraded::anotherConfidenceKeepsTheCases()
{
    const QString path = writeFile(
        files, QStringLiteral("asah.csv"), readAll(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/asah.csv").toUtf8());
    openScores(path);
    auto* slider = window->findChild<QSlider*>(QStringLiteral("cutoff"));
    QVERIFY(slider);
    slider->setValue(5);
    const analysis::ScoreFile* before = &source()->scores()->file;
    QLineEdit* level = window->inputs()->entry(Field::Confidence);
    level->setFocus();
    level->selectAll();
    QTest::keyClicks(level, QStringLiteral("90 %"));
    // The areas are found again; meanwhile the table and the cut-off's measures stay.
    QVERIFY(source()->scores());
    QVERIFY(window->current());
    QTRY_VERIFY(!source()->loading());
    QVERIFY(&source()->scores()->file != before);
    QCOMPARE(source()->cutoffIndex(), 5);
    const auto want = std::get<analysis::ScoreAnalysis>(analysis::analyseScores(source()->scores()->file, 0.9));
    QCOMPARE(rocTable()->horizontalHeaderItem(2)->text(), QStringLiteral("90 % interval"));
    QCOMPARE(rocTable()->item(0, 2)->data(Qt::UserRole).toList().value(0).toDouble(), want.columns.front().auc.ci->low);
}

void TestWorkbenchGraded::ratingExportsAreTheCommandLines()
{
    chooseRatings();
    typeTable(hanleySignal, hanleyNoise);
    const analysis::RatingTable table{{3, 2, 2, 11, 33}, {33, 6, 6, 11, 2}};
    const auto want = std::get<analysis::RatingAnalysis>(analysis::analyseRatings(table, 0.95));
    QString problem;
    QVERIFY2(window->exportResults(files.filePath("r.txt"), ResultFormat::Text, &problem), qPrintable(problem));
    QCOMPARE(readAll(files.filePath("r.txt")).toStdString(), analysis::ratingReport(table, want, 0.95));
    QVERIFY(window->exportResults(files.filePath("r.json"), ResultFormat::Json, &problem));
    const QJsonObject json = QJsonDocument::fromJson(readAll(files.filePath("r.json")).toUtf8()).object();
    QCOMPARE(json["auc"].toDouble(), want.empirical.auc);
    QCOMPARE(json["unequal_variance"].toObject()["b"].toDouble(), want.unequalVariance->b);
    QVERIFY(window->exportResults(files.filePath("r.csv"), ResultFormat::Csv, &problem));
    const QStringList lines = readAll(files.filePath("r.csv")).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QStringLiteral("signal_1,signal_2")));
    QVERIFY(lines[0].contains(QStringLiteral("uv_az")));
    QVERIFY(lines[1].contains(QString::fromStdString(analysis::shortestText(want.unequalVariance->az))));

    // The pictures through the same export as the others, named by the table.
    shown(GradedMode::Tab::ZRoc);
    QCOMPARE(window->suggestedName(QStringLiteral("zROC")), QStringLiteral("zroc-ratings-3-2-2-11-33-33-6-6-11-2"));
    for (const auto tab : {GradedMode::Tab::RocCurve, GradedMode::Tab::ZRoc}) {
        const int index = window->graded()->tabIndex(tab);
        QVERIFY2(window->graded()->exportPicture(index, files.filePath("p.png"), &problem), qPrintable(problem));
        const QImage image(files.filePath("p.png"));
        QCOMPARE(image.width(), 1890);
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 8)
            for (int x = 0; x < image.width(); x += 8)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 5, "the PNG holds a picture");
        QVERIFY(window->graded()->exportPicture(index, files.filePath("p.svg"), &problem));
        QVERIFY(readAll(files.filePath("p.svg")).contains(QStringLiteral("<svg")));
    }

    window->copyResults();
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->text().toStdString(), analysis::ratingReport(table, want, 0.95));
}

void TestWorkbenchGraded::scoreExportsAreTheCommandLines()
{
    const QString path = writeFile(
        files, QStringLiteral("asah.csv"), readAll(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/asah.csv").toUtf8());
    openScores(path);
    QLineEdit* baseRate = window->inputs()->entry(Field::BaseRate);
    baseRate->setFocus();
    QTest::keyClicks(baseRate, QStringLiteral("10 %"));
    const LoadedScores& loaded = *source()->scores();
    QString problem;
    QVERIFY2(window->exportResults(files.filePath("s.txt"), ResultFormat::Text, &problem), qPrintable(problem));
    QCOMPARE(readAll(files.filePath("s.txt")).toStdString(), analysis::scoreReport(loaded.analysis));
    QVERIFY(window->exportResults(files.filePath("s.json"), ResultFormat::Json, &problem));
    QCOMPARE(readAll(files.filePath("s.json")).toStdString(), analysis::scoreJson(loaded.analysis));

    // The CSV is the cut-off table, as --cutoffs writes it, with the base rate as read.
    QVERIFY(window->exportResults(files.filePath("cutoffs.csv"), ResultFormat::Csv, &problem));
    analysis::CutoffSettings settings;
    settings.baseRate = 0.1;
    std::ostringstream want;
    const analysis::LabelledScores table{"s100b", &loaded.file.scores.front()};
    analysis::writeCutoffCsv(std::span(&table, 1), settings, 2, want);
    QCOMPARE(readAll(files.filePath("cutoffs.csv")).toStdString(), want.str());
    QVERIFY(want.str().find("ppv") != std::string::npos);
    QCOMPARE(window->suggestedName(QStringLiteral("cutoffs")), QStringLiteral("cutoffs-asah-s100b"));
    // A picture of the 2×2 table is named by its cut-off too.
    window->pictureTabs()->setCurrentIndex(WorkbenchWindow::Roc);
    QCOMPARE(window->suggestedName(QStringLiteral("ROC space")), QStringLiteral("roc-space-asah-s100b-cut0.22"));
}

void TestWorkbenchGraded::aMillionCasesKeepTheWindowAnswering()
{
    // A million cases, about 17 MB: read off the window's thread, with its progress shown.
    const QString path = files.filePath(QStringLiteral("million.csv"));
    {
        std::ofstream out(path.toStdString());
        out << "id,truth,score\n";
        std::mt19937_64 random(7);
        std::normal_distribution<double> normal;
        char line[64];
        for (int i = 0; i < 1'000'000; ++i) {
            const bool condition = i % 3 == 0;
            std::snprintf(
                line, sizeof line, "%d,%d,%.5f\n", i, condition ? 1 : 0, normal(random) + (condition ? 1 : 0));
            out << line;
        }
    }
    window->graded()->choose(GradedMode::Kind::Scores);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(source()->open(path));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("open took %1 ms").arg(clock.elapsed())));
    QVERIFY(source()->loading());
    auto* progress = window->findChild<QWidget*>(QStringLiteral("scoresProgress"));
    QVERIFY(progress && progress->isVisible());
    // The event loop goes on while the file is read: a timer keeps its beat.
    qint64 longestGap = 0;
    qint64 last = clock.elapsed();
    QTimer beat;
    connect(&beat, &QTimer::timeout, this, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - last);
        last = clock.elapsed();
    });
    beat.start(10);
    QTRY_VERIFY_WITH_TIMEOUT(!source()->loading(), 60000);
    beat.stop();
    qInfo("read a million cases in %.2f s; the longest wait between beats was %lld ms", source()->scores()->seconds,
        longestGap);
    QVERIFY2(longestGap < 500, qPrintable(QStringLiteral("%1 ms").arg(longestGap)));
    QCOMPARE(source()->scores()->analysis.positives + source()->scores()->analysis.negatives, std::uint64_t(1'000'000));
    QVERIFY(!progress->isVisible());
    // The cut-off moves at once over so many thresholds.
    auto* slider = window->findChild<QSlider*>(QStringLiteral("cutoff"));
    QVERIFY(slider && slider->maximum() > 100000);
    shown(GradedMode::Tab::RocCurve);
    clock.restart();
    slider->setFocus();
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(slider, Qt::Key_Right);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms for 20 keys").arg(clock.elapsed())));
    QVERIFY(pointsOf(window->graded()->picture(GradedMode::Tab::RocCurve), QStringLiteral("empirical")).size() <= 4002);
}

void TestWorkbenchGraded::aWindowClosedDuringAReadFreesItsThreads()
{
    // A window closed while it reads a file, or after a read has ended but
    // before the end is reported, waits for the read and frees its thread.
    const QString path = writeFile(files, QStringLiteral("closed.csv"), "truth,score\n1,0.9\n0,0.2\n1,0.6\n0,0.4\n");
    for (const bool endedUnreported : {false, true}) {
        if (!window)
            init();
        window->graded()->choose(GradedMode::Kind::Scores);
        QString problem;
        QVERIFY2(source()->open(path, &problem), qPrintable(problem));
        const QList<QThread*> threads = window->findChildren<QThread*>();
        QVERIFY(!threads.isEmpty());
        int freed = 0;
        for (QThread* thread : threads) {
            connect(thread, &QObject::destroyed, [&freed] { ++freed; });
            if (endedUnreported)
                QVERIFY(thread->wait(QDeadlineTimer(20000)));
        }
        window.reset();
        QCOMPARE(freed, threads.size());
    }
}

void TestWorkbenchGraded::accessibleNamesAndKeys()
{
    chooseRatings();
    QCOMPARE(editor()->cell({true, 0})->accessibleName(), QStringLiteral("signal counts, rating 1 of 5"));
    QCOMPARE(editor()->cell({false, 4})->accessibleName(), QStringLiteral("noise counts, rating 5 of 5"));
    for (const char* name : {"score column", "truth column", "cut-off", "second score column", "positive value",
             "negative value", "lower scores mean the condition", "lower second scores mean the condition"}) {
        bool found = false;
        for (const QWidget* widget : window->findChildren<QWidget*>())
            found = found || widget->accessibleName() == QLatin1String(name);
        QVERIFY2(found, name);
    }
    // The access key of the signal column reaches its first cell; Ctrl+5 and Ctrl+6 the pictures.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), editor()->cell({true, 0}));
    QTest::keyClick(window->windowHandle(), Qt::Key_6, Qt::ControlModifier);
    QCOMPARE(window->pictureTabs()->currentIndex(), window->graded()->tabIndex(GradedMode::Tab::ZRoc));
    QTest::keyClick(window->windowHandle(), Qt::Key_5, Qt::ControlModifier);
    QCOMPARE(window->pictureTabs()->currentIndex(), window->graded()->tabIndex(GradedMode::Tab::RocCurve));
    // Back to counts: the yes–no pictures come back, the graded ones go.
    window->graded()->choose(GradedMode::Kind::YesNo);
    QVERIFY(window->pictureTabs()->currentIndex() < WorkbenchWindow::PictureCount);
    QVERIFY(!window->pictureTabs()->isTabVisible(window->graded()->tabIndex(GradedMode::Tab::RocCurve)));
    QVERIFY(window->results()->measures()->isVisible());
}

void TestWorkbenchGraded::aGradedItemLeavesTheDesign()
{
    // A rating table typed, then a design chosen: the graded data are kept
    // out of sight, and Ctrl+5 brings them back with their ROC curve.
    chooseRatings();
    typeTable(hanleySignal, hanleyNoise);
    auto* design = window->findChild<QComboBox*>(QStringLiteral("design"));
    QVERIFY(design);
    design->setCurrentIndex(design->findData(QStringLiteral("triangle")));
    QVERIFY(window->design()->isChosen());
    QVERIFY(!editor()->isVisible());
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window->windowHandle(), Qt::Key_5, Qt::ControlModifier);
    QVERIFY(!window->design()->isChosen());
    QCOMPARE(window->graded()->kind(), GradedMode::Kind::Ratings);
    QVERIFY(editor()->isVisible());
    QCOMPARE(window->pictureTabs()->currentIndex(), window->graded()->tabIndex(GradedMode::Tab::RocCurve));
    QVERIFY(window->pictureTabs()->isVisible());
    QCOMPARE(editor()->cell({true, 4})->text(), QStringLiteral("33"));
}

void TestWorkbenchGraded::accessKeysDifferOnEveryPage()
{
    // Each kind of data and each design shows its own inputs; on none of them
    // may one Alt+letter belong to two things.
    const auto check = [this](const QString& page) {
        QCoreApplication::processEvents();
        const QMap<QChar, QStringList> owners = accessLetters(*window);
        for (auto it = owners.cbegin(); it != owners.cend(); ++it)
            QVERIFY2(it.value().size() == 1,
                qPrintable(
                    QStringLiteral("%1: Alt+%2 for %3").arg(page, it.key(), it.value().join(QStringLiteral(", ")))));
    };
    auto* kind = window->inputs()->findChild<QComboBox*>(QStringLiteral("dataKind"));
    QVERIFY(kind);
    for (int index = 0; index < kind->count(); ++index) {
        kind->setCurrentIndex(index);
        if (window->graded()->kind() == GradedMode::Kind::Scores)
            openScores(writeFile(
                files, QStringLiteral("two-scores.csv"), "truth,a,b\n1,0.9,3\n0,0.2,1\n1,0.6,2\n0,0.4,2.5\n"));
        check(kind->currentText());
    }
    auto* design = window->findChild<QComboBox*>(QStringLiteral("design"));
    QVERIFY(design);
    for (int index = 1; index < design->count(); ++index) {
        design->setCurrentIndex(index);
        check(design->currentText());
    }
}

void TestWorkbenchGraded::pagesAreNeverCut()
{
    // In a window as small as an 800 × 600 screen leaves room for, each page
    // of inputs gets the height its wrapped text needs at its width; the
    // scroll bar, not the page, gives way.
    window->resize(760, 520);
    auto* kind = window->inputs()->findChild<QComboBox*>(QStringLiteral("dataKind"));
    QVERIFY(kind);
    for (const QWidget* inputs : {static_cast<QWidget*>(editor()), static_cast<QWidget*>(source())}) {
        kind->setCurrentIndex(inputs == editor() ? kind->findText(QStringLiteral("rating table"))
                                                 : kind->findText(QStringLiteral("scores file")));
        QTest::qWait(20);
        const QWidget* page = inputs->parentWidget();
        QVERIFY2(page->height() >= page->heightForWidth(page->width()),
            qPrintable(QStringLiteral("%1: %2 of %3")
                           .arg(kind->currentText())
                           .arg(page->height())
                           .arg(page->heightForWidth(page->width()))));
    }
}

void TestWorkbenchGraded::remembersChoicesNotData()
{
    chooseRatings();
    typeTable({"1", "2", "3", "4", "5", "6"}, {"6", "5", "4", "3", "2", "1"});
    window->graded()->choose(GradedMode::Kind::Scores);
    window->graded()->scores()->setLowerIsPositive(true);
    window->graded()->scores()->setLowerIsPositive(true, 1);
    window->close();
    window = std::make_unique<WorkbenchWindow>();
    QCOMPARE(window->graded()->ratings()->categories(), 6);
    QVERIFY(window->graded()->scores()->lowerIsPositive());
    QVERIFY(window->graded()->scores()->lowerIsPositive(1));
    QCOMPARE(window->graded()->ratings()->cell({true, 0})->text(), QString());
    QCOMPARE(window->graded()->kind(), GradedMode::Kind::YesNo);
}

void TestWorkbenchGraded::showMode(const QString& mode)
{
    const std::pair<Field, const char*> counts[] = {
        {Field::Hits, "95"}, {Field::Misses, "5"}, {Field::FalseAlarms, "10"}, {Field::CorrectRejections, "40"}};
    for (const auto& [field, text] : counts) {
        window->inputs()->entry(field)->setFocus();
        QTest::keyClicks(window->inputs()->entry(field), QString::fromLatin1(text));
    }
    if (mode == QLatin1String("counts and base rate")) {
        QLineEdit* baseRate = window->inputs()->entry(Field::BaseRate);
        baseRate->setFocus();
        QTest::keyClicks(baseRate, QStringLiteral("0.1"));
    } else if (mode == QLatin1String("rating table")) {
        chooseRatings();
        typeTable(hanleySignal, hanleyNoise);
    } else if (mode == QLatin1String("scores file")) {
        openScores(
            writeFile(files, QStringLiteral("two-scores.csv"), "truth,a,b\n1,0.9,3\n0,0.2,1\n1,0.6,2\n0,0.4,2.5\n"));
    } else if (mode == QLatin1String("design")) {
        auto* design = window->findChild<QComboBox*>(QStringLiteral("design"));
        QVERIFY(design);
        design->setCurrentIndex(design->findData(QStringLiteral("triangle")));
        for (const auto& [field, text] :
            {std::pair{analysis::DesignField::Correct, "24"}, {analysis::DesignField::Trials, "60"}}) {
            QLineEdit* entry = window->design()->inputs()->entry(field);
            entry->setFocus();
            QTest::keyClicks(entry, QString::fromLatin1(text));
        }
    }
    workbench_test::settle();
}

QTableWidget* TestWorkbenchGraded::tableNamed(const QString& name) const
{
    if (name == QStringLiteral("yes-no"))
        return window->results()->measures();
    if (name == QLatin1String("design"))
        return window->design()->results()->table();
    return window->findChild<QTableWidget*>(name);
}

void TestWorkbenchGraded::copyTheTableCopiesTheTableOnShow_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("focused"); // the table given the focus first, if any
    QTest::addColumn<QString>("copied");
    const struct {
        const char* row;
        const char* mode;
        const char* focused;
        const char* copied;
    } cases[] = {
        {"counts", "counts", "", "yes-no"},
        {"rating table", "rating table", "", "ROC results"},
        {"rating table, its fits in focus", "rating table", "Fits", "Fits"},
        {"scores file: the top table", "scores file", "", "ROC results"},
        {"scores file, the cut-off's table in focus", "scores file", "yes-no", "yes-no"},
        {"design", "design", "", "design"},
    };
    for (const auto& each : cases)
        QTest::newRow(each.row) << QString::fromUtf8(each.mode) << QString::fromUtf8(each.focused)
                                << QString::fromUtf8(each.copied);
}

void TestWorkbenchGraded::copyTheTableCopiesTheTableOnShow()
{
    // Edit › Copy the table copies a table the person can see: the one they
    // are in, or the first on show; never one hidden behind another mode.
    QFETCH(QString, mode);
    QFETCH(QString, focused);
    QFETCH(QString, copied);
    showMode(mode);
    if (!focused.isEmpty()) {
        QTableWidget* table = tableNamed(focused);
        QVERIFY(table && table->isVisible());
        table->setFocus();
    }
    QAction* copy = menuAction(*window, QStringLiteral("Copy the &table"));
    QVERIFY(copy);
    // As with the mouse: the Edit menu open, which takes the keyboard, when the entry is chosen.
    auto* edit = qobject_cast<QMenu*>(copy->parent());
    QVERIFY(edit);
    edit->popup(window->mapToGlobal(QPoint(20, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(edit));
    copy->trigger();
    edit->close();
    QTableWidget* want = tableNamed(copied);
    QVERIFY(want);
    QVERIFY(want->isVisible());
    const std::unique_ptr<QMimeData> expected(tableMimeData(want));
    const QString text = QGuiApplication::clipboard()->mimeData()->text();
    QCOMPARE(text, expected->text());
    // It holds figures, not a column of absent marks.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\d\\.\\d"))), qPrintable(text));
}

void TestWorkbenchGraded::everyPictureItemShowsAPicture_data()
{
    QTest::addColumn<QString>("mode");
    for (const char* mode : {"counts", "rating table", "scores file", "design"})
        QTest::newRow(mode) << QString::fromLatin1(mode);
}

void TestWorkbenchGraded::everyPictureItemShowsAPicture()
{
    // Whatever the mode on show, each Pictures item that can be chosen shows
    // a picture with something drawn in it: its own mode's, or another
    // mode's after bringing that mode on show. The rows of a batch cannot be
    // stepped through while none is open.
    QFETCH(QString, mode);
    showMode(mode);
    QMenu* pictures = nullptr;
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>())
        if (menu->title() == QLatin1String("&Pictures"))
            pictures = menu;
    QVERIFY(pictures);
    const auto again = [this, &mode] {
        if (mode == QLatin1String("rating table"))
            window->graded()->choose(GradedMode::Kind::Ratings);
        else if (mode == QLatin1String("scores file"))
            window->graded()->choose(GradedMode::Kind::Scores);
        else if (mode == QLatin1String("design"))
            window->design()->chooseDesign();
        else
            window->design()->chooseYesNo();
        workbench_test::settle();
    };
    int tried = 0;
    for (QAction* action : pictures->actions()) {
        if (action->isSeparator())
            continue;
        again();
        if (!action->isEnabled())
            continue;
        action->trigger();
        workbench_test::settle();
        QList<Picture*> visible;
        for (Picture* picture : window->findChildren<Picture*>())
            if (picture->isVisible())
                visible << picture;
        const QString item = action->text();
        QVERIFY2(visible.size() == 1, qPrintable(QStringLiteral("%1: %2 pictures").arg(item).arg(visible.size())));
        QVERIFY2(!visible.constFirst()->chart()->series().isEmpty(), qPrintable(item + ": nothing drawn"));
        ++tried;
    }
    QVERIFY(tried >= 5);
    for (const char* row : {"&Previous row", "&Next row"}) {
        QAction* action = menuAction(*window, QString::fromLatin1(row));
        QVERIFY(action);
        QVERIFY2(!action->isEnabled(), row);
    }
}

void TestWorkbenchGraded::everyPictureIsDrawnWhole_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QSize>("size");
    // The window opens at 760 × 570 on an 800 × 600 screen, room left for a window manager's frame.
    for (const QSize size : {QSize(760, 570), QSize(1280, 720)})
        for (const char* mode : {"counts", "counts and base rate", "rating table", "scores file", "design"})
            QTest::newRow(qPrintable(
                QStringLiteral("%1 at %2 × %3").arg(QLatin1String(mode)).arg(size.width()).arg(size.height())))
                << QString::fromLatin1(mode) << size;
}

void TestWorkbenchGraded::everyPictureIsDrawnWhole()
{
    // Each picture of each mode keeps room for its plot, and no text in it
    // (axis titles, labels, legend) is cut short with an ellipsis.
    QFETCH(QString, mode);
    QFETCH(QSize, size);
    window->resize(size);
    showMode(mode);
    QList<QTabWidget*> tabs;
    for (QTabWidget* each : window->findChildren<QTabWidget*>())
        if (each->isVisible())
            tabs << each;
    QVERIFY(!tabs.isEmpty());
    int drawn = 0;
    for (QTabWidget* each : std::as_const(tabs))
        for (int tab = 0; tab < each->count(); ++tab) {
            if (!each->isTabVisible(tab))
                continue;
            each->setCurrentIndex(tab);
            settle();
            QList<Picture*> visible;
            for (Picture* picture : window->findChildren<Picture*>())
                if (picture->isVisible())
                    visible << picture;
            QCOMPARE(visible.size(), 1);
            const Picture* picture = visible.constFirst();
            const QString name = each->tabText(tab);
            const QRectF plot = picture->chart()->plotArea();
            // A picture with nothing to draw says why in its middle instead.
            // The 1,000 people keep their shape, 49 people across to 21
            // down: theirs is measured across, at twice the length.
            const bool people = name == QStringLiteral("1,000 people");
            const double side = people ? plot.width() / 2 : std::min(plot.width(), plot.height());
            QVERIFY2(picture->chart()->series().isEmpty() || side >= 200,
                qPrintable(QStringLiteral("%1: a plot of %2 × %3").arg(name).arg(plot.width()).arg(plot.height())));
            for (const QGraphicsItem* item : picture->scene()->items()) {
                QString text;
                if (const auto* simple = dynamic_cast<const QGraphicsSimpleTextItem*>(item))
                    text = simple->text();
                else if (const auto* rich = dynamic_cast<const QGraphicsTextItem*>(item))
                    text = rich->toPlainText();
                if (!item->isVisible() || text.isEmpty())
                    continue;
                QVERIFY2(!text.contains(QStringLiteral("…")) && !text.contains(QStringLiteral("...")),
                    qPrintable(QStringLiteral("%1: \"%2\"").arg(name, text)));
            }
            ++drawn;
        }
    QVERIFY(drawn >= 1);
}

QTEST_MAIN(TestWorkbenchGraded)
#include "test_workbench_graded.moc"
