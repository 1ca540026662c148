// varnelle-cli design, design batch and compare as users run them: one case
// as a report or JSON, planning, exit statuses, a batch of mixed designs, and
// the comparison of the d′ a batch wrote.
#include "analysis/designs/d_prime_comparison.h"
#include "analysis/designs/design_analysis.h"
#include "analysis/designs/design_catalogue.h"
#include "analysis/numbers/number_format.h"
#include "cli/cli_app.h"
#include "cli_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QTest>

#include <sstream>

using namespace varnelle::analysis;
using cli_test::cli;
using cli_test::Run;

namespace {

QJsonObject json(const Run& run)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON: %s", qPrintable(run.out));
    return document.object();
}

DesignResult libraryResult(const DesignCase& input, const DesignOptions& options = {})
{
    return std::get<DesignResult>(analyseDesign(input, options));
}

} // namespace

class TestCliDesigns : public QObject {
    Q_OBJECT

private slots:
    void oneCaseAsJsonAndReport();
    void exitStatuses_data();
    void exitStatuses();
    void aPercentIsTheDecimalItStandsFor();
    void planning();
    void batchOfMixedDesigns();
    void compareLists();
    void compareReadsWhatABatchWrote();
    void countsPrintAsCounts_data();
    void countsPrintAsCounts();
    void correctionHelpSaysWhatEachMoves();
    void alternativesLimitIsInTheManual();
    void helpManualAndReadmeNameEveryDesign();
    void compareAtAnyScaleOfStandardErrors();
};

void TestCliDesigns::oneCaseAsJsonAndReport()
{
    const Run run =
        cli({"design", "--design", "mafc", "--alternatives", "4", "--correct", "31", "--trials", "40", "--json"});
    QCOMPARE(run.status, 0);
    const QJsonObject object = json(run);
    QStringList keys = object.keys();
    keys.sort();
    QCOMPARE(keys,
        (QStringList{"alternatives", "chance", "confidence", "correction", "d_prime", "d_prime_ci", "d_prime_se",
            "design", "input", "notes", "proportion_correct"}));
    DesignCase input;
    input.design = Design::MultipleAfc;
    input.alternatives = 4;
    input.correct = 31;
    input.trials = 40;
    const DesignResult result = libraryResult(input);
    QCOMPARE(object["d_prime"].toDouble(), *result.dPrime); // every digit, read back
    QCOMPARE(object["d_prime_ci"].toArray()[1].toDouble(), result.dPrimeCi->high);
    QCOMPARE(object["chance"].toDouble(), 0.25);
    QCOMPARE(object["design"].toString(), QString("mafc"));
    QCOMPARE(object["alternatives"].toInt(), 4);

    // Same–different names its model, and no alternatives; the report rounds.
    const Run sd = cli({"design", "--design", "same-different", "--model", "differencing", "--hits", "40", "--misses",
        "10", "--false-alarms", "15", "--correct-rejections", "35", "--json"});
    const QJsonObject sameDifferent = json(sd);
    QCOMPARE(sameDifferent["model"].toString(), QString("differencing"));
    QVERIFY(!sameDifferent.contains("alternatives"));
    const Run report = cli({"design", "--design", "triangle", "--correct", "24", "--trials", "60"});
    QCOMPARE(report.status, 0);
    QVERIFY2(report.out.contains(QString::fromUtf8("d′                  0.8791  0.0078 to 1.7504  0.4446")),
        qPrintable(report.out));

    // A proportion of 1 leaves d′ out, with a note; JSON says null.
    const QJsonObject perfect =
        json(cli({"design", "--design", "duo-trio", "--correct", "40", "--trials", "40", "--json"}));
    QVERIFY(perfect["d_prime"].isNull());
    QVERIFY(perfect["notes"].toArray().first().toString().contains("choose a correction"));
}

void TestCliDesigns::exitStatuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no design") << QStringList{"design", "--correct", "3", "--trials", "4"} << 2
                               << "design needs --design.";
    QTest::newRow("misspelt design") << QStringList{"design", "--design", "trinagle", "--correct", "3", "--trials", "4"}
                                     << 2 << R"(design: "trinagle" is not a design; did you mean triangle?)";
    QTest::newRow("alternatives missing")
        << QStringList{"design", "--design", "mafc", "--correct", "3", "--trials", "4"} << 2
        << "mafc needs --alternatives";
    QTest::newRow("counts for forced choice") << QStringList{"design", "--design", "triangle", "--hits", "3"} << 2
                                              << "the four counts and --model are for same-different";
    QTest::newRow("no model") << QStringList{"design", "--design", "same-different", "--hits", "4", "--misses", "1",
                                     "--false-alarms", "2", "--correct-rejections", "3"}
                              << 2 << "same-different needs --model";
    QTest::newRow("no results") << QStringList{"design", "--design", "abx"} << 2 << "give --correct and --trials";
    QTest::newRow("more correct than trials")
        << QStringList{"design", "--design", "2afc", "--correct", "41", "--trials", "40"} << 1 << "correct";
    QTest::newRow("decimal comma") << QStringList{"design", "--design", "2afc", "--proportion-correct", "0,8"} << 1
                                   << "use a point: 0.8";
    QTest::newRow("batch options before batch")
        << QStringList{"design", "--correction", "loglinear", "batch", "-"} << 2 << "give its options after batch";
    QTest::newRow("compare without estimates") << QStringList{"compare"} << 2 << "compare needs a file";
    // Values that do not pair up are the data's fault, as --with of three counts is: exit 1.
    QTest::newRow("compare lists of two lengths") << QStringList{"compare", "--d-prime", "1,2,3", "--se", "0.1,0.2"}
                                                  << 1 << "--d-prime gives 3 values and --se 2";
    QTest::newRow("compare one estimate")
        << QStringList{"compare", "--d-prime", "1", "--se", "0.1"} << 1 << "comparing needs two or more";
    QTest::newRow("compare, a label given twice")
        << QStringList{"compare", "--d-prime", "1.2,1.9,0.8", "--se", "0.21,0.25,0.19", "--labels", "quiet,loud,quiet"}
        << 2 << R"(--labels names "quiet" twice; give each estimate a name of its own.)";
    // A percent is read for a count as a count's percent never is.
    QTest::newRow("a percent for a count")
        << QStringList{"design", "--design", "2afc", "--correct", "30", "--trials", "99.9%"} << 1
        << R"(trials: "99.9%" is a percent, but a count is a whole number of trials.)";
}

void TestCliDesigns::aPercentIsTheDecimalItStandsFor()
{
    // 99.9/100 would be 0.9990000000000001; the percent is read as the decimal it stands for,
    // and gives what that proportion gives, to the byte.
    const Run percent = cli({"design", "--design", "2afc", "--proportion-correct", "99.9%", "--json"});
    const Run decimal = cli({"design", "--design", "2afc", "--proportion-correct", "0.999", "--json"});
    QCOMPARE(percent.status, 0);
    QCOMPARE(percent.out, decimal.out);
    QCOMPARE(json(percent)["input"].toObject()["proportion_correct"].toDouble(), 0.999);
}

void TestCliDesigns::exitStatuses()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run run = cli(args);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

void TestCliDesigns::planning()
{
    const Run run = cli({"design", "--design", "duo-trio", "--d-prime", "1.5", "--json"});
    QCOMPARE(run.status, 0);
    const QJsonObject object = json(run);
    const auto planned = plannedProportionCorrect(Design::DuoTrio, std::nullopt, std::nullopt, 1.5);
    QCOMPARE(object["proportion_correct"].toDouble(), std::get<Proportion>(planned).value);
    QCOMPARE(object["chance"].toDouble(), 0.5);
    // Planning and results together are a usage error.
    QCOMPARE(cli({"design", "--design", "2afc", "--d-prime", "1", "--correct", "3", "--trials", "4"}).status, 2);
}

void TestCliDesigns::batchOfMixedDesigns()
{
    const std::string file = "session,design,alternatives,model,correct,trials,hits,misses,false_alarms,"
                             "correct_rejections\n"
                             "s1,triangle,,,24,60,,,,\n"
                             "s2,4afc,,,31,40,,,,\n"
                             "s3,same-different,,independent,,,40,10,15,35\n"
                             "s4,mafc,,,10,20,,,,\n"
                             "s5,duo-trio,,,40,40,,,,\n";
    const Run run = cli({"design", "batch", "-"}, file);
    QCOMPARE(run.status, 1); // s4 has no alternatives
    QVERIFY(run.err.contains("1 row has no d′"));
    const QStringList lines = run.out.split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 6);
    QVERIFY(lines[0].endsWith("d_prime,d_prime_se,d_prime_ci_low,d_prime_ci_high,notes,error"));
    QVERIFY(lines[0].contains("observed_proportion_correct,used_proportion_correct"));
    for (int row = 1; row <= 5; ++row)
        QVERIFY(lines[row].startsWith(QStringLiteral("s%1,").arg(row)));
    QVERIFY(lines[4].contains("alternatives"));

    DesignCase triangle;
    triangle.design = Design::Triangle;
    triangle.correct = 24;
    triangle.trials = 60;
    const QStringList header = lines[0].split(',');
    const QStringList first = lines[1].split(',');
    QCOMPARE(first[header.indexOf("d_prime")].toDouble(), *libraryResult(triangle).dPrime);
}

void TestCliDesigns::compareLists()
{
    const Run run = cli(
        {"compare", "--d-prime", "1.2,1.9,0.8", "--se", "0.21,0.25,0.19", "--labels", "quiet,loud,noise", "--json"});
    QCOMPARE(run.status, 0);
    const QJsonObject object = json(run);
    for (const char* key : {"chi_square", "df", "p", "weighted_mean", "pairs", "notes"})
        QVERIFY2(object.contains(key), key);
    QCOMPARE(object["df"].toInt(), 2);
    const QJsonArray pairs = object["pairs"].toArray();
    QCOMPARE(pairs.size(), 3);
    QCOMPARE(pairs[0].toObject()["first"].toString(), QString("quiet"));
    QCOMPARE(pairs[0].toObject()["second"].toString(), QString("loud"));
    QCOMPARE(pairs[0].toObject()["difference"].toDouble(), 1.2 - 1.9);
    const auto direct = compareDPrimes({{"quiet", 1.2, 0.21}, {"loud", 1.9, 0.25}, {"noise", 0.8, 0.19}});
    QCOMPARE(object["chi_square"].toDouble(), std::get<DPrimeComparison>(direct).chiSquare);

    // Beyond a hundred estimates the pairs are not listed; the test still is.
    QStringList d;
    QStringList se;
    for (int i = 0; i < 150; ++i) {
        d << QString::number(1 + i % 7 * 0.1);
        se << "0.2";
    }
    const QJsonObject many = json(cli({"compare", "--d-prime", d.join(','), "--se", se.join(','), "--json"}));
    QCOMPARE(many["df"].toInt(), 149);
    QVERIFY(many["pairs"].toArray().isEmpty());
    QVERIFY(many["notes"].toArray().first().toString().contains("11175 pairs"));
}

void TestCliDesigns::compareReadsWhatABatchWrote()
{
    // The 2×2 batch's own output, rows without d′ among them, is a compare file as it is.
    const std::string counts = "participant,hits,misses,false_alarms,correct_rejections\n"
                               "p1,9,2,1,7\np2,20,0,3,17\np3,15,5,4,16\n";
    const Run batch = cli({"batch", "-", "--quiet"}, counts);
    QCOMPARE(batch.status, 0);
    const Run compared = cli({"compare", "-", "--json"}, batch.out.toStdString());
    QCOMPARE(compared.status, 0);
    const QJsonObject object = json(compared);
    QCOMPARE(object["df"].toInt(), 1);
    QCOMPARE(object["pairs"].toArray()[0].toObject()["first"].toString(), QString("p1"));
    QCOMPARE(object["pairs"].toArray()[0].toObject()["second"].toString(), QString("p3"));
    QVERIFY(object["notes"].toArray().first().toString().startsWith("1 row was left out"));
}

void TestCliDesigns::countsPrintAsCounts_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("shown");
    const QStringList billion{"design", "--design", "2afc", "--correct", "1000000000", "--trials", "1000000000"};
    QTest::newRow("report, all correct") << billion << QByteArray()
                                         << QStringList{"1000000000 correct of 1000000000 trials",
                                                "The proportion correct is 1 (1000000000 of 1000000000)"};
    QTest::newRow("report, 1/(2N)") << billion + QStringList{"--correction", "half"} << QByteArray()
                                    << QStringList{"1 − 1/(2 × 1000000000) = 0.9999999995"};
    QTest::newRow("JSON notes") << billion + QStringList{"--json"} << QByteArray()
                                << QStringList{"(1000000000 of 1000000000)"};
    QTest::newRow("same-different report")
        << QStringList{"design", "--design", "same-different", "--model", "independent", "--hits", "3000000000",
               "--misses", "0", "--false-alarms", "20", "--correct-rejections", "80"}
        << QByteArray()
        << QStringList{"3000000000 hits, 0 misses, 20 false alarms, 80 correct rejections",
               "The hit rate is 1 (3000000000 of 3000000000)"};
    QTest::newRow("batch notes") << QStringList{"design", "batch", "-", "--correction", "half"}
                                 << QByteArray("design,correct,trials\nabx,5000000000,5000000000\n")
                                 << QStringList{"1/(2 × 5000000000)"};
}

void TestCliDesigns::countsPrintAsCounts()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, shown);
    const Run run = cli(args, input.toStdString());
    QCOMPARE(run.status, 0);
    for (const QString& text : shown)
        QVERIFY2(run.out.contains(text), qPrintable(text + " in\n" + run.out));
    QVERIFY2(!run.out.contains(QRegularExpression("[0-9]e\\+[0-9]")), qPrintable(run.out));
}

void TestCliDesigns::correctionHelpSaysWhatEachMoves()
{
    // Log-linear moves every case, not only a proportion correct of 1; the help says so, for one case and a batch.
    for (const QStringList& args : {QStringList{"design", "--help"}, QStringList{"design", "batch", "--help"}}) {
        const Run help = cli(args);
        QCOMPARE(help.status, 0);
        const QString text = help.out.simplified();
        QVERIFY2(text.contains("loglinear (Hautus 1995), which moves every case: 0.5 added to the correct and 1 to "
                               "the trials"),
            qPrintable(help.out));
        QVERIFY2(text.contains("which moves only a proportion correct of 1 (rates of 0 and 1)"), qPrintable(help.out));
    }
    // As it does: 24 of 60 correct, far from 1, is used as (24 + 0.5)/(60 + 1).
    const Run moved = cli({"design", "--design", "triangle", "--correct", "24", "--trials", "60", "--correction",
        "loglinear", "--digits", "full"});
    QCOMPARE(moved.status, 0);
    QVERIFY2(moved.out.contains(
                 QString::fromStdString("used proportion correct  " + varnelle::analysis::shortestText(24.5 / 61))),
        qPrintable(moved.out));
}

void TestCliDesigns::alternativesLimitIsInTheManual()
{
    QFile manual(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/../../packaging/man/varnelle-cli.1");
    QVERIFY(manual.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(manual.readAll()).contains("from 2 to 1,000"));
    QVERIFY(cli({"design", "--help"}).out.contains("from 2 to 1,000"));
    const QStringList at{"design", "--design", "mafc", "--correct", "30", "--trials", "40", "--alternatives"};
    QCOMPARE(cli(at + QStringList{"1000"}).status, 0);
    const Run beyond = cli(at + QStringList{"1001"});
    QCOMPARE(beyond.status, 1);
    QVERIFY2(beyond.err.contains("1001 is more than the largest number taken"), qPrintable(beyond.err));
}

void TestCliDesigns::helpManualAndReadmeNameEveryDesign()
{
    // design --help gives every design of the catalogue a line: its name,
    // its task and its source. The manual page's DESIGNS and the README's
    // table of designs name each by the name design takes, with its source.
    const QString help = cli({"design", "--help"}).out;
    const QString folded = help.simplified();
    const auto text = [](const QString& path) {
        QFile file(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/../../" + path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString manual = text("packaging/man/varnelle-cli.1").replace("\\-", "-");
    const QString designs = manual.section(".SH DESIGNS", 1).section("\n.SH ", 0, 0);
    QVERIFY(!designs.isEmpty());
    const QString readme = text("README.md");
    const QString table = readme.section("| design | name | Pc(d′) | source |", 1).section("\n\n", 0, 0);
    QVERIFY(!table.isEmpty());
    for (const DesignEntry& design : designCatalogue()) {
        const QString id = QString::fromUtf8(design.id.data(), qsizetype(design.id.size()));
        const QString task = QString::fromUtf8(design.task.data(), qsizetype(design.task.size()));
        const QString source = QString::fromUtf8(design.source.data(), qsizetype(design.source.size()));
        const QString author = source.section(' ', 0, 0);
        QVERIFY2(help.contains(QRegularExpression("\n  " + QRegularExpression::escape(id) + " +\\S")), qPrintable(id));
        QVERIFY2(folded.contains(task.simplified()), qPrintable(id));
        QVERIFY2(folded.contains(source), qPrintable(id));
        QVERIFY2(designs.contains(QRegularExpression(
                     "^\\.BR? " + QRegularExpression::escape(id) + "\\b", QRegularExpression::MultilineOption)),
            qPrintable(id + " in the manual"));
        QVERIFY2(designs.contains(author), qPrintable(author + " in the manual"));
        QVERIFY2(table.contains("`" + id + "`"), qPrintable(id + " in the README"));
        QVERIFY2(table.contains(author), qPrintable(author + " in the README"));
    }
}

void TestCliDesigns::compareAtAnyScaleOfStandardErrors()
{
    // 1/SE² of 1e-200 would overflow; the test is the same as at SEs of 1.
    const QJsonObject tiny = json(cli({"compare", "--d-prime", "1e-200,3e-200", "--se", "1e-200,2e-200", "--json"}));
    const QJsonObject plain = json(cli({"compare", "--d-prime", "1,3", "--se", "1,2", "--json"}));
    QCOMPARE(tiny["chi_square"].toDouble(), 0.8); // (3 − 1)² / (1² + 2²), the two-estimate case of Marascuilo (1970)
    QVERIFY(qAbs(tiny["p"].toDouble() - plain["p"].toDouble()) < 1e-15);
    QVERIFY(qAbs(tiny["weighted_mean"].toDouble() / 1.4e-200 - 1) < 1e-15); // (1 + 3/4) / (1 + 1/4)
    // Two d′ 10^200 of their standard errors apart: χ² is past any number, and the message says so.
    const Run beyond = cli({"compare", "--d-prime", "1,2", "--se", "1e-200,1e-200"});
    QCOMPARE(beyond.status, 1);
    QVERIFY2(beyond.err.contains("χ² is too large to compute") && !beyond.err.contains("too far apart"),
        qPrintable(beyond.err));
}

QTEST_GUILESS_MAIN(TestCliDesigns)
#include "test_cli_designs.moc"
