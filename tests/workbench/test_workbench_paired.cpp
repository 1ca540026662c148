// Paired tests in the workbench as a user drives them: the eight counts typed
// on their page, every figure of the tables against analysePaired() for the
// same counts, an entry with a problem blanking only what needs it, the
// exports against varnelle-cli paired, the kinds switched back and forth,
// and counts of zero.
#include "analysis/numbers/number_format.h"
#include "analysis/paired/paired_analysis.h"
#include "analysis/paired/paired_exports.h"
#include "cli/cli_app.h"
#include "workbench/common/table_cells.h"
#include "workbench/paired/paired_inputs.h"
#include "workbench/paired/paired_mode.h"
#include "workbench/paired/paired_results.h"
#include "workbench/paired/paired_roc_picture.h"
#include "workbench/window/workbench_window.h"
#include "workbench/yes_no/inputs_panel.h"
#include "workbench/yes_no/results_panel.h"
#include "workbench_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>

using namespace varnelle;
using namespace varnelle::workbench;
using namespace workbench_test;
using analysis::Field;
using analysis::PairedField;

namespace {

constexpr PairedField countFields[] = {PairedField::WithBoth, PairedField::WithAOnly, PairedField::WithBOnly,
    PairedField::WithNeither, PairedField::WithoutBoth, PairedField::WithoutAOnly, PairedField::WithoutBOnly,
    PairedField::WithoutNeither};

// Newcombe (1998), Stat Med 17:2635, Table II, example (a), for those with
// the condition (36, 12, 2, 0); and a group without it to go beside them.
const QStringList newcombe{"36", "12", "2", "0", "1", "3", "6", "40"};

analysis::PairedAnalysis analysed(const QStringList& counts, const analysis::PairedOptions& options = {})
{
    const auto number = [&](int at) { return counts[at].toDouble(); };
    const auto outcome = analysis::analysePaired(
        {{number(0), number(1), number(2), number(3)}, {number(4), number(5), number(6), number(7)}}, options);
    return std::get<analysis::PairedAnalysis>(outcome);
}

// What varnelle-cli writes, run in this process; its exit status in status.
std::string cliOutput(const std::vector<std::string>& arguments, int& status, const std::string& input = {})
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::string> all{"varnelle-cli"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    status = cli::runCli(all, {in, out, err, false});
    return out.str();
}

} // namespace

class TestWorkbenchPaired : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typedCountsGiveTheLibrarysFigures_data();
    void typedCountsGiveTheLibrarysFigures();
    void aProblemBlanksOnlyWhatNeedsIt_data();
    void aProblemBlanksOnlyWhatNeedsIt();
    void exportsAreWhatTheCommandLineWrites();
    void switchingKindsKeepsWhatWasTyped();
    void theTwoTestsInRocSpace();
    void zeroCountsGiveNoCrash_data();
    void zeroCountsGiveNoCrash();

private:
    void choosePaired();
    void type(QLineEdit* entry, const QString& text);
    void typeCounts(const QStringList& counts);
    QTableWidget* measures() const { return window->paired()->results()->measures(); }
    QTableWidget* tests() const { return window->paired()->results()->tests(); }
    QLineEdit* entry(PairedField field) const { return window->paired()->inputs()->entry(field); }
    // One of yes–no's lists by its accessible name.
    QComboBox* list(const QString& name) const
    {
        for (auto* each : window->inputs()->findChildren<QComboBox*>())
            if (each->accessibleName() == name)
                return each;
        return nullptr;
    }

    std::unique_ptr<WorkbenchWindow> window;
    QTemporaryDir settingsDir;
    QTemporaryDir files;
};

void TestWorkbenchPaired::initTestCase()
{
    QVERIFY(settingsDir.isValid());
    QVERIFY(files.isValid());
    startLikeTheProgram(settingsDir.path(), QStringLiteral("WorkbenchPaired"));
}

void TestWorkbenchPaired::init()
{
    QSettings().clear();
    window = std::make_unique<WorkbenchWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestWorkbenchPaired::cleanup()
{
    window.reset();
}

void TestWorkbenchPaired::choosePaired()
{
    // Straight to it in the list that chooses the kind of data: walking
    // down through "rates" would make rates yes–no's kind to come back to.
    auto* kind = window->inputs()->findChild<QComboBox*>(QStringLiteral("dataKind"));
    QVERIFY(kind);
    kind->setCurrentIndex(kind->findText(QStringLiteral("paired tests")));
    QVERIFY(window->paired()->isChosen());
}

void TestWorkbenchPaired::type(QLineEdit* entry, const QString& text)
{
    QVERIFY(entry);
    entry->setFocus();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Backspace);
    QTest::keyClicks(entry, text);
}

void TestWorkbenchPaired::typeCounts(const QStringList& counts)
{
    for (int at = 0; at < 8; ++at)
        type(entry(countFields[at]), counts[at]);
}

void TestWorkbenchPaired::typedCountsGiveTheLibrarysFigures_data()
{
    QTest::addColumn<QString>("baseRate");
    QTest::addColumn<QString>("confidence");
    QTest::addColumn<int>("interval"); // the place in the list: Wilson, exact
    QTest::newRow("as the window opens") << QString() << QString("0.95") << 0;
    QTest::newRow("a base rate, 90 % and exact intervals") << QString("10 %") << QString("90 %") << 1;
}

void TestWorkbenchPaired::typedCountsGiveTheLibrarysFigures()
{
    QFETCH(QString, baseRate);
    QFETCH(QString, confidence);
    QFETCH(int, interval);
    choosePaired();
    typeCounts(newcombe);
    type(window->inputs()->entry(Field::BaseRate), baseRate);
    type(window->inputs()->entry(Field::Confidence), confidence);
    QComboBox* method = list("interval method");
    QVERIFY(method);
    QVERIFY(method->isEnabled());
    method->setCurrentIndex(interval);

    analysis::PairedOptions options;
    options.confidence = confidence.startsWith("90") ? 0.9 : 0.95;
    options.interval = interval == 1 ? analysis::IntervalMethod::Exact : analysis::IntervalMethod::Wilson;
    if (!baseRate.isEmpty())
        options.baseRate = 0.1;
    const analysis::PairedAnalysis expected = analysed(newcombe, options);
    const auto rows = analysis::pairedMeasureRows(expected);
    QCOMPARE(measures()->rowCount(), int(rows.size()));
    QCOMPARE(measures()->horizontalHeaderItem(2)->text(),
        QStringLiteral("%1 % interval").arg(confidence.startsWith("90") ? 90 : 95));
    for (int row = 0; row < measures()->rowCount(); ++row) {
        const auto& want = rows[std::size_t(row)];
        QCOMPARE(textOf(measures(), row, 0), QString::fromStdString(want.name));
        QVERIFY2(want.value, want.name.c_str()); // every measure is defined for these counts
        QCOMPARE(valueOf(measures(), row, 1), *want.value);
        QCOMPARE(textOf(measures(), row, 1),
            QString::fromStdString(analysis::rounded(*want.value, analysis::displayDigits)));
        if (want.interval) {
            const QVariantList ends = measures()->item(row, 2)->data(Qt::UserRole).toList();
            QCOMPARE(ends.size(), 2);
            QCOMPARE(ends[0].toDouble(), want.interval->low);
            QCOMPARE(ends[1].toDouble(), want.interval->high);
        }
    }
    // Newcombe's printed interval of the difference, to four places.
    if (!interval && confidence == "0.95")
        QCOMPARE(textOf(measures(), rowOf(measures(), "Sensitivity difference (A − B)"), 2),
            QStringLiteral("0.0569 to 0.3404"));
    // McNemar's test of the 12 against 2 discordant pairs: χ² = 100/14, as
    // R's mcnemar.test(correct = FALSE) gives it, p = 0.007526.
    QCOMPARE(valueOf(tests(), 0, 1), expected.mcnemarSensitivity->chiSquare);
    QCOMPARE(textOf(tests(), 0, 1), QStringLiteral("7.1429"));
    QCOMPARE(textOf(tests(), 0, 2), QStringLiteral("0.0075"));
    QCOMPARE(valueOf(tests(), 0, 3), *expected.mcnemarSensitivity->exactP);
    QCOMPARE(valueOf(tests(), 1, 4), *expected.mcnemarSpecificity->midP);
    // The notes under the inputs are the analysis's.
    QLabel* notes = window->paired()->results()->notes();
    for (const std::string& note : expected.notes)
        QVERIFY2(notes->text().contains(QString::fromStdString(note)), note.c_str());
    QCOMPARE(window->paired()->results()->labelledNotes()->isVisible(), !expected.notes.empty());
    QVERIFY(window->paired()->entries().problems.empty());
    QCOMPARE(window->leading(), static_cast<Mode*>(window->paired()));
}

void TestWorkbenchPaired::aProblemBlanksOnlyWhatNeedsIt_data()
{
    QTest::addColumn<int>("count"); // the place of the count typed wrong, or −1
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("baseRate");
    QTest::addColumn<QString>("confidence");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QStringList>("blanked"); // the rows whose value is absent, "interval" for every interval

    QTest::newRow("a count that is not a number")
        << 1 << "1 2"
        << ""
        << "0.95"
        << "with the condition, A only: \"1 2\" is not a number." << QStringList{"every value"};
    QTest::newRow("half a person") << 6 << "6.5"
                                   << ""
                                   << "0.95"
                                   << "without the condition, B only" << QStringList{"every value"};
    QTest::newRow("a base rate above 1") << -1 << ""
                                         << "150"
                                         << "0.95"
                                         << "base rate" << QStringList{"Relative PPV (A / B)", "Relative NPV (A / B)"};
    QTest::newRow("a confidence of 100 %") << -1 << ""
                                           << ""
                                           << "100 %"
                                           << "confidence" << QStringList{"interval"};
}

void TestWorkbenchPaired::aProblemBlanksOnlyWhatNeedsIt()
{
    QFETCH(int, count);
    QFETCH(QString, typed);
    QFETCH(QString, baseRate);
    QFETCH(QString, confidence);
    QFETCH(QString, told);
    QFETCH(QStringList, blanked);
    choosePaired();
    typeCounts(newcombe);
    if (count >= 0)
        type(entry(countFields[count]), typed);
    type(window->inputs()->entry(Field::BaseRate), baseRate);
    type(window->inputs()->entry(Field::Confidence), confidence);

    // The entry is marked, and its problem named where the person looks.
    QLineEdit* wrong = count >= 0 ? entry(countFields[count])
        : baseRate.isEmpty()      ? window->inputs()->entry(Field::Confidence)
                                  : window->inputs()->entry(Field::BaseRate);
    QVERIFY2(wrong->accessibleDescription().contains(told), qPrintable(wrong->accessibleDescription()));
    const QString line =
        confidence == "0.95" ? window->paired()->inputs()->message()->text() : window->inputs()->message()->text();
    QVERIFY2(line.contains(told), qPrintable(line));
    for (const PairedField field : countFields)
        if (count < 0 || field != countFields[count])
            QVERIFY(entry(field)->accessibleDescription().isEmpty());

    const analysis::PairedAnalysis whole = analysed(newcombe);
    const auto rows = analysis::pairedMeasureRows(whole);
    for (int row = 0; row < measures()->rowCount(); ++row) {
        const QString name = QString::fromStdString(rows[std::size_t(row)].name);
        const bool valueGone = blanked.contains("every value") || blanked.contains(name);
        QCOMPARE(textOf(measures(), row, 1) == absentMark, valueGone);
        if (!valueGone)
            QCOMPARE(valueOf(measures(), row, 1), *rows[std::size_t(row)].value);
        if (rows[std::size_t(row)].interval)
            QCOMPARE(textOf(measures(), row, 2) == absentMark, valueGone || blanked.contains("interval"));
    }
    QCOMPARE(textOf(tests(), 0, 1) == absentMark, blanked.contains("every value"));

    // Nothing is exported or copied from entries not used as typed.
    QString why;
    QVERIFY(!window->leading()->resultText(ResultFormat::Json, &why));
    QVERIFY2(why.contains(told), qPrintable(why));
    QVERIFY(!window->exportResults(files.filePath("refused.json"), ResultFormat::Json, &why));
    QVERIFY(!QFile::exists(files.filePath("refused.json")));

    // Mended, everything comes back.
    if (count >= 0)
        type(entry(countFields[count]), newcombe[count]);
    type(window->inputs()->entry(Field::BaseRate), QString());
    type(window->inputs()->entry(Field::Confidence), "0.95");
    QVERIFY(wrong->accessibleDescription().isEmpty());
    QCOMPARE(valueOf(measures(), rowOf(measures(), "Relative PPV (A / B)"), 1), *whole.relativePpv);
    QVERIFY(window->leading()->resultText(ResultFormat::Json));
}

void TestWorkbenchPaired::exportsAreWhatTheCommandLineWrites()
{
    choosePaired();
    typeCounts(newcombe);
    type(window->inputs()->entry(Field::BaseRate), "0.1");
    int status = -1;
    const std::string json =
        cliOutput({"paired", "--with", "36,12,2,0", "--without", "1,3,6,40", "--base-rate", "0.1", "--json"}, status);
    QCOMPARE(status, 0);
    const std::string text =
        cliOutput({"paired", "--with", "36,12,2,0", "--without", "1,3,6,40", "--base-rate", "0.1"}, status);
    QCOMPARE(status, 0);
    const std::string csv = cliOutput({"paired", "batch", "-"}, status,
        "with_both,with_a_only,with_b_only,with_neither,without_both,without_a_only,without_b_only,without_neither,"
        "base_rate\n36,12,2,0,1,3,6,40,0.1\n");
    QCOMPARE(status, 0);

    const std::pair<ResultFormat, std::string> formats[] = {
        {ResultFormat::Json, json}, {ResultFormat::Text, text}, {ResultFormat::Csv, csv}};
    for (const auto& [format, wanted] : formats) {
        const QString path = files.filePath(QStringLiteral("paired-%1").arg(int(format)));
        QString problem;
        QVERIFY2(window->exportResults(path, format, &problem), qPrintable(problem));
        QCOMPARE(readAll(path).toStdString(), wanted);
    }
    QCOMPARE(window->suggestedName("tests-in-roc-space"),
        QStringLiteral("tests-in-roc-space-paired-36-12-2-0-1-3-6-40-br0.1"));
    type(window->inputs()->entry(Field::BaseRate), QString());
    QCOMPARE(window->suggestedName("results"), QStringLiteral("results-paired-36-12-2-0-1-3-6-40"));
    QCOMPARE(window->leading()->exportStem(ResultFormat::Json), QStringLiteral("paired"));
}

void TestWorkbenchPaired::switchingKindsKeepsWhatWasTyped()
{
    // Yes–no's counts typed first, then the paired counts.
    const Field cells[] = {Field::Hits, Field::Misses, Field::FalseAlarms, Field::CorrectRejections};
    const QStringList twoByTwo{"9", "2", "1", "7"};
    for (int at = 0; at < 4; ++at)
        type(window->inputs()->entry(cells[at]), twoByTwo[at]);
    QVERIFY(window->current());
    QTableWidget* yesNoTable = window->results()->measures();
    const QString dPrime = textOf(yesNoTable, rowOf(yesNoTable, "d′"), 1);
    QComboBox* correction = list("correction");
    QVERIFY(correction);

    for (int round = 0; round < 2; ++round) {
        choosePaired();
        if (round == 0)
            typeCounts(newcombe);
        settle();
        // Its tables, notes and picture in place of yes–no's; the correction has nothing to correct.
        QVERIFY(window->paired()->isOnShow());
        QVERIFY(!window->yesNo()->isOnShow());
        QVERIFY(measures()->isVisible());
        QVERIFY(!yesNoTable->isVisible());
        QVERIFY(!window->results()->rates()->isVisible());
        QVERIFY(!window->pictureTabs()->isVisible());
        QVERIFY(!correction->isEnabled());
        QVERIFY(window->inputs()->entry(Field::BaseRate)->isEnabled());
        QCOMPARE(window->leading(), static_cast<Mode*>(window->paired()));
        QCOMPARE(window->paired()->tablesOnShow(), (QList<QTableWidget*>{measures(), tests()}));
        QVERIFY(window->paired()->shownPicture());
        QCOMPARE(valueOf(measures(), 0, 1), *analysed(newcombe).sensitivityA);

        // Back to counts: yes–no's table as it was, the paired counts kept.
        window->yesNo()->bringOnShow();
        settle();
        QCOMPARE(window->inputs()->kind(), 0);
        QVERIFY(window->yesNo()->isOnShow());
        QVERIFY(!window->paired()->isOnShow());
        QVERIFY(yesNoTable->isVisible());
        QVERIFY(window->results()->rates()->isVisible());
        QVERIFY(window->pictureTabs()->isVisible());
        QVERIFY(!measures()->isVisible());
        QVERIFY(correction->isEnabled());
        QCOMPARE(textOf(yesNoTable, rowOf(yesNoTable, "d′"), 1), dPrime);
        QCOMPARE(window->leading(), static_cast<Mode*>(window->yesNo()));
        QVERIFY(window->paired()->tablesOnShow().isEmpty());
        for (int at = 0; at < 8; ++at)
            QCOMPARE(entry(countFields[at])->text(), newcombe[at]);
    }

    // Its picture's menu entry brings it back; a rating table then takes its place.
    QAction* picture = menuAction(*window, "&Tests in ROC space");
    QVERIFY(picture);
    picture->trigger();
    settle();
    QVERIFY(window->paired()->isOnShow());
    QCOMPARE(valueOf(measures(), 0, 1), *analysed(newcombe).sensitivityA);
    auto* kind = window->inputs()->findChild<QComboBox*>(QStringLiteral("dataKind"));
    kind->setCurrentIndex(kind->findText("rating table"));
    settle();
    QVERIFY(!window->paired()->isOnShow());
    QVERIFY(!measures()->isVisible());
    QVERIFY(window->pictureTabs()->isVisible());
    QVERIFY(!window->inputs()->entry(Field::BaseRate)->isEnabled());
}

void TestWorkbenchPaired::theTwoTestsInRocSpace()
{
    choosePaired();
    typeCounts(newcombe);
    auto* picture = qobject_cast<PairedRocPicture*>(window->paired()->shownPicture());
    QVERIFY(picture);
    const analysis::PairedAnalysis expected = analysed(newcombe);
    // Each test at (1 − specificity, sensitivity), its bars the intervals of both.
    const struct {
        QString name;
        double sensitivity;
        analysis::Interval sensitivityCi;
        double specificity;
        analysis::Interval specificityCi;
    } tests[] = {
        {"test A", *expected.sensitivityA, *expected.sensitivityACi, *expected.specificityA, *expected.specificityACi},
        {"test B", *expected.sensitivityB, *expected.sensitivityBCi, *expected.specificityB, *expected.specificityBCi},
    };
    for (const auto& test : tests) {
        QCOMPARE(pointsOf(picture, test.name), (QList<QPointF>{{1 - test.specificity, test.sensitivity}}));
        QCOMPARE(pointsOf(picture, test.name + ", interval down"),
            (QList<QPointF>{
                {1 - test.specificity, test.sensitivityCi.low}, {1 - test.specificity, test.sensitivityCi.high}}));
        QCOMPARE(pointsOf(picture, test.name + ", interval across"),
            (QList<QPointF>{
                {1 - test.specificityCi.high, test.sensitivity}, {1 - test.specificityCi.low, test.sensitivity}}));
    }
    QVERIFY2(picture->caption().contains("A: sensitivity 0.9600, specificity 0.9200"), qPrintable(picture->caption()));
    QCOMPARE(
        legendNames(picture), (QStringList{"chance", "test A, intervals", "test A", "test B, intervals", "test B"}));

    // An entry with a problem leaves the picture empty, saying why.
    type(entry(PairedField::WithoutNeither), "x");
    QVERIFY(pointsOf(picture, "test A").isEmpty());
    QVERIFY2(picture->caption().contains("without the condition, neither"), qPrintable(picture->caption()));

    // Exported as the others are.
    type(entry(PairedField::WithoutNeither), "40");
    QString problem;
    const QString path = files.filePath("paired.svg");
    QVERIFY2(window->leading()->exportShownPicture(path, &problem), qPrintable(problem));
    QVERIFY(readAll(path).contains("<svg"));
}

void TestWorkbenchPaired::zeroCountsGiveNoCrash_data()
{
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QString>("told"); // in the message or the notes
    QTest::newRow("no one at all") << QStringList{"0", "0", "0", "0", "0", "0", "0", "0"} << "There are no people";
    QTest::newRow("no one without the condition")
        << QStringList{"36", "12", "2", "0", "0", "0", "0", "0"} << "No one without the condition was counted";
    QTest::newRow("the tests always agree")
        << QStringList{"10", "0", "0", "5", "0", "0", "0", "20"} << "no discordant pairs";
    QTest::newRow("B positive for no one with the condition")
        << QStringList{"0", "5", "0", "5", "0", "1", "0", "9"} << "relative sensitivity is infinite";
}

void TestWorkbenchPaired::zeroCountsGiveNoCrash()
{
    QFETCH(QStringList, counts);
    QFETCH(QString, told);
    choosePaired();
    typeCounts(counts);
    window->paired()->shownPicture();
    const QString said =
        window->paired()->inputs()->message()->text() + '\n' + window->paired()->results()->notes()->text();
    QVERIFY2(said.contains(told), qPrintable(said));
    for (int row = 0; row < measures()->rowCount(); ++row)
        for (int column = 1; column < 3; ++column)
            QVERIFY(!textOf(measures(), row, column).contains("nan", Qt::CaseInsensitive));
    // Results there are exported, as varnelle-cli writes them.
    if (const auto json = window->leading()->resultText(ResultFormat::Json)) {
        int status = -1;
        QCOMPARE(*json,
            cliOutput({"paired", "--with", (counts.mid(0, 4).join(',')).toStdString(), "--without",
                          (counts.mid(4, 4).join(',')).toStdString(), "--json"},
                status));
        QCOMPARE(status, 0);
    }
}

QTEST_MAIN(TestWorkbenchPaired)
#include "test_workbench_paired.moc"
