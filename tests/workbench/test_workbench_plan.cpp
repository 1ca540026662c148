// Planning a study in the workbench as a user does it: the task list that
// puts the plan over the analysis and gives the analysis back as it was,
// each plan's inputs from the library's catalogue, answers equal to
// varnelle-cli plan's (the same library, given the same texts), problems
// told beside the box they are about, the picture's curve meeting the
// table's answer, and the exports and copies of the plan on show.
#include "analysis/planning/plan_answer.h"
#include "analysis/planning/plan_request.h"
#include "workbench/designs/design_mode.h"
#include "workbench/plan/plan_inputs.h"
#include "workbench/plan/plan_mode.h"
#include "workbench/plan/plan_picture.h"
#include "workbench/window/workbench_window.h"
#include "workbench/yes_no/inputs_panel.h"
#include "workbench_test.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScatterSeries>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace varnelle;
using namespace varnelle::workbench;
using namespace workbench_test;

class TestWorkbenchPlan : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void planningCoversTheAnalysisAndGivesItBack();
    void everyPlanAnswersAsTheCommandLine_data();
    void everyPlanAnswersAsTheCommandLine();
    void problemsAreToldBesideTheirBox();
    void thePictureMarksTheTablesAnswer();
    void exportsAndCopiesAreThePlans();
    void reachedByKeysAlone();

private:
    QLineEdit* box(const char* option) const
    {
        return qobject_cast<QLineEdit*>(window->plan()->inputs()->input(QString::fromLatin1(option)));
    }
    void choosePlan(const QString& kind, bool findPower = false)
    {
        window->plan()->bringOnShow();
        window->plan()->inputs()->setKindId(kind);
        window->plan()->inputs()->setFindsPower(findPower);
        settle();
    }
    QString valueIn(const QString& label) const
    {
        const QTableWidget* table = window->plan()->table();
        const int row = rowOf(table, label);
        return row < 0 ? QString() : textOf(table, row, 1);
    }

    QTemporaryDir settingsDir;
    std::unique_ptr<WorkbenchWindow> window;
};

void TestWorkbenchPlan::initTestCase()
{
    QVERIFY(settingsDir.isValid());
    startLikeTheProgram(settingsDir.path(), QStringLiteral("WorkbenchPlan"));
}

void TestWorkbenchPlan::init()
{
    QSettings().clear();
    window = std::make_unique<WorkbenchWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestWorkbenchPlan::cleanup()
{
    window.reset();
}

void TestWorkbenchPlan::planningCoversTheAnalysisAndGivesItBack()
{
    window->inputs()->entry(analysis::Field::Hits)->setText(QStringLiteral("45"));
    auto* task = window->findChild<QComboBox*>(QStringLiteral("task"));
    QVERIFY(task);
    PlanMode* plan = window->plan();
    QVERIFY(!plan->isOnShow());
    QVERIFY(!plan->inputs()->isVisible());

    task->setCurrentIndex(task->findData(QStringLiteral("plan")));
    settle();
    QVERIFY(plan->isOnShow());
    QVERIFY(plan->inputs()->isVisible());
    QVERIFY(!window->inputs()->isVisible());
    QVERIFY(window->design()->isCovered());
    QVERIFY(window->plan()->shownPicture() != nullptr);

    // A menu entry of the analysis gives it back as it was left; so does the list.
    QAction* roc = menuAction(*window, QStringLiteral("&ROC space"));
    QVERIFY(roc);
    roc->trigger();
    settle();
    QVERIFY(!plan->isOnShow());
    QVERIFY(window->inputs()->isVisible());
    QVERIFY(!window->design()->isCovered());
    QCOMPARE(window->inputs()->entry(analysis::Field::Hits)->text(), QStringLiteral("45"));

    // What was typed into a plan stays with it while another is chosen, and the choice is remembered.
    choosePlan(QStringLiteral("auc"));
    box("--auc")->setText(QStringLiteral("0.8"));
    window->plan()->inputs()->setKindId(QStringLiteral("paired"));
    QVERIFY(box("--auc") == nullptr);
    window->plan()->inputs()->setKindId(QStringLiteral("auc"));
    QCOMPARE(box("--auc")->text(), QStringLiteral("0.8"));
    window->close(); // which keeps the settings
    window = std::make_unique<WorkbenchWindow>();
    QVERIFY(window->plan()->isOnShow());
    QCOMPARE(window->plan()->inputs()->kindId(), std::string("auc"));
    QVERIFY(box("--auc")->text().isEmpty()); // the numbers typed are not kept
}

void TestWorkbenchPlan::everyPlanAnswersAsTheCommandLine_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("findPower");
    QTest::addColumn<QStringList>("typed"); // option, text, …
    QTest::addColumn<QString>("label"); // a row of the table …
    QTest::addColumn<QString>("shown"); // … and what it shows

    // Buderer (1996): 0.9 to ±0.05 at 95 %, 1.96² × 0.09 / 0.0025 = 138.3 → 139; at a base rate of 0.2, 692.
    QTest::newRow("sensitivity, as a percent")
        << "sensitivity" << false << QStringList{"--expected", "90 %", "--half-width", "0.05", "--base-rate", "0.2"}
        << "People in all"
        << "692";
    // pROC's power.roc.test(auc = 0.8, power = 0.9): 16.6 cases → 17.
    QTest::newRow("one area") << "auc" << false << QStringList{"--auc", "0.8", "--power", "0.9"}
                              << "Cases with the condition"
                              << "17";
    QTest::newRow("an area's power, one-sided")
        << "auc" << true << QStringList{"--auc", "0.8", "--n", "10", "--alternative", "one-sided"} << "Test"
        << "one-sided";
    QTest::newRow("d′") << "d-prime" << false << QStringList{"--d-prime", "1.5", "--half-width", "0.25"}
                        << "Trials in all"
                        << "";
    QTest::newRow("m-AFC's alternatives")
        << "design" << false
        << QStringList{"--design", "mafc", "--alternatives", "4", "--d-prime", "1", "--power", "0.8"} << "Alternatives"
        << "4";
    QTest::newRow("same–different's model")
        << "design" << false
        << QStringList{"--design", "same-different", "--model", "differencing", "--d-prime", "2", "--power", "0.8"}
        << "Model"
        << "differencing";
    QTest::newRow("paired") << "paired" << false
                            << QStringList{"--sensitivity-a", "0.9", "--sensitivity-b", "0.8", "--discordant", "0.2",
                                   "--power", "0.8"}
                            << "People with the condition"
                            << "155";
}

void TestWorkbenchPlan::everyPlanAnswersAsTheCommandLine()
{
    QFETCH(QString, kind);
    QFETCH(bool, findPower);
    QFETCH(QStringList, typed);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    choosePlan(kind, findPower);
    analysis::PlanTexts texts;
    for (qsizetype i = 0; i + 1 < typed.size(); i += 2) {
        const QString option = typed[i];
        QWidget* input = window->plan()->inputs()->input(option);
        QVERIFY2(input && input->isVisible(), qPrintable(option));
        if (auto* list = qobject_cast<QComboBox*>(input))
            list->setCurrentIndex(list->findData(typed[i + 1]));
        else
            qobject_cast<QLineEdit*>(input)->setText(typed[i + 1]);
        texts[option.toStdString()] = typed[i + 1].toStdString();
    }
    settle();
    // What varnelle-cli plan gives for the same texts, to the byte.
    const analysis::PlanOutcome expected = analysis::planFromTexts(kind.toStdString(), texts);
    QVERIFY(std::holds_alternative<analysis::PlanAnswer>(expected));
    QCOMPARE(window->plan()->resultText(analysis::ResultFormat::Json),
        std::optional(analysis::planJson(std::get<analysis::PlanAnswer>(expected))));
    QVERIFY2(rowOf(window->plan()->table(), label) >= 0, qPrintable(label));
    if (!shown.isEmpty())
        QCOMPARE(valueIn(label), shown);
    QVERIFY(window->plan()->inputs()->message()->isHidden());
}

void TestWorkbenchPlan::problemsAreToldBesideTheirBox()
{
    choosePlan(QStringLiteral("auc"));
    // An empty box the plan needs asks for it; nothing is marked.
    QCOMPARE(window->plan()->table()->rowCount(), 0);
    QCOMPARE(window->plan()->inputs()->message()->text(), QStringLiteral("To see the plan, type Area (of test A)."));
    QVERIFY(box("--auc")->accessibleDescription().isEmpty());

    box("--auc")->setText(QStringLiteral("0.8"));
    box("--power")->setText(QStringLiteral("0.9"));
    box("--alpha")->setText(QStringLiteral("2"));
    settle();
    QCOMPARE(window->plan()->table()->rowCount(), 0);
    const QString said = box("--alpha")->accessibleDescription();
    QVERIFY2(said.contains(QStringLiteral("not between 0 and 1")), qPrintable(said));
    QVERIFY(!said.startsWith(QStringLiteral("--")));
    QVERIFY(box("--power")->accessibleDescription().isEmpty());
    QVERIFY(window->plan()->resultText(analysis::ResultFormat::Json) == std::nullopt);

    // A decimal comma is told how to type it, beside its box.
    box("--alpha")->setText(QStringLiteral("0,05"));
    settle();
    QVERIFY2(box("--alpha")->accessibleDescription().contains(QStringLiteral("0.05")),
        qPrintable(box("--alpha")->accessibleDescription()));

    // m-AFC without its alternatives asks for them, in the words of the form.
    choosePlan(QStringLiteral("design"));
    auto* design = qobject_cast<QComboBox*>(window->plan()->inputs()->input(QStringLiteral("--design")));
    design->setCurrentIndex(design->findData(QStringLiteral("mafc")));
    box("--d-prime")->setText(QStringLiteral("1"));
    box("--power")->setText(QStringLiteral("0.8"));
    settle();
    QCOMPARE(window->plan()->inputs()->message()->text(), QStringLiteral("To see the plan, type Alternatives."));
    // A problem of the study names its box once, in words, not as an option.
    choosePlan(QStringLiteral("paired"));
    for (const auto& [option, text] : {std::pair{"--sensitivity-a", "0.9"}, std::pair{"--sensitivity-b", "0.8"},
             std::pair{"--discordant", "0.05"}, std::pair{"--power", "0.8"}})
        box(option)->setText(QString::fromLatin1(text));
    settle();
    QVERIFY2(box("--discordant")->accessibleDescription().startsWith(QStringLiteral("Share discordant: 0.05 is below")),
        qPrintable(box("--discordant")->accessibleDescription()));

    choosePlan(QStringLiteral("auc"));
    box("--alpha")->clear();
    settle();
    QCOMPARE(valueIn(QStringLiteral("Alpha")), QStringLiteral("0.0500")); // the placeholder's value
    QVERIFY(box("--alpha")->accessibleDescription().isEmpty());

    // Finding the power, the number is what it asks for.
    window->plan()->inputs()->setFindsPower(true);
    settle();
    QCOMPARE(
        window->plan()->inputs()->message()->text(), QStringLiteral("To see the plan, type Cases with the condition."));
}

void TestWorkbenchPlan::thePictureMarksTheTablesAnswer()
{
    choosePlan(QStringLiteral("paired"));
    box("--sensitivity-a")->setText(QStringLiteral("0.9"));
    box("--sensitivity-b")->setText(QStringLiteral("0.8"));
    box("--discordant")->setText(QStringLiteral("0.2"));
    box("--power")->setText(QStringLiteral("0.8"));
    settle();
    PlanPicture* picture = window->plan()->picture();
    const QList<QPointF> answer = pointsOf(picture, QStringLiteral("answer"));
    QCOMPARE(answer.size(), 1);
    QCOMPARE(answer.front().x(), 155.0);
    QCOMPARE(QString::number(answer.front().y(), 'f', 4), valueIn(QStringLiteral("Power")));
    const QList<QPointF> curve = pointsOf(picture, QStringLiteral("curve"));
    QVERIFY(curve.contains(answer.front()));
    QCOMPARE(pointsOf(picture, QStringLiteral("wanted")).front().y(), 0.8);
    QVERIFY(legendNames(picture).contains(QStringLiteral("wanted")));
    QVERIFY(!picture->accessibleDescription().isEmpty());

    // No answer: nothing drawn but why.
    box("--discordant")->setText(QStringLiteral("0.05"));
    settle();
    QVERIFY(pointsOf(picture, QStringLiteral("curve")).isEmpty());
    QVERIFY(picture->caption().contains(QStringLiteral("disagree")));
}

void TestWorkbenchPlan::exportsAndCopiesAreThePlans()
{
    choosePlan(QStringLiteral("design"));
    qobject_cast<QComboBox*>(window->plan()->inputs()->input(QStringLiteral("--design")))
        ->setCurrentIndex(2); // the third design
    box("--d-prime")->setText(QStringLiteral("1"));
    box("--power")->setText(QStringLiteral("0.8"));
    settle();
    const auto csv = window->plan()->resultText(analysis::ResultFormat::Csv);
    QVERIFY(csv);
    QVERIFY(csv->rfind("plan,design,alternatives,model,d_prime,", 0) == 0);
    QCOMPARE(std::count(csv->begin(), csv->end(), '\n'), 2);

    // The window's copies and names follow the plan, not the analysis it covers.
    window->copyResults();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied->text().contains(QStringLiteral("Correct needed")));
    QVERIFY(window->suggestedName(QStringLiteral("plan")).startsWith(QStringLiteral("plan-design-")));
    window->plan()->table()->setFocus();
    window->copyTable();
    QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("Trials")));
}

void TestWorkbenchPlan::reachedByKeysAlone()
{
    // Alt+K to the task, a plan chosen with the arrow keys, Alt+N to the
    // plans, then Tab from box to box of the plan chosen, whose boxes are
    // made after the rest of the window.
    QTest::keyClick(window.get(), Qt::Key_K, Qt::AltModifier);
    auto* task = window->findChild<QComboBox*>(QStringLiteral("task"));
    QCOMPARE(QApplication::focusWidget(), task);
    QTest::keyClick(task, Qt::Key_Down);
    settle();
    QVERIFY(window->plan()->isOnShow());
    QTest::keyClick(window.get(), Qt::Key_N, Qt::AltModifier);
    QComboBox* kinds = window->plan()->inputs()->kindList();
    QCOMPARE(QApplication::focusWidget(), kinds);
    QTest::keyClick(kinds, Qt::Key_Down); // specificity
    settle();
    QCOMPARE(window->plan()->inputs()->kindId(), std::string("specificity"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box("--expected"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("85%"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box("--half-width"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0.1"));
    settle();
    // epiR's epi.ssdxsesp(0.85, type = "sp", epsilon = 0.1): 1.96² × 0.1275 / 0.01 = 48.98 → 49 without the condition.
    QCOMPARE(valueIn(QStringLiteral("People without the condition")), QStringLiteral("49"));
}

QTEST_MAIN(TestWorkbenchPlan)
#include "test_workbench_plan.moc"
