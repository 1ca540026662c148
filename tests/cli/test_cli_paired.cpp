// varnelle-cli's paired and plan commands as users run them: two tests on
// the same people from counts, from a file of people and from a file of
// studies; and every plan against an independent computation at 50 digits
// with mpmath (data/generate_planning_reference.py), with the exit statuses
// and messages of what cannot be answered.
#include "calculation/number_text.h"
#include "tests/cli/cli_run.h"

#include "tests/reference_rows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QTest>

#include <cmath>

using cli_test::cli;
using cli_test::Run;

namespace {

// The example's counts run both, A only, B only and neither: with the condition 36, 12, 2 and 0
// (50 people), without it 1, 3, 6 and 40 (50 people). The sample's base rate is therefore 50 / 100
// = 0.5, as the report's base-rate line states. Other tests append options to this list rather
// than repeating the counts.
const QStringList example{"paired", "--with", "36,12,2,0", "--without", "1,3,6,40"};

// QJsonDocument::fromJson returns a null document when parsing fails, and object() of that is
// empty. So a run that printed no JSON gives an empty object, and every later key comparison
// fails. The warning puts standard output and standard error into the log so the program's own
// words show beside the failure.
QJsonObject jsonOf(const Run& run)
{
    QJsonParseError error{};
    QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    if (error.error != QJsonParseError::NoError)
        qWarning("%s", qPrintable(run.out + run.err));
    return object;
}

// The list is taken by value and its copy sorted, so the expected keys can be written in any order
// and still compare equal to the keys the program gave.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Each slot runs the program through cli and checks its exit status, standard output and standard
// error. A slot ending in _data fills the rows for the slot of the same name.
class TestCliPaired : public QObject {
    Q_OBJECT

private slots:
    void pairedJsonAndReport();
    void fileOfPeopleGivesTheSameAsCounts();
    void pairedBatchKeepsEveryRow();
    void planMatchesTheReference_data();
    void planMatchesTheReference();
    void exitStatusesAndMessages_data();
    void exitStatusesAndMessages();
};

void TestCliPaired::pairedJsonAndReport()
{
    // The --json output must have exactly these keys, no more and no fewer. A field that is added,
    // dropped or renamed fails this comparison.
    const Run run = cli(example + QStringList{"--json"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    const QJsonObject json = jsonOf(run);
    QCOMPARE(sorted(json.keys()),
        sorted({"input", "confidence", "interval", "base_rate", "sensitivity_a", "sensitivity_a_ci", "sensitivity_b",
            "sensitivity_b_ci", "specificity_a", "specificity_a_ci", "specificity_b", "specificity_b_ci",
            "sensitivity_difference", "sensitivity_difference_ci", "specificity_difference",
            "specificity_difference_ci", "mcnemar_sensitivity", "mcnemar_specificity", "relative_sensitivity",
            "relative_sensitivity_ci", "relative_specificity", "relative_specificity_ci", "relative_ppv",
            "relative_ppv_ci", "relative_npv", "relative_npv_ci", "kappa", "notes"}));
    QCOMPARE(sorted(json["mcnemar_sensitivity"].toObject().keys()), sorted({"chi_square", "p", "exact_p", "mid_p"}));
    // The input is echoed under input: with.a_only is the example's second count with the
    // condition, 12.
    QCOMPARE(json["input"].toObject()["with"].toObject()["a_only"].toInt(), 12);
    // 12 against 2 discordant: χ² = 100/14, exact p = 2 P(X ≤ 2 | 14, ½) = 212/16384.
    QCOMPARE(json["mcnemar_sensitivity"].toObject()["chi_square"].toDouble(), 100.0 / 14);
    QCOMPARE(json["mcnemar_sensitivity"].toObject()["exact_p"].toDouble(), 212.0 / 16384);

    // The same counts without --json give the text report. Each expected line is found as a
    // substring, so its spacing must match exactly. Sensitivity A is (36 + 12) / 50 = 0.96,
    // sensitivity B is (36 + 2) / 50 = 0.76, and the difference is 0.20. The McNemar line repeats
    // χ² = 100 / 14 ≈ 7.1429 and exact p = 212 / 16384 ≈ 0.0129.
    const Run report = cli(example);
    QCOMPARE(report.status, 0);
    for (const char* line : {"With the condition  positive on 36 both, 12 A only, 2 B only, 0 neither (50 people)",
             "Sensitivity  0.9600  0.8654 to 0.9890  0.7600  0.6259 to 0.8570",
             "Sensitivity difference (A − B)  0.2000  0.0569 to 0.3404",
             "sensitivities   7.1429  0.0075  0.0129   0.0074", "Base rate           0.5000 (the sample's)"})
        QVERIFY2(report.out.contains(QString::fromUtf8(line)), qPrintable(line + QString("\n") + report.out));
    // Zero cells: an infinite ratio is open above, in the report as ∞ and in JSON as null.
    const Run zero = cli({"paired", "--with", "0,9,0,11", "--without", "0,2,0,38", "--json"});
    // With 0,9,0,11 test B is positive on no one with the condition (0 both, 0 B only), so A's 9
    // over B's 0 is an infinite relative sensitivity. Its point value is null while its interval
    // is still an array.
    QCOMPARE(zero.status, 0);
    const QJsonObject open = jsonOf(zero);
    QVERIFY(open["relative_sensitivity"].isNull() && open["relative_sensitivity_ci"].isNull() == false);
    // The upper end of the interval is null, which stands for the unbounded end in JSON.
    QVERIFY(open["relative_sensitivity_ci"].toArray()[1].isNull());
    // The text report shows the same open upper end as " to ∞".
    QVERIFY(cli({"paired", "--with", "0,9,0,11", "--without", "0,2,0,38"}).out.contains(" to ∞"));
}

void TestCliPaired::fileOfPeopleGivesTheSameAsCounts()
{
    // The example's 100 people, one a row, with spellings as files have them.
    QByteArray file = "id;Disease;CT;MRI\n";
    // id numbers every row, so no two rows are alike. add appends `times` rows with the given
    // truth and the two results, separated by semicolons.
    int id = 0;
    const auto add = [&](int times, const char* truth, const char* a, const char* b) {
        for (int i = 0; i < times; ++i)
            file += QByteArray::number(++id) + ";" + truth + ";" + a + ";" + b + "\n";
    };
    // Truth is spelt yes, Yes, YES, no and No, and all must be read as the same two values. The
    // row counts reproduce the example: 36, 12, 2, 0 with the condition and 1, 3, 6, 40 without.
    add(36, "yes", "pos", "pos");
    add(12, "Yes", "pos", "neg");
    add(2, "YES", "neg", "pos");
    add(1, "no", "pos", "pos");
    add(3, "no", "pos", "neg");
    add(6, "No", "neg", "pos");
    add(40, "no", "neg", "neg");
    // A 101st row with truth NA must be left out as empty; the first note reports it.
    add(1, "NA", "pos", "pos");
    const Run run =
        cli({"paired", "-", "--truth", "disease", "--test-a", "ct", "--test-b", "mri", "--json"}, file.toStdString());
    QCOMPARE(run.status, 0);
    QJsonObject fromFile = jsonOf(run);
    QJsonObject fromCounts = jsonOf(cli(example + QStringList{"--json"}));
    // The notes are the only part allowed to differ, since the file's notes mention the dropped
    // row. Both objects lose their notes before the whole objects are compared.
    QVERIFY(fromFile["notes"].toArray()[0].toString().startsWith("1 row with an empty truth or result"));
    fromFile.remove("notes");
    fromCounts.remove("notes");
    QCOMPARE(fromFile, fromCounts);

    // A value that is no result: refused with the column's values, as scores refuses a third truth value.
    const Run bad =
        cli({"paired", "-", "--truth", "t", "--test-a", "a", "--test-b", "b"}, "t,a,b\n1,1,0\n0,maybe,1\n0,0,0\n");
    // Column a holds three values (1, maybe, 0), so it cannot be split into positive and negative.
    // That is a usage error, status 2, and it writes nothing to standard output.
    QCOMPARE(bad.status, 2);
    QVERIFY2(bad.err.contains(R"(The result column "a" holds "0" (1 case), "1" (1 case) and "maybe" (1 case), more )"
                              "than the two values of a positive and a negative result"),
        qPrintable(bad.err));
    QCOMPARE(bad.out, QString());
}

void TestCliPaired::pairedBatchKeepsEveryRow()
{
    // There are three studies. The first is the example. The second has tests that agree on
    // everyone, with no A only or B only in either group. The third has 4 fields against a header
    // of 9.
    const std::string file = "study,with_both,with_a_only,with_b_only,with_neither,without_both,without_a_only,"
                             "without_b_only,without_neither\n"
                             "first,36,12,2,0,1,3,6,40\n"
                             "agree,30,0,0,10,4,0,0,56\n"
                             "bad,36,12,2\n";
    const Run run = cli({"paired", "batch", "-"}, file);
    // Status 1 because one row failed, yet the good rows are still written and the study column is
    // passed through.
    QCOMPARE(run.status, 1);
    for (const char* line : {"varnelle-cli: passes through \"study\".",
             "varnelle-cli: note: The relative PPV and NPV are at each row's own base rate",
             "varnelle-cli: 3 rows read: 2 computed, 1 with errors.",
             "varnelle-cli: 1 row has tests that agree on everyone"})
        QVERIFY2(run.err.contains(QString::fromUtf8(line)), qPrintable(line + QString("\n") + run.err));
    // Output lines end in \r\n; the header and three rows make 4 lines.
    const QStringList lines = run.out.split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    const QStringList header = lines[0].split(',');
    // Column 0 is study and columns 1 to 8 are the eight counts. So used_base_rate is at index 9,
    // and the estimates follow it.
    QCOMPARE(header.mid(9, 3), (QStringList{"used_base_rate", "sensitivity_a", "sensitivity_a_ci_low"}));
    QVERIFY(header.contains("mcnemar_specificity_mid_p"));
    QCOMPARE(header.last(), QString("error"));
    // A batch row must carry the same numbers as the single study run with --json, here the upper
    // end of the sensitivity difference's interval and kappa.
    const QStringList first = lines[1].split(',');
    const QJsonObject alone = jsonOf(cli(example + QStringList{"--json"}));
    QCOMPARE(first[header.indexOf("sensitivity_difference_ci_high")].toDouble(),
        alone["sensitivity_difference_ci"].toArray()[1].toDouble());
    QCOMPARE(first[header.indexOf("kappa")].toDouble(), alone["kappa"].toDouble());
    // The short row still has its line in the output, carrying the field-count message.
    QVERIFY(lines[3].contains("has 4 fields but the header has 9"));
    // The options of one study before batch are a usage error.
    QCOMPARE(cli({"paired", "--with", "1,2,3,4", "batch", "-"}, file).status, 2);
}

void TestCliPaired::planMatchesTheReference_data()
{
    reference_rows::addRows("planning_reference.jsonl", 25);
}

void TestCliPaired::planMatchesTheReference()
{
    QFETCH(QJsonObject, reference);
    // Each reference row names the plan and its arguments. --json is appended so that the results
    // can be read by key.
    QStringList args{"plan", reference["plan"].toString()};
    for (const auto& arg : reference["args"].toArray())
        args << arg.toString();
    const Run run = cli(args + QStringList{"--json"});
    QCOMPARE(run.status, 0);
    const QJsonObject json = jsonOf(run);
    QCOMPARE(json["plan"].toString(), reference["plan"].toString());
    // Every plan must state a formula and a source, whatever it computes.
    QVERIFY(!json["formula"].toString().isEmpty() && !json["source"].toString().isEmpty());
    const QJsonObject expect = reference["expect"].toObject();
    // Mismatches are collected rather than stopping at the first, so one failing row lists every
    // wrong field.
    QStringList wrong;
    for (auto it = expect.begin(); it != expect.end(); ++it) {
        const QJsonValue got = json[it.key()];
        const QJsonValue want = it.value();
        // A null on either side must be null on both. An answer that cannot be given is compared
        // by presence only, never by value.
        if (want.isNull() || got.isNull()) {
            if (want.isNull() != got.isNull())
                wrong << it.key() + (got.isNull() ? ": null" : ": present") + ", expected " +
                        want.toVariant().toString();
        } else if (want.isDouble()) { // a count: exactly
            if (got.toDouble() != want.toDouble())
                wrong << QStringLiteral("%1: %2, expected %3").arg(it.key()).arg(got.toDouble()).arg(want.toDouble());
        } else {
            // Expected values that are not JSON numbers are read through reference_rows::number
            // before they are compared.
            const double expected = reference_rows::number(want);
            // The tolerance is relative, 1e-12 of the expected value, with the scale floored at
            // 1e-3. An expected 0.25 allows 2.5e-13, while an expected 1e-6 or 0 allows an
            // absolute 1e-15. Negating <= also counts a NaN as wrong.
            if (!(std::abs(got.toDouble() - expected) <= 1e-12 * std::max(std::abs(expected), 1e-3)))
                wrong << QStringLiteral("%1: %2, expected %3")
                             .arg(it.key())
                             .arg(got.toDouble(), 0, 'g', 17)
                             .arg(want.toString());
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
}

void TestCliPaired::exitStatusesAndMessages_data()
{
    // Each row gives the arguments, the exit status wanted and a text that must appear.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // part of standard error, or of standard output with status 0
    // What each command computes, as --help says it.
    QTest::newRow("paired help") << QStringList{"paired", "--help"} << 0
                                 << "Newcombe's (1998) interval for paired proportions (method 10)";
    QTest::newRow("plan help") << QStringList{"plan", "--help"} << 0
                               << "The plans: sensitivity, specificity, auc, d-prime, design and paired";
    QTest::newRow("plan design help") << QStringList{"plan", "design", "--help"} << 0
                                      << "One-sided because a proportion correct below chance";
    QTest::newRow("plan auc help") << QStringList{"plan", "auc", "--help"} << 0 << "as pROC's power.roc.test uses";
    // Usage errors.
    QTest::newRow("paired without counts")
        << QStringList{"paired"} << 2 << "paired needs the counts of positive results";
    // The example's counts given together with a file named "-" are a usage error.
    QTest::newRow("counts and a file") << example + QStringList{"-"} << 2 << "not both";
    QTest::newRow("file without --test-b")
        << QStringList{"paired", "x.csv", "--truth", "t", "--test-a", "a"} << 2 << "paired FILE needs --test-b";
    QTest::newRow("base rate outside [0, 1]")
        << example + QStringList{"--base-rate", "1.5"} << 2 << "--base-rate must be a number from 0 to 1";
    QTest::newRow("plan without what") << QStringList{"plan"} << 2 << "plan needs what to plan";
    QTest::newRow("plan sensitivity without --expected")
        << QStringList{"plan", "sensitivity", "--half-width", "0.05"} << 2
        << "plan sensitivity needs --expected, such as --expected 0.9.";
    QTest::newRow("alpha outside (0, 1)")
        << QStringList{"plan", "auc", "--auc", "0.8", "--power", "0.9", "--alpha", "5"} << 2
        << "--alpha: 5 is not between 0 and 1";
    QTest::newRow("power and n")
        << QStringList{"plan", "auc", "--auc", "0.8", "--power", "0.9", "--n", "20"} << 2
        << "--power and --n are both given: give --power for the number needed, or --n for the power it gives.";
    QTest::newRow("two areas without a correlation")
        << QStringList{"plan", "auc", "--auc", "0.8", "--auc-b", "0.7", "--power", "0.8"} << 2
        << "--auc-b needs --correlation";
    // A plan's number that cannot be read is its data, as a case's count is: exit 1.
    QTest::newRow("not a number") << QStringList{"plan", "d-prime", "--d-prime", "1,5", "--half-width", "0.2"} << 1
                                  << "--d-prime: \"1,5\" is not a number";
    // A design name that is not known is a usage error with status 2, unlike an unreadable number,
    // which has status 1.
    QTest::newRow("unknown design") << QStringList{"plan", "design", "--design", "triangel", "--d-prime", "1",
                                           "--power", "0.8"}
                                    << 2 << "--design: \"triangel\" is not a design";
    QTest::newRow("misspelt plan option")
        << QStringList{"plan", "auc", "--powr", "0.8"} << 2 << "did you mean --power?";
    // Options that contradict each other.
    QTest::newRow("too little disagreement")
        << QStringList{"plan", "paired", "--sensitivity-a", "0.9", "--sensitivity-b", "0.7", "--discordant", "0.1",
               "--power", "0.8"}
        << 2 << "the tests must disagree on at least as many people as their sensitivities differ by";
    // Inputs that cannot give the answer.
    QTest::newRow("three counts") << QStringList{"paired", "--with", "1,2,3", "--without", "1,2,3,4"} << 1
                                  << "--with has 3 counts; give four";
    // Asking for a power at d′ = 0 cannot be met and ends with status 1. The next row asks the
    // power of a fixed --n at d′ = 0, which is answered with status 0 by the test's size.
    QTest::newRow("a design at chance cannot reach a power")
        << QStringList{"plan", "design", "--design", "2afc", "--d-prime", "0", "--power", "0.8"} << 1
        << "At d′ = 0 the design is at chance: the test's power is its size, at most alpha (0.05), whatever the "
           "number of trials";
    QTest::newRow("a design at chance has its size as power")
        << QStringList{"plan", "design", "--design", "triangle", "--d-prime", "0", "--n", "60"} << 0
        << "the design is at chance, so the power is the test's size, at most alpha";
    QTest::newRow("equal sensitivities") << QStringList{"plan", "paired", "--sensitivity-a", "0.8", "--sensitivity-b",
                                                "0.8", "--discordant", "0.1", "--power", "0.8"}
                                         << 1 << "The two sensitivities are equal";
    QTest::newRow("an expected sensitivity of 1")
        << QStringList{"plan", "sensitivity", "--expected", "1", "--half-width", "0.05"} << 1 << "has no spread";
    QTest::newRow("specificity at base rate 1")
        << QStringList{"plan", "specificity", "--expected", "0.9", "--half-width", "0.05", "--base-rate", "1"} << 1
        << "no one is without the condition";
    QTest::newRow("an area of 0.5") << QStringList{"plan", "auc", "--auc", "0.5", "--power", "0.8"} << 1
                                    << "An area of 0.5 is chance itself";
}

void TestCliPaired::exitStatusesAndMessages()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run run = cli(args);
    QCOMPARE(run.status, status);
    // With status 0 the message is searched for on standard output, as help text is; otherwise it
    // is searched for on standard error. A failing run must write nothing to standard output.
    QVERIFY2((status == 0 ? run.out : run.err).contains(message), qPrintable(run.out + run.err));
    if (status != 0)
        QCOMPARE(run.out, QString());
    // In every row, standard error must contain none of these strings, so each message reaching
    // the user is worded as the rows above give it.
    for (const char* foreign : {"required", "Required", "At Most", "received", "Run with --help", "ArgumentMismatch"})
        QVERIFY2(!run.err.contains(foreign), qPrintable(run.err));
}

// QTEST_APPLESS_MAIN runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestCliPaired)
#include "test_cli_paired.moc"
