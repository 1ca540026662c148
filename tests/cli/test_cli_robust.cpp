// What no input may do: replace a file being read, end a run without its
// message (an abort, a row that ends a batch, a temporary file left behind),
// or get a different exit status from another command for the same fault.
// And a paired file's columns coded by the rule scores codes its truth with.
#include "cli_run.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace cli_test;

namespace {

// A file of people: truth, then test A's and test B's results, one row for
// each (truth, a, b, rows) given.
QByteArray people(const QList<std::tuple<QByteArray, QByteArray, QByteArray, int>>& groups)
{
    // The header is always truth,a,b, the names the tests pass as --truth, --test-a and --test-b.
    // Each group adds `rows` identical lines, so a group with 0 rows adds nothing.
    QByteArray text = "truth,a,b\n";
    for (const auto& [truth, a, b, rows] : groups)
        for (int i = 0; i < rows; ++i)
            text += truth + "," + a + "," + b + "\n";
    return text;
}

QJsonObject json(const Run& run)
{
    // No parse check is made here. Output that is not JSON gives an empty object, whose missing
    // values read as 0 and fail the comparisons.
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

} // namespace

class TestCliRobust : public QObject {
    Q_OBJECT

private slots:
    void outputNeverReplacesAnInput_data();
    void outputNeverReplacesAnInput();
    void hostileCountsAreRefusedInWords_data();
    void hostileCountsAreRefusedInWords();
    void aBatchRowThatCannotBeComputedEndsOnlyItself();
    void oneStatusForOneKindOfFault_data();
    void oneStatusForOneKindOfFault();
    void pairedCodesItsColumnsAsScoresDoes_data();
    void pairedCodesItsColumnsAsScoresDoes();
    void ratingTablesHaveAStatedLimit();
};

void TestCliRobust::outputNeverReplacesAnInput_data()
{
    QTest::addColumn<QString>("command"); // IN for the input; the output follows
    QTest::addColumn<QString>("option"); // the output's option
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("how"); // how the output names the input
    // Each entry gives the row's name, the command with IN where the input goes, the option naming
    // the output, and a small valid input. Each command is tried four ways, making 20 rows.
    const QList<std::tuple<const char*, QString, QString, QByteArray>> commands{
        {"batch", "batch IN", "-o", "hits,misses,false_alarms,correct_rejections\n9,2,1,7\n"},
        {"ratings batch", "ratings batch IN", "-o", "signal_1,signal_2,noise_1,noise_2\n3,9,8,2\n"},
        {"design batch", "design batch IN", "-o", "design,correct,trials\ntriangle,24,60\n"},
        {"paired batch", "paired batch IN", "-o",
            "with_both,with_a_only,with_b_only,with_neither,without_both,without_a_only,without_b_only,"
            "without_neither\n36,12,2,0,1,3,6,40\n"},
        {"scores cut-offs", "scores IN --truth t --score s", "--cutoffs", "t,s\n1,0.9\n0,0.2\n1,0.7\n0,0.4\n"},
    };
    for (const auto& [name, command, option, input] : commands)
        for (const char* how : {"the same path", "a symbolic link", "a hard link", "standard input"})
            QTest::newRow(qPrintable(QString("%1, %2").arg(name, how))) << command << option << input << QString(how);
}

void TestCliRobust::outputNeverReplacesAnInput()
{
    // These rows build a shell command line from the program's path, so they are skipped when
    // cliPath is empty.
    if (cliPath().isEmpty())
        QSKIP("VARNELLE_CLI names the program");
    QFETCH(QString, command);
    QFETCH(QString, option);
    QFETCH(QByteArray, input);
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.csv");
    QVERIFY(writeFile(in, input));
    // By default the output is given as the input's own path. The link rows point the output at a
    // new symbolic link or hard link to the input instead. The standard-input row keeps the
    // input's path as the output while the program reads "-".
    QString output = in;
    if (how == "a symbolic link")
        QVERIFY(QFile::link(in, output = dir.filePath("link.csv")));
    if (how == "a hard link")
        QCOMPARE(
            ::link(in.toLocal8Bit().constData(), (output = dir.filePath("hard.csv")).toLocal8Bit().constData()), 0);
    // The listing before the run must equal the listing after it, so no file may be added (such as
    // a temporary one) and none removed. QDir::System is included as well as Files.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::System);
    const bool fromStdin = how == "standard input";
    // The run is built as one shell line so that standard input can be redirected from the input
    // with "<". Every path is quoted.
    const QString line = quotedPath(cliPath()) + " " +
        QString(command).replace("IN", fromStdin ? QString("-") : quotedPath(in)) + " " + option + " " +
        quotedPath(output) + (fromStdin ? " < " + quotedPath(in) : QString());
    const Run run = shell(line, dir.path());
    // The output is refused as a usage error, status 2, and the input must remain byte for byte as
    // it was written.
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains("itself (the same file"), qPrintable(run.err));
    QCOMPARE(contents(in), input);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System), before);
}

void TestCliRobust::hostileCountsAreRefusedInWords_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // Each once aborted on an uncaught Boost error, or overflowed inside its beta.
    QTest::newRow("a count of 1e155") << QStringList{"--with", "0,0,1e155,0", "--without", "4,3,16,24"}
                                      << "--with: The count of B only among those with the condition is 1e+155, more "
                                         "than the largest count taken, 2^53 (9,007,199,254,740,992).";
    QTest::newRow("a count of 1e308") << QStringList{"--with", "1,2,3,4", "--without", "1e308,1,1,1"}
                                      << "--without: The count of both among those without";
    QTest::newRow("discordant pairs of 1e30")
        << QStringList{"--with", "1,1e30,1e30,4", "--without", "1,2,3,4"} << "--with: The count of A only";
    QTest::newRow("counts of 1e22") << QStringList{"--with", "1e22,2e21,1e21,5e22", "--without", "1,1,1,1"}
                                    << "more than the largest count taken, 2^53";
    // 4e15 and 6e15 are each below 2^53 ≈ 9.007e15, but together they make 1e16, which is above
    // it. So the total is refused even though each count alone would pass.
    QTest::newRow("people past 2^53 in all")
        << QStringList{"--with", "4e15,0,0,0", "--without", "0,0,0,6e15"} << "people in all, more than";
}

void TestCliRobust::hostileCountsAreRefusedInWords()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // Each row is run both as the report and with --json. Both must refuse with status 1 and print
    // nothing on standard output.
    for (const bool json : {false, true}) {
        const Run run = cli(QStringList{"paired"} + args + (json ? QStringList{"--json"} : QStringList{}));
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.out, QString());
    }
}

void TestCliRobust::aBatchRowThatCannotBeComputedEndsOnlyItself()
{
    if (cliPath().isEmpty())
        QSKIP("VARNELLE_CLI names the program");
    QTemporaryDir dir;
    const QString in = dir.filePath("studies.csv");
    // The three middle rows carry the hostile counts of the rows above. The first and last rows
    // are both the example, so the last must come out identical to the first after three failures
    // in between.
    QVERIFY(writeFile(in,
        "with_both,with_a_only,with_b_only,with_neither,without_both,without_a_only,without_b_only,without_neither\n"
        "36,12,2,0,1,3,6,40\n"
        "0,0,1e155,0,4,3,16,24\n"
        "1,2,3,4,1e308,1,1,1\n"
        "1,1e30,1e30,4,1,2,3,4\n"
        "36,12,2,0,1,3,6,40\n"));
    const QString out = dir.filePath("out.csv");
    const Run run = shell(quotedPath(cliPath()) + " paired batch " + quotedPath(in) + " -o " + quotedPath(out));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("5 rows read: 2 computed, 3 with errors"), qPrintable(run.err));
    // The file is split on \n, giving the header and five rows: 6 lines.
    const QStringList lines = QString::fromUtf8(contents(out)).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 6);
    // With no study column, fields 0 to 7 are the counts and field 8 is used_base_rate: (36 + 12 +
    // 2 + 0) / 100 = 0.5.
    QCOMPARE(lines[1].section(',', 8, 8), QString("0.5")); // the sample's base rate, 50 / 100
    for (int row = 2; row <= 4; ++row)
        QVERIFY2(lines[row].contains("more than the largest count taken"), qPrintable(lines[row]));
    QCOMPARE(lines[5], lines[1]);
    // Only the input and the output may remain in the directory afterwards.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"out.csv", "studies.csv"}));
}

void TestCliRobust::oneStatusForOneKindOfFault_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Each command as it succeeds, and the option of its own numbers.
    const QList<std::tuple<const char*, QStringList, QString>> commands{
        {"case", {"--hits", "9", "--misses", "2", "--false-alarms", "1", "--correct-rejections", "7"}, "--misses"},
        {"design", {"design", "--design", "triangle", "--correct", "24", "--trials", "60"}, "--correct"},
        {"ratings", {"ratings", "--signal", "3,2,2,11,33", "--noise", "33,6,6,11,2"}, "--signal"},
        {"paired", {"paired", "--with", "36,12,2,0", "--without", "1,3,6,40"}, "--with"},
        {"compare", {"compare", "--d-prime", "1.2,1.9", "--se", "0.21,0.25"}, "--d-prime"},
        {"plan", {"plan", "sensitivity", "--expected", "0.9", "--half-width", "0.05"}, "--expected"},
    };
    // Each command gets six rows. As given it must succeed with status 0. An unreadable number
    // gives status 1. The four option faults are usage errors with status 2.
    for (const auto& [name, valid, number] : commands) {
        QTest::newRow(qPrintable(QString("%1 as given").arg(name))) << valid << 0 << QString();
        // A number that cannot be read, given with =: named as typed, never as missing.
        QStringList unreadable = valid;
        // The number's option and its value are removed, then the option is given again with = and
        // a list containing x. For paired, the arguments become paired --without 1,3,6,40
        // --with=1.5,x,3.
        const qsizetype at = unreadable.indexOf(number);
        unreadable.remove(at, 2);
        unreadable << number + "=1.5,x,3";
        QTest::newRow(qPrintable(QString("%1, a number that cannot be read").arg(name))) << unreadable << 1 << number;
        QTest::newRow(qPrintable(QString("%1, an unknown option").arg(name)))
            << valid + QStringList{"--bogus", "1"} << 2 << "unknown option --bogus";
        QTest::newRow(qPrintable(QString("%1, an option without its value").arg(name)))
            << valid + QStringList{"--digits"} << 2 << "--digits needs a value";
        QTest::newRow(qPrintable(QString("%1, a setting that cannot be used").arg(name)))
            << valid + QStringList{"--digits", "many"} << 2 << "--digits: many is not a number of places";
        QTest::newRow(qPrintable(QString("%1, an option given twice").arg(name)))
            << valid + QStringList{"--digits", "2", "--digits", "3"} << 2 << "--digits is given twice";
    }
}

void TestCliRobust::oneStatusForOneKindOfFault()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run run = cli(args);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Although the option is no longer in its usual place, an unreadable number must not be
    // reported as missing.
    if (status == 1)
        QVERIFY2(!run.err.contains("missing"), qPrintable(run.err));
}

void TestCliRobust::pairedCodesItsColumnsAsScoresDoes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // on standard error, or among the notes
    QTest::addColumn<double>("sensitivityA"); // -1 where refused
    QTest::addColumn<double>("specificityA");
    // In rows(truth9), truth 1 has 40 people, 30 of them positive on A, so sensitivity A is 0.75.
    // Truth 0 has 50 people, 40 of them negative on A, so specificity A is 0.8. Then come truth9
    // rows whose truth is 9.
    const auto rows = [](int truth9) {
        return people({{"1", "1", "1", 30}, {"1", "0", "1", 10}, {"0", "0", "0", 40}, {"0", "1", "0", 10},
            {"9", "1", "1", truth9}});
    };
    // A third truth value with --positive alone is refused, naming the values with their rows, as scores does.
    QTest::newRow("a truth of 9 with --positive 1")
        << rows(28) << QStringList{"--positive", "1"} << 2
        << R"(holds "0" (50 cases), "1" (40 cases) and "9" (28 cases), more than the two values)" << -1.0 << -1.0;
    // With --negative 0, the 28 rows with truth 9 are dropped with a note, and the rest give A's
    // 30/40 = 0.75 and 40/50 = 0.8.
    QTest::newRow("a truth of 9 left out with --negative 0")
        << rows(28) << QStringList{"--positive", "1", "--negative", "0"} << 0
        << "28 rows whose truth is neither the --positive value nor a --negative one were left out" << 0.75 << 0.8;
    QTest::newRow("a truth of 9 without --positive")
        << rows(28) << QStringList{} << 2 << "give --positive with the value that means the condition" << -1.0 << -1.0;
    QTest::newRow("--negative without --positive")
        << rows(0) << QStringList{"--negative", "0"} << 2
        << "--negative needs --positive: give the value that means the condition with --positive, and those that "
           "mean its absence with --negative."
        << -1.0 << -1.0;
    QTest::newRow("--positive empty") << rows(0) << QStringList{"--positive", ""} << 2
                                      << "--positive is empty; give the value that means the condition" << -1.0 << -1.0;
    // Results that are none are left out, never negative.
    QTest::newRow("indeterminate results")
        << people({{"yes", "pos", "pos", 34}, {"yes", "neg", "pos", 3}, {"yes", "indeterminate", "pos", 2},
               {"yes", "equivocal", "neg", 1}, {"yes", "?", "pos", 1}, {"yes", ".", "pos", 1},
               {"no", "neg", "neg", 20}})
        << QStringList{"--positive", "yes", "--test-positive", "pos"} << 0
        << "5 rows with no test result (indeterminate, equivocal, inconclusive, ? or .), the first on line 39, were "
           "left out."
        << 34.0 / 37 << 1.0;
    // SPSS codes its results 1 and 2: refused naming them, never read as positive and other.
    QTest::newRow("results coded 1 and 2")
        << people({{"1", "1", "1", 40}, {"1", "2", "1", 12}, {"0", "2", "2", 48}}) << QStringList{} << 2
        << R"(The result column "a" holds "1" (40 cases) and "2" (60 cases) rather than 1 or 0)" << -1.0 << -1.0;
    // With --test-positive 1, the rows with truth 1 give 40 positive of 40 + 12, so sensitivity A
    // is 40/52. The 48 rows with truth 0 are all 2, so specificity A is 1.
    QTest::newRow("results coded 1 and 2, named")
        << people({{"1", "1", "1", 40}, {"1", "2", "1", 12}, {"0", "2", "2", 48}})
        << QStringList{"--test-positive", "1"} << 0 << QString() << 40.0 / 52 << 1.0;
    // A third result, weak, with only --test-positive named is refused rather than read as
    // negative.
    QTest::newRow("a third result without --test-negative")
        << people({{"1", "pos", "pos", 10}, {"1", "weak", "pos", 3}, {"0", "neg", "neg", 10}})
        << QStringList{"--test-positive", "pos"} << 2 << "with --test-positive pos, give --test-negative" << -1.0
        << -1.0;
}

void TestCliRobust::pairedCodesItsColumnsAsScoresDoes()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(double, sensitivityA);
    QFETCH(double, specificityA);
    const Run run =
        cli(QStringList{"paired", "-", "--truth", "truth", "--test-a", "a", "--test-b", "b", "--json"} + options,
            file.toStdString());
    QCOMPARE(run.status, status);
    // A refusal must put its message on standard error and nothing on standard output. A success's
    // message is searched for anywhere in the JSON text.
    if (status != 0) {
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.out, QString());
    } else {
        const QJsonObject result = json(run);
        QVERIFY2(message.isEmpty() || run.out.contains(message), qPrintable(run.out));
        QCOMPARE(result["sensitivity_a"].toDouble(), sensitivityA);
        QCOMPARE(result["specificity_a"].toDouble(), specificityA);
    }
    // The truth is read as scores reads it: the same status, and the same words about it.
    if (options.contains("--test-positive") || QString(file).contains("pos"))
        return;
    // The copy becomes a scores file whose score is read from column a itself. The last column,
    // renamed score, has its line-end values 1, 0 and 2 replaced by 0.9, 0.1 and 0.5. replace
    // changes the copy in place, so the chained calls act in turn.
    QByteArray scores = file;
    scores.replace("truth,a,b", "truth,a,score");
    const Run scored = cli(QStringList{"scores", "-", "--truth", "truth", "--score", "a", "--json"} + options,
        scores.replace(",1\n", ",0.9\n").replace(",0\n", ",0.1\n").replace(",2\n", ",0.5\n").toStdString());
    // Only messages about the truth or --positive are compared. For those, scores must give the
    // same status and the same words.
    if (message.contains("truth") || message.contains("--positive")) {
        QCOMPARE(scored.status, status);
        QVERIFY2((status == 0 ? scored.out : scored.err).contains(message), qPrintable(scored.out + scored.err));
    }
}

void TestCliRobust::ratingTablesHaveAStatedLimit()
{
    // table(n) gives n categories on each side, with counts cycling 0 to 4 and noise's counts
    // shifted by two. The two sizes therefore differ only in length: 1,000 must pass and 1,001
    // must be refused with status 1.
    const auto table = [](int categories) {
        QStringList signal;
        QStringList noise;
        for (int k = 0; k < categories; ++k) {
            signal << QString::number(k % 5);
            noise << QString::number((k + 2) % 5);
        }
        return QStringList{"ratings", "--signal", signal.join(','), "--noise", noise.join(','), "--json"};
    };
    QCOMPARE(cli(table(1000)).status, 0);
    const Run run = cli(table(1001));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("A rating table takes up to 1,000 categories; this one has 1,001."), qPrintable(run.err));
    // The help text states the same limit.
    QVERIFY(cli({"ratings", "--help"}).out.contains("from 2 to 1,000 categories"));
}

// QTEST_GUILESS_MAIN runs the slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestCliRobust)
#include "test_cli_robust.moc"
