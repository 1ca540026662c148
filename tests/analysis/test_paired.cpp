// Two binary tests on the same people: every measure against an independent
// computation at 50 digits with mpmath (data/generate_paired_reference.py)
// for a table of cases (zero cells, tests that always agree, empty groups,
// base rates at the ends, large counts), McNemar's test against R, the
// published example of Newcombe's paired interval, and files of people.
#include "analysis/files/batch.h"
#include "analysis/paired/paired_analysis.h"
#include "analysis/paired/paired_batch.h"
#include "analysis/paired/paired_entries.h"
#include "analysis/paired/paired_exports.h"
#include "analysis/paired/paired_file.h"
#include "calculation/number_text.h"

#include "tests/reference_rows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QTest>

#include <cmath>
#include <sstream>

using namespace varnelle::analysis;

namespace {

constexpr double relativeTolerance = 1e-13;
constexpr double absoluteTolerance = 1e-15;

double numberOrInfinity(const QJsonValue& value)
{
    if (value.toString() == "inf")
        return std::numeric_limits<double>::infinity();
    return varnelle::parseNumber(value.toString().toStdString()).value_or(std::nan(""));
}

PairedOutcomes outcomesOf(const QJsonArray& counts)
{
    return {counts[0].toDouble(), counts[1].toDouble(), counts[2].toDouble(), counts[3].toDouble()};
}

QJsonObject testData(const QString& name)
{
    QFile file(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/" + name);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

QString joined(const std::vector<std::string>& notes)
{
    QStringList list;
    for (const std::string& note : notes)
        list << QString::fromStdString(note);
    return list.join('\n');
}

PairedAnalysis analysed(const PairedStudy& study, const PairedOptions& options = {})
{
    const auto outcome = analysePaired(study, options);
    if (const auto* problem = std::get_if<PairedProblem>(&outcome))
        qFatal("%s", problem->message.c_str());
    return std::get<PairedAnalysis>(outcome);
}

} // namespace

class TestPaired : public QObject {
    Q_OBJECT

private slots:
    void everyMeasureMatchesTheReference_data();
    void everyMeasureMatchesTheReference();
    void newcombesPublishedExample();
    void mcnemarMatchesR();
    void mcnemarKeepsItsDigitsOrSaysSo_data();
    void mcnemarKeepsItsDigitsOrSaysSo();
    void zeroCellsAndAgreement_data();
    void zeroCellsAndAgreement();
    void countsThatCannotBeAnalysed_data();
    void countsThatCannotBeAnalysed();
    void fileOfPeople_data();
    void fileOfPeople();
    void batchRowIsTheStudyAlone();
    void oneStudysCsvIsTheBatchs_data();
    void oneStudysCsvIsTheBatchs();
    void entriesBlankOnlyWhatDependsOnThem_data();
    void entriesBlankOnlyWhatDependsOnThem();
    void measureRowsAreTheAnalysis();
};

void TestPaired::everyMeasureMatchesTheReference_data()
{
    reference_rows::addRows("paired_reference.jsonl", 15);
}

void TestPaired::everyMeasureMatchesTheReference()
{
    QFETCH(QJsonObject, reference);
    PairedOptions options;
    options.confidence = reference.contains("confidence") ? numberOrInfinity(reference["confidence"]) : 0.95;
    if (reference["interval"].toString() == "exact")
        options.interval = IntervalMethod::Exact;
    if (reference.contains("base_rate"))
        options.baseRate = numberOrInfinity(reference["base_rate"]);
    const PairedAnalysis result =
        analysed({outcomesOf(reference["with"].toArray()), outcomesOf(reference["without"].toArray())}, options);

    // The program's own JSON, so that the keys are checked with the values.
    QJsonParseError error{};
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(pairedJson(result)), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject expect = reference["expect"].toObject();
    QStringList wrong;
    const auto compare = [&](const QString& key, const QJsonValue& got, const QJsonValue& want) {
        if (want.isNull() || got.isNull()) {
            if (want.isNull() != got.isNull() && !(want.toString() == "inf" && got.isNull()))
                wrong << key + (got.isNull() ? ": null, expected " + want.toString() : ": present, expected null");
            return;
        }
        const double expected = numberOrInfinity(want);
        const double value = got.toDouble();
        if (!(std::abs(value - expected) <= relativeTolerance * std::abs(expected) ||
                std::abs(value - expected) <= absoluteTolerance))
            wrong << QStringLiteral("%1: %2, expected %3").arg(key).arg(value, 0, 'g', 17).arg(want.toString());
    };
    for (auto it = expect.begin(); it != expect.end(); ++it) {
        const QString key = it.key();
        QVERIFY2(json.contains(key), qPrintable(key));
        const QJsonValue want = it.value();
        const QJsonValue got = json[key];
        if (want.isArray()) {
            QVERIFY2(got.isArray() && got.toArray().size() == 2, qPrintable(key));
            // An open end is null in JSON and "inf" in the reference.
            compare(key + "[0]", got.toArray()[0], want.toArray()[0]);
            compare(key + "[1]", got.toArray()[1], want.toArray()[1]);
        } else if (want.isObject()) {
            QVERIFY2(got.isObject(), qPrintable(key));
            for (const char* part : {"chi_square", "p", "exact_p", "mid_p"})
                compare(key + "." + part, got.toObject()[part], want.toObject()[part]);
        } else {
            compare(key, got, want);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    // Every interval holds its estimate.
    for (const char* key :
        {"sensitivity_a", "sensitivity_b", "specificity_a", "specificity_b", "sensitivity_difference",
            "specificity_difference", "relative_sensitivity", "relative_specificity", "relative_ppv", "relative_npv"}) {
        const QJsonValue value = json[key];
        const QJsonArray interval = json[QString(key) + "_ci"].toArray();
        if (value.isNull())
            continue;
        QVERIFY2(interval[0].toDouble() <= value.toDouble(), key);
        QVERIFY2(interval[1].isNull() || interval[1].toDouble() >= value.toDouble(), key);
    }
}

void TestPaired::newcombesPublishedExample()
{
    // Newcombe (1998), Stat Med 17:2635, Table II, example (a): e = 36, f = 12,
    // g = 2, h = 0 pairs; the difference 0.2000 with method 10's interval
    // 0.0569 to 0.3404, as printed, to four places.
    const PairedAnalysis result = analysed({{36, 12, 2, 0}, {}});
    QCOMPARE(*result.sensitivityDifference, 0.2);
    QCOMPARE(QString::number(result.sensitivityDifferenceCi->low, 'f', 4), QString("0.0569"));
    QCOMPARE(QString::number(result.sensitivityDifferenceCi->high, 'f', 4), QString("0.3404"));
    // Here ad − bc = −24, so φ needs no correction; the reference table's
    // "larger" case (ad > bc) checks the correction.
}

void TestPaired::mcnemarMatchesR()
{
    // R's mcnemar.test(correct = FALSE) and binom.test (data/generate_planning_peers.R).
    const QJsonArray tests = testData("planning_peers.json")["mcnemar"].toArray();
    QVERIFY(tests.size() >= 5);
    for (const auto& each : tests) {
        const QJsonObject r = each.toObject();
        const McNemarTest test = mcnemarTest(r["b"].toDouble(), r["c"].toDouble());
        const auto near = [](double got, double want) { return std::abs(got - want) <= 1e-13 * std::max(1.0, want); };
        QVERIFY2(near(test.chiSquare, r["chi_square"].toDouble()), qPrintable(QString::number(test.chiSquare)));
        QVERIFY2(near(test.p, r["p"].toDouble()), qPrintable(QString::number(test.p)));
        QVERIFY2(test.exactP && near(*test.exactP, r["exact_p"].toDouble()),
            qPrintable(QString::number(test.exactP.value_or(-1))));
    }
}

void TestPaired::mcnemarKeepsItsDigitsOrSaysSo_data()
{
    QTest::addColumn<double>("firstOnly");
    QTest::addColumn<double>("secondOnly");
    QTest::addColumn<double>("exactP"); // -1: absent
    // With b = c + 1 the two tails are equal, each P(X ≤ c) = ½ exactly for
    // Bin(2c + 1, ½), so the exact p is 1; Boost's incomplete beta gives
    // 0.99999997 at 10¹² pairs and 0.99987 at 4.5 × 10¹⁵, so past 10¹⁰ the
    // exact p is absent rather than wrong.
    QTest::newRow("5e9 against 5e9 - 1") << 5e9 << 5e9 - 1 << 1.0;
    QTest::newRow("1e12 + 1 against 1e12") << 1e12 + 1 << 1e12 << -1.0;
    QTest::newRow("4e15 each") << 4e15 + 1 << 4e15 << -1.0;
}

void TestPaired::mcnemarKeepsItsDigitsOrSaysSo()
{
    QFETCH(double, firstOnly);
    QFETCH(double, secondOnly);
    QFETCH(double, exactP);
    const McNemarTest test = mcnemarTest(firstOnly, secondOnly);
    QCOMPARE(test.exactP.has_value(), exactP >= 0);
    QCOMPARE(test.midP.has_value(), exactP >= 0);
    if (test.exactP)
        QCOMPARE(*test.exactP, exactP);
    // The χ² test is always there: (b − c)² / (b + c).
    QCOMPARE(test.chiSquare, 1 / (firstOnly + secondOnly));
    const PairedAnalysis result = analysed({{1, firstOnly, secondOnly, 1}, {1, 2, 3, 4}});
    QCOMPARE(joined(result.notes).contains("more than 10^10 discordant pairs"), exactP < 0);
}

void TestPaired::zeroCellsAndAgreement_data()
{
    QTest::addColumn<QList<double>>("counts"); // with four, without four
    QTest::addColumn<double>("baseRate"); // NaN: the sample's
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QString>("note");
    const double sample = std::nan("");
    QTest::newRow("tests agree on everyone with the condition")
        << QList<double>{30, 0, 0, 10, 4, 1, 2, 56} << sample << QStringList{}
        << "McNemar's test of the sensitivities has no discordant pairs";
    QTest::newRow("tests agree on everyone") << QList<double>{30, 0, 0, 10, 4, 0, 0, 56} << sample << QStringList{}
                                             << "McNemar's test of the specificities has no discordant pairs";
    QTest::newRow("neither positive with the condition")
        << QList<double>{0, 0, 0, 20, 0, 1, 2, 37} << sample << QStringList{"relative_sensitivity", "relative_ppv"}
        << "the relative sensitivity (0/0) is absent";
    QTest::newRow("B never positive with the condition")
        << QList<double>{0, 9, 0, 11, 0, 2, 0, 38} << sample << QStringList{}
        << "the relative sensitivity is infinite; its interval has only a lower end";
    QTest::newRow("no one without the condition")
        << QList<double>{10, 2, 3, 5, 0, 0, 0, 0} << sample
        << QStringList{"specificity_a", "specificity_difference", "mcnemar_specificity", "relative_specificity"}
        << "No one without the condition was counted";
    QTest::newRow("a given base rate needs both groups")
        << QList<double>{10, 2, 3, 5, 0, 0, 0, 0} << 0.3 << QStringList{"relative_ppv", "relative_npv"}
        << "The predictive values at a given base rate need people with and without the condition";
    QTest::newRow("base rate 0: no PPV") << QList<double>{10, 2, 3, 5, 4, 3, 2, 41} << 0.0
                                         << QStringList{"relative_ppv"} << "The relative PPV is absent";
    QTest::newRow("each test one result for all")
        << QList<double>{10, 0, 0, 0, 10, 0, 0, 0} << sample << QStringList{"kappa", "relative_specificity"}
        << "kappa is undefined";
}

void TestPaired::zeroCellsAndAgreement()
{
    QFETCH(QList<double>, counts);
    QFETCH(double, baseRate);
    QFETCH(QStringList, absent);
    QFETCH(QString, note);
    PairedOptions options;
    if (!std::isnan(baseRate))
        options.baseRate = baseRate;
    const PairedAnalysis result =
        analysed({{counts[0], counts[1], counts[2], counts[3]}, {counts[4], counts[5], counts[6], counts[7]}}, options);
    QVERIFY2(joined(result.notes).contains(note), qPrintable(joined(result.notes)));
    // A strict parser takes it: no NaN or infinity is written as a number.
    const std::string json = pairedJson(result);
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, json.c_str());
    for (const QString& key : absent) {
        QVERIFY2(object[key].isNull(), qPrintable(key));
        if (object.contains(key + "_ci"))
            QVERIFY2(object[key + "_ci"].isNull(), qPrintable(key));
    }
    // No discordant pairs: χ² 0 and every p 1, not a NaN.
    if (note.contains("no discordant pairs")) {
        const QJsonObject test =
            object[note.contains("sensitivities") ? "mcnemar_sensitivity" : "mcnemar_specificity"].toObject();
        QCOMPARE(test["chi_square"].toDouble(), 0.0);
        for (const char* p : {"p", "exact_p", "mid_p"})
            QCOMPARE(test[p].toDouble(), 1.0);
    }
    // The report shows what is absent with its mark, and no number that is not one.
    const std::string report = pairedReport(result);
    QVERIFY2(report.find("nan") == std::string::npos, report.c_str());
}

void TestPaired::countsThatCannotBeAnalysed_data()
{
    QTest::addColumn<QList<double>>("counts");
    QTest::addColumn<QString>("message");
    QTest::newRow("a fraction") << QList<double>{1, 2.5, 3, 4, 1, 1, 1, 1}
                                << "The count of A only among those with the condition is 2.5; counts must be whole "
                                   "numbers of 0 or more.";
    QTest::newRow("negative") << QList<double>{1, 2, 3, 4, 1, -1, 1, 1}
                              << "The count of A only among those without the condition is -1";
    QTest::newRow("no one") << QList<double>{0, 0, 0, 0, 0, 0, 0, 0} << "There are no people";
    QTest::newRow("infinite") << QList<double>{std::numeric_limits<double>::infinity(), 0, 0, 0, 1, 1, 1, 1}
                              << "The count of both among those with the condition is";
}

void TestPaired::countsThatCannotBeAnalysed()
{
    QFETCH(QList<double>, counts);
    QFETCH(QString, message);
    const auto outcome =
        analysePaired({{counts[0], counts[1], counts[2], counts[3]}, {counts[4], counts[5], counts[6], counts[7]}});
    QVERIFY(std::holds_alternative<PairedProblem>(outcome));
    QVERIFY2(QString::fromStdString(std::get<PairedProblem>(outcome).message).startsWith(message),
        std::get<PairedProblem>(outcome).message.c_str());
}

void TestPaired::fileOfPeople_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("positive"); // empty: none
    QTest::addColumn<QString>("testPositive");
    QTest::addColumn<QList<double>>("counts"); // with four, without four; empty for a problem
    QTest::addColumn<QString>("note"); // in the notes, or the problem's message
    QTest::newRow("1 and 0") << QByteArray("truth,a,b\n1,1,1\n1,1,0\n1,0,1\n0,0,0\n0,1,0\n") << QString() << QString()
                             << QList<double>{1, 1, 1, 0, 0, 1, 0, 1} << QString();
    QTest::newRow("words as people write them")
        << QByteArray("Disease;CT;MRI\nyes;positive;neg\nYES;Pos;+\nno;negative;-\nno;-;positive\n") << QString()
        << QString() << QList<double>{1, 1, 0, 0, 0, 0, 1, 1} << QString();
    QTest::newRow("--positive and --test-positive")
        << QByteArray("truth,a,b\ncase,abnormal,normal\ncontrol,normal,normal\ncase,abnormal,abnormal\n")
        << QString("case") << QString("abnormal") << QList<double>{1, 1, 0, 0, 0, 0, 0, 1} << QString();
    QTest::newRow("rows left out") << QByteArray("truth,a,b\n1,1,1\nNA,1,1\n1,1,0\n0,0,0\n1,?,1\n") << QString()
                                   << QString() << QList<double>{1, 1, 0, 0, 0, 0, 0, 1}
                                   << "1 row with an empty truth or result (NA and the like), the first on line 3";
    // A value that is no result of either kind is refused, naming the column's values, as scores does its truth.
    QTest::newRow("a third result") << QByteArray("truth,a,b\n1,1,1\nNA,1,1\n1,maybe,0\n0,0,0\n") << QString()
                                    << QString() << QList<double>{}
                                    << R"(The result column "a" holds "0" (1 case), "1" (1 case) and "maybe" (1 )"
                                       "case), more than the two values of a positive and a negative result";
    QTest::newRow("no such column") << QByteArray("truth,test_a,b\n1,1,1\n") << QString() << QString()
                                    << QList<double>{} << "--test-a a: the file has no column \"a\"";
    QTest::newRow("a column twice") << QByteArray("truth,a,b\n1,1,1\n") << QString() << QString() << QList<double>{}
                                    << "--test-a and --test-b both name the column";
}

void TestPaired::fileOfPeople()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, positive);
    QFETCH(QString, testPositive);
    QFETCH(QList<double>, counts);
    QFETCH(QString, note);
    std::istringstream in(file.toStdString());
    PairedFileSettings settings{"truth", "a", QTest::currentDataTag() == QString("a column twice") ? "A" : "b",
        std::nullopt, {}, std::nullopt, {}, 0};
    if (file.startsWith("Disease"))
        settings = {"disease", "ct", "mri", std::nullopt, {}, std::nullopt, {}, 0};
    if (!positive.isEmpty())
        settings.positive = positive.toStdString();
    if (!testPositive.isEmpty())
        settings.testPositive = testPositive.toStdString();
    const auto read = readPairedFile(in, settings);
    if (counts.isEmpty()) {
        QVERIFY(std::holds_alternative<PairedFileProblem>(read));
        const auto& problem = std::get<PairedFileProblem>(read);
        QVERIFY2(QString::fromStdString(problem.message).contains(note), problem.message.c_str());
        QVERIFY(problem.usage);
        return;
    }
    QVERIFY(std::holds_alternative<PairedFile>(read));
    const auto& people = std::get<PairedFile>(read);
    const PairedOutcomes& w = people.study.with;
    const PairedOutcomes& o = people.study.without;
    QCOMPARE(
        (QList<double>{w.both, w.firstOnly, w.secondOnly, w.neither, o.both, o.firstOnly, o.secondOnly, o.neither}),
        counts);
    if (!note.isEmpty())
        QVERIFY2(joined(people.notes).contains(note), qPrintable(joined(people.notes)));
}

void TestPaired::batchRowIsTheStudyAlone()
{
    std::istringstream in("study,with_both,with_a_only,with_b_only,with_neither,without_both,without_a_only,"
                          "without_b_only,without_neither,base_rate\n"
                          "one,36,12,2,0,1,3,6,40,\n"
                          "two,36,12,2,0,1,3,6,40,0.1\n"
                          "bad,36,x,2,0,1,3,6,40,\n");
    std::ostringstream out;
    PairedBatch kind(PairedOptions{}, std::nullopt);
    const auto outcome =
        runBatch(in, out, kind, BatchSettings{0, TableFormat::JsonLines, std::nullopt, {}, std::nullopt});
    QVERIFY(std::holds_alternative<BatchSummary>(outcome));
    QCOMPARE(std::get<BatchSummary>(outcome).errors, std::uint64_t(1));
    const QStringList rows = QString::fromStdString(out.str()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 3);
    const QJsonObject alone = QJsonDocument::fromJson(
        QByteArray::fromStdString(pairedJson(analysed({{36, 12, 2, 0},
            {1, 3, 6, 40}})))).object();
    const QJsonObject given = QJsonDocument::fromJson(
        QByteArray::fromStdString(pairedJson(analysed({{36, 12, 2, 0}, {1, 3, 6, 40}}, {0.95, {}, 0.1}))))
                                  .object();
    const QJsonObject first = QJsonDocument::fromJson(rows[0].toUtf8()).object();
    const QJsonObject second = QJsonDocument::fromJson(rows[1].toUtf8()).object();
    QCOMPARE(
        first["sensitivity_difference_ci_low"].toDouble(), alone["sensitivity_difference_ci"].toArray()[0].toDouble());
    QCOMPARE(
        first["mcnemar_specificity_mid_p"].toDouble(), alone["mcnemar_specificity"].toObject()["mid_p"].toDouble());
    QCOMPARE(first["relative_ppv"].toDouble(), alone["relative_ppv"].toDouble());
    QCOMPARE(first["used_base_rate"].toDouble(), 0.5);
    QCOMPARE(second["relative_ppv_ci_high"].toDouble(), given["relative_ppv_ci"].toArray()[1].toDouble());
    QCOMPARE(second["used_base_rate"].toDouble(), 0.1);
    QCOMPARE(QJsonDocument::fromJson(rows[2].toUtf8()).object()["error"].toString(),
        QString("with_a_only: \"x\" is not a number."));
    // Every result column but the notes is a number or empty.
    const std::vector<std::string>& columns = pairedResultColumns();
    QCOMPARE(columns.front(), std::string("used_base_rate"));
    QCOMPARE(columns.back(), std::string("notes"));
    for (const std::string& column : columns)
        QVERIFY2(first.contains(QString::fromStdString(column)), column.c_str());
}

void TestPaired::oneStudysCsvIsTheBatchs_data()
{
    QTest::addColumn<QString>("baseRate");
    QTest::newRow("the sample's base rate") << QString();
    QTest::newRow("a base rate given") << QString("0.1");
}

void TestPaired::oneStudysCsvIsTheBatchs()
{
    // The CSV of one study is byte for byte what the batch writes for a file
    // of that one row, read under the same column names.
    QFETCH(QString, baseRate);
    std::string file = "with_both,with_a_only,with_b_only,with_neither,without_both,without_a_only,without_b_only,"
                       "without_neither";
    file += baseRate.isEmpty() ? "\n36,12,2,0,1,3,6,40\n"
                               : ",base_rate\n36,12,2,0,1,3,6,40," + baseRate.toStdString() + "\n";
    std::istringstream in(file);
    std::ostringstream out;
    PairedBatch kind(PairedOptions{}, std::nullopt);
    QVERIFY(std::holds_alternative<BatchSummary>(
        runBatch(in, out, kind, BatchSettings{0, TableFormat::Csv, std::nullopt, {}, std::nullopt})));
    PairedOptions options;
    if (!baseRate.isEmpty())
        options.baseRate = baseRate.toDouble();
    const PairedAnalysis analysis = analysed({{36, 12, 2, 0}, {1, 3, 6, 40}}, options);
    QCOMPARE(pairedCsv(analysis), out.str());
    QCOMPARE(pairedExport(analysis, ResultFormat::Csv), out.str());
    QCOMPARE(pairedExport(analysis, ResultFormat::Json), pairedJson(analysis));
    QCOMPARE(pairedExport(analysis, ResultFormat::Text), pairedReport(analysis));
}

void TestPaired::entriesBlankOnlyWhatDependsOnThem_data()
{
    QTest::addColumn<QString>("withAOnly");
    QTest::addColumn<QString>("baseRate");
    QTest::addColumn<QString>("confidence");
    QTest::addColumn<int>("field"); // the entry with the problem, or −1
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("intervals");
    QTest::addColumn<bool>("predictiveValues");

    const int none = -1;
    QTest::newRow("all usable") << "12"
                                << ""
                                << "0.95" << none << "" << true << true << true;
    QTest::newRow("a base rate as a percent") << "12"
                                              << "10 %"
                                              << "95 %" << none << "" << true << true << true;
    QTest::newRow("a count that is not a number")
        << "x"
        << ""
        << "0.95" << int(PairedField::WithAOnly) << "with the condition, A only: \"x\" is not a number." << false
        << true << true;
    QTest::newRow("a count left empty") << ""
                                        << ""
                                        << "0.95" << int(PairedField::WithAOnly)
                                        << "with the condition, A only: missing; give 0 where there is none." << false
                                        << true << true;
    QTest::newRow("a fraction of a person") << "2.5"
                                            << ""
                                            << "0.95" << int(PairedField::WithAOnly) << "" << false << true << true;
    QTest::newRow("a base rate above 1") << "12"
                                         << "150"
                                         << "0.95" << int(PairedField::BaseRate) << "" << true << true << false;
    QTest::newRow("a confidence of 1") << "12"
                                       << ""
                                       << "1" << int(PairedField::Confidence) << "" << true << false << true;
}

void TestPaired::entriesBlankOnlyWhatDependsOnThem()
{
    QFETCH(QString, withAOnly);
    QFETCH(QString, baseRate);
    QFETCH(QString, confidence);
    QFETCH(int, field);
    QFETCH(QString, message);
    QFETCH(bool, found);
    QFETCH(bool, intervals);
    QFETCH(bool, predictiveValues);

    PairedEntryTexts texts;
    const char* const with[] = {"36", nullptr, "2", "0"};
    const char* const without[] = {"1", "3", "6", "40"};
    for (std::size_t i = 0; i < 4; ++i) {
        texts.with[i] = with[i] ? std::optional<std::string>(with[i]) : withAOnly.toStdString();
        texts.without[i] = without[i];
    }
    if (!baseRate.isEmpty())
        texts.baseRate = baseRate.toStdString();
    texts.confidence = confidence.toStdString();
    const PairedEntryAnalysis entries = analysePairedEntries(texts);

    QCOMPARE(entries.problems.size(), std::size_t(field < 0 ? 0 : 1));
    if (field >= 0) {
        const auto problem = entries.problems.find(PairedField(field));
        QVERIFY(problem != entries.problems.end());
        if (!message.isEmpty())
            QCOMPARE(QString::fromStdString(problem->second.message), message);
    }
    QCOMPARE(entries.analysis.has_value(), found);
    QCOMPARE(entries.intervals, intervals);
    QCOMPARE(entries.predictiveValues, predictiveValues);
    if (!found)
        return;

    // What does not depend on the entry with the problem is the analysis of the same counts.
    PairedOptions options;
    if (baseRate == "10 %")
        options.baseRate = 0.1;
    const PairedAnalysis whole = analysed({{36, 12, 2, 0}, {1, 3, 6, 40}}, options);
    const PairedAnalysis& got = *entries.analysis;
    QCOMPARE(got.sensitivityA, whole.sensitivityA);
    QCOMPARE(got.specificityDifference, whole.specificityDifference);
    QCOMPARE(got.mcnemarSensitivity->exactP, whole.mcnemarSensitivity->exactP);
    QCOMPARE(got.kappa, whole.kappa);
    QCOMPARE(got.sensitivityACi.has_value(), intervals);
    QCOMPARE(got.sensitivityDifferenceCi.has_value(), intervals);
    QCOMPARE(got.relativeSpecificityCi.has_value(), intervals);
    QCOMPARE(got.relativePpv.has_value(), predictiveValues);
    QCOMPARE(got.relativeNpvCi.has_value(), predictiveValues && intervals);
    QCOMPARE(got.baseRateUsed.has_value(), predictiveValues);
    if (intervals)
        QCOMPARE(got.sensitivityDifferenceCi->low, whole.sensitivityDifferenceCi->low);
    if (predictiveValues)
        QCOMPARE(got.relativePpv, whole.relativePpv);
    for (const std::string& note : got.notes)
        QVERIFY2(predictiveValues || note.find("PV") == std::string::npos, note.c_str());
}

void TestPaired::measureRowsAreTheAnalysis()
{
    // Each row of the workbench's table is the analysis's own value and
    // interval, in the report's names; kappa alone has no interval.
    PairedOptions options;
    options.interval = IntervalMethod::Exact;
    const PairedAnalysis a = analysed({{36, 12, 2, 0}, {1, 3, 6, 40}}, options);
    const auto rows = pairedMeasureRows(a);
    const std::pair<std::optional<double>, std::optional<Interval>> expected[] = {{a.sensitivityA, a.sensitivityACi},
        {a.sensitivityB, a.sensitivityBCi}, {a.specificityA, a.specificityACi}, {a.specificityB, a.specificityBCi},
        {a.sensitivityDifference, a.sensitivityDifferenceCi}, {a.specificityDifference, a.specificityDifferenceCi},
        {a.relativeSensitivity, a.relativeSensitivityCi}, {a.relativeSpecificity, a.relativeSpecificityCi},
        {a.relativePpv, a.relativePpvCi}, {a.relativeNpv, a.relativeNpvCi}, {a.kappa, std::nullopt}};
    QCOMPARE(rows.size(), std::size(expected));
    const std::string report = pairedReport(a);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].value, expected[i].first);
        QCOMPARE(rows[i].interval.has_value(), expected[i].second.has_value());
        if (expected[i].second)
            QCOMPARE(rows[i].interval->low, expected[i].second->low);
        QCOMPARE(rows[i].intervalMethod.empty(), i + 1 == rows.size());
        if (rows[i].comparison)
            QVERIFY2(report.find(rows[i].name) != std::string::npos, rows[i].name.c_str());
    }
    QCOMPARE(rows[0].intervalMethod, std::string("exact (Clopper–Pearson)"));
    const auto tests = pairedTestRows(a);
    QCOMPARE(tests.size(), std::size_t(2));
    QCOMPARE(tests[0].test->chiSquare, a.mcnemarSensitivity->chiSquare);
    QCOMPARE(tests[1].test->midP, a.mcnemarSpecificity->midP);
}

QTEST_APPLESS_MAIN(TestPaired)
#include "test_paired.moc"
