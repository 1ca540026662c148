// Planning a study: the exact binomial search of the designs against trying
// every number of trials, and the plans against their peers: epiR's
// epi.ssdxsesp for Buderer's numbers and pROC's power.roc.test for areas
// (data/generate_planning_peers.R). The answers against an independent
// computation at 50 digits are in test_cli_paired, through the commands.
#include "analysis/planning/binomial_power.h"
#include "analysis/planning/sample_size.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>

using namespace varnelle::analysis;

namespace {

QJsonObject peers()
{
    QFile file(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/planning_peers.json");
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// A copy: the outcome is most often a temporary that ends with the statement.
PlanAnswer answerOf(const PlanOutcome& outcome)
{
    if (const auto* problem = std::get_if<PlanProblem>(&outcome))
        qFatal("%s", problem->message.c_str());
    return std::get<PlanAnswer>(outcome);
}

double numberIn(const PlanAnswer& answer, const std::string& key)
{
    for (const PlanField& field : answer.fields)
        if (field.key == key) {
            if (const auto* value = std::get_if<double>(&field.value))
                return *value;
            if (const auto* value = std::get_if<long long>(&field.value))
                return static_cast<double>(*value);
        }
    return std::nan("");
}

} // namespace

class TestPlanning : public QObject {
    Q_OBJECT

private slots:
    void fewestTrialsIsFoundByTryingEvery_data();
    void fewestTrialsIsFoundByTryingEvery();
    void randomisedPowerBoundsAndNeverFalls();
    void criticalCountAtAnExactTail();
    void budererAgreesWithEpiR();
    void areasAgreeWithProc();
    void answersCarryFormulaAndSource();
};

void TestPlanning::fewestTrialsIsFoundByTryingEvery_data()
{
    QTest::addColumn<double>("chance");
    QTest::addColumn<double>("correct");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<double>("power");
    for (const double chance : {0.5, 1.0 / 3, 0.25})
        for (const double gap : {0.05, 0.12, 0.3})
            for (const double power : {0.06, 0.5, 0.8, 0.99})
                for (const double alpha : {0.01, 0.05}) {
                    const double correct = chance + gap * (1 - chance);
                    QTest::addRow("chance %.3f, correct %.3f, alpha %.2f, power %.2f", chance, correct, alpha, power)
                        << chance << correct << alpha << power;
                }
}

void TestPlanning::fewestTrialsIsFoundByTryingEvery()
{
    QFETCH(double, chance);
    QFETCH(double, correct);
    QFETCH(double, alpha);
    QFETCH(double, power);
    double n = 1;
    while (exactBinomialPower(n, chance, correct, alpha) < power)
        ++n;
    const auto found = smallestTrials(chance, correct, alpha, power, 1e9);
    QVERIFY(found);
    QCOMPARE(found->n, n);
    QCOMPARE(found->power, exactBinomialPower(n, chance, correct, alpha));
    QCOMPARE(found->critical, *criticalCount(n, chance, alpha));
}

void TestPlanning::randomisedPowerBoundsAndNeverFalls()
{
    for (const double chance : {0.5, 1.0 / 3}) {
        double before = 0;
        for (double n = 1; n <= 400; ++n) {
            const double bound = randomisedBinomialPower(n, chance, chance + 0.1, 0.05);
            QVERIFY2(bound >= before - 1e-14, qPrintable(QString::number(n)));
            QVERIFY(bound >= exactBinomialPower(n, chance, chance + 0.1, 0.05) - 1e-15);
            // At chance the randomised test's power is its size, alpha, exactly.
            QVERIFY(std::abs(randomisedBinomialPower(n, chance, chance, 0.05) - 0.05) < 1e-12);
            before = bound;
        }
    }
}

void TestPlanning::criticalCountAtAnExactTail()
{
    // P(X ≥ 4 | 4, ½) = 1/16 = 0.0625 exactly: significant at alpha 0.0625,
    // not at 0.06; P(X ≥ 5 | 5, ½) = 1/32.
    QCOMPARE(*criticalCount(4, 0.5, 0.0625), 4.0);
    QVERIFY(!criticalCount(4, 0.5, 0.06));
    QCOMPARE(*criticalCount(5, 0.5, 0.05), 5.0);
    QCOMPARE(exactBinomialPower(4, 0.5, 0.9, 0.05), 0.0);
    // Twenty trials of 2-AFC: 15 or more correct has P = 0.0207, 14 or more 0.0577.
    QCOMPARE(*criticalCount(20, 0.5, 0.05), 15.0);
}

void TestPlanning::budererAgreesWithEpiR()
{
    const QJsonArray cases = peers()["epir"].toArray();
    QVERIFY(cases.size() >= 3);
    for (const auto& each : cases) {
        const QJsonObject r = each.toObject();
        const QJsonArray args = r["args"].toArray();
        ProportionPlan plan;
        plan.specificity = args[0].toString() == "specificity";
        plan.expected = args[1].toString().toDouble();
        plan.halfWidth = args[2].toString().toDouble();
        plan.baseRate = args[3].toString().toDouble();
        plan.confidence = r.contains("confidence") ? r["confidence"].toString().toDouble() : 0.95;
        const PlanAnswer& answer = answerOf(planProportion(plan));
        QCOMPARE(numberIn(answer, "n"), r["n"].toDouble());
    }
}

void TestPlanning::areasAgreeWithProc()
{
    const QJsonObject r = peers();
    // Two areas: pROC's binormal variances are Obuchowski and McClish's own,
    // so the numbers agree to rounding.
    for (const auto& each : r["proc_two"].toArray()) {
        const QJsonObject p = each.toObject();
        AucPlan plan;
        plan.auc = p["auc"].toDouble();
        plan.aucB = p["auc_b"].toDouble();
        plan.correlation = p["correlation"].toDouble();
        plan.ratio = p["kappa"].toDouble();
        if (p["given"].toString() == "power") {
            plan.power = p["power"].toDouble();
            const PlanAnswer& answer = answerOf(planAuc(plan));
            QCOMPARE(numberIn(answer, "n_positive"), std::ceil(p["ncases"].toDouble()));
        } else {
            plan.nPositive = p["ncases"].toDouble();
            const PlanAnswer& answer = answerOf(planAuc(plan));
            QVERIFY2(std::abs(numberIn(answer, "power") - p["power"].toDouble()) < 1e-12,
                qPrintable(QString::number(numberIn(answer, "power"), 'g', 17)));
        }
    }
    // One area: pROC prints Obuchowski's variance with its constants rounded
    // (0.0099 for 1/(32π), 0.0792 for 1/(4π) and 1.414 for √2); the source's
    // exact binormal variance differs from it by under 1 %.
    for (const auto& each : r["proc_one"].toArray()) {
        const QJsonObject p = each.toObject();
        AucPlan plan;
        plan.auc = p["auc"].toDouble();
        plan.ratio = p["kappa"].toDouble();
        plan.twoSided = p["alternative"].toString() == "two.sided";
        if (p["given"].toString() == "power") {
            plan.power = p["power"].toDouble();
            const PlanAnswer& answer = answerOf(planAuc(plan));
            QVERIFY(std::abs(numberIn(answer, "n_positive") - std::ceil(p["ncases"].toDouble())) <= 1);
        } else {
            plan.nPositive = p["ncases"].toDouble();
            const PlanAnswer& answer = answerOf(planAuc(plan));
            QVERIFY2(std::abs(numberIn(answer, "power") - p["power"].toDouble()) < 0.005,
                qPrintable(QString::number(numberIn(answer, "power"), 'g', 17)));
        }
    }
}

void TestPlanning::answersCarryFormulaAndSource()
{
    DesignPlan design;
    design.power = 0.8;
    PairedPlan paired;
    paired.power = 0.8;
    AucPlan auc;
    auc.power = 0.8;
    const std::pair<PlanOutcome, const char*> answers[] = {
        {planProportion({false, 0.9, 0.05, 0.2, 0.95}), "Buderer (1996)"},
        {planAuc(auc), "Obuchowski and McClish (1997)"},
        {planDPrime({}), "Gourevitch and Galanter (1967)"},
        {planDesign(design), "Green and Swets (1966)"},
        {planPaired(paired), "Connor (1987)"},
    };
    for (const auto& [outcome, source] : answers) {
        const PlanAnswer& answer = answerOf(outcome);
        QVERIFY(!answer.formula.empty());
        QVERIFY2(answer.source.find(source) != std::string::npos, answer.source.c_str());
        const std::string json = planJson(answer);
        QVERIFY(json.find("\"formula\": ") != std::string::npos && json.find("\"source\": ") != std::string::npos);
    }
}

QTEST_APPLESS_MAIN(TestPlanning)
#include "test_planning.moc"
