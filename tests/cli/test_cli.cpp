// varnelle-cli as users run it: one case as a report or JSON, the main
// window's report, exit statuses, and batch files written whole or not at all.
#include "analysis/designs/design_exports.h"
#include "analysis/files/table_writer.h"
#include "analysis/paired/paired_exports.h"
#include "analysis/roc/rating_exports.h"
#include "analysis/two_by_two/analyse.h"
#include "analysis/two_by_two/result_exports.h"
#include "analysis/two_by_two/result_fields.h"
#include "calculation/calculation_run.h"
#include "cli/cli_app.h"
#include "cli/progress_bar.h"
#include "tests/analysis/case_texts.h"
#include "tests/cli/cli_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QTest>

#include <csignal>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

using cli_test::cli;
using cli_test::cliPath;
using cli_test::quotedPath;
using cli_test::Run;
using cli_test::shell;

// The example case, 9 hits, 2 misses, 1 false alarm and 7 correct rejections, is shared by many
// tests that append options to it.
const QStringList exampleCounts{"--hits", "9", "--misses", "2", "--false-alarms", "1", "--correct-rejections", "7"};

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void jsonHasExactlyTheKeysAndRoundTrips();
    void reportShowsEveryMeasure();
    void windowReportIsTheMainWindowsByteForByte_data();
    void windowReportIsTheMainWindowsByteForByte();
    void exitStatuses_data();
    void exitStatuses();
    void batchWritesTheOutputFileWhole();
    void batchReadsStandardInput();
    void batchCannotWriteLeavesNothing();
    void interruptedBatchLeavesNoHalfFile();
    void progressBarShowsShareAndRows();
    void reportRoundsAsAsked_data();
    void reportRoundsAsAsked();
    void jsonIsStrictForEveryConfidence();
    void batchSaysWhatItReadsAndHowItWent();
    void outputNeverReplacesWhatIsNotAFile();
    void failedWritesAreNeverASuccess_data();
    void failedWritesAreNeverASuccess();
    void aFolderOnStandardInputIsCalledOne();
    void helpReachesStandardOutput();
    void batchHelpListsEveryResultColumn_data();
    void batchHelpListsEveryResultColumn();
    void percentsAreReadWhereverAProportionIs();
    void exportsOfOneCaseAreTheCommandsBytes();
};

// The expected key set comes from the library, not a list written here. It is "input" plus every
// key visitResultFields reports, and every catalogue measure must be among them. Comparing the
// sorted lists fails on a key that is missing and on one that is extra.
void TestCli::jsonHasExactlyTheKeysAndRoundTrips()
{
    const Run run = cli(exampleCounts + QStringList{"--base-rate", "0.32", "--correction", "LogLinear", "--json"});
    QCOMPARE(run.status, 0);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.isObject());
    const QJsonObject object = document.object();
    using namespace varnelle::analysis;
    // The same case is analysed in this process with the same correction, so JSON values can be
    // checked against the library's own result.
    const auto outcome = analyse(CaseInput{Counts{9, 2, 1, 7}, 0.32}, Options{Correction::LogLinear, 0.95, {}});
    const auto& result = std::get<AnalysisResult>(outcome);
    // The input, then every field of the result, each measure of the catalogue among them.
    QStringList expected{"input"};
    visitResultFields(result,
        [&](std::string_view key, const auto&) { expected << QString::fromUtf8(key.data(), qsizetype(key.size())); });
    for (const MeasureEntry& measure : measureCatalogue())
        QVERIFY2(
            expected.contains(QString::fromUtf8(measure.id.data(), qsizetype(measure.id.size()))), measure.id.data());
    QStringList keys = object.keys();
    keys.sort();
    expected.sort();
    QCOMPARE(keys, expected);
    QCOMPARE(object["correction"].toString(), QString("loglinear"));
    QCOMPARE(object["d_prime"].toDouble(), *result.dPrime); // shortest round-trip reads back exactly
    QCOMPARE(object["ppv_ci"].toArray().size(), 2);
    QCOMPARE(object["ppv_ci"].toArray()[1].toDouble(), result.ppvCi->high);
    // 262 is 1000 × 0.32 × 9/11 ≈ 261.8, rounded. It uses the raw hit rate, not the log-linear
    // (9.5/12), which would give about 253.
    QCOMPARE(object["per_1000"].toObject()["true_positives"].toInt(), 262);
    QVERIFY(object["notes"].isArray());
    // What produced it: the input as given, the confidence and the interval method.
    QCOMPARE(object["input"].toObject(),
        (QJsonObject{{"hits", 9}, {"misses", 2}, {"false_alarms", 1}, {"correct_rejections", 7}}));
    // Neither option was given, so these are the defaults that are written out: 0.95 confidence
    // and the Wilson interval.
    QCOMPARE(object["confidence"].toDouble(), 0.95);
    QCOMPARE(object["interval"].toString(), QString("wilson"));

    // Absent measures are null, not made-up numbers.
    const Run perfect =
        cli({"--hits", "20", "--misses", "0", "--false-alarms", "0", "--correct-rejections", "10", "--json"});
    const QJsonObject absent = QJsonDocument::fromJson(perfect.out.toUtf8()).object();
    QVERIFY(absent["d_prime"].isNull());
    QVERIFY(absent["lr_positive"].isNull());
    QVERIFY(absent["ppv"].isNull());
    // Exactly one note must name the hit rate of 1 with its counts.
    QVERIFY(absent["notes"].toVariant().toStringList().filter("The hit rate is 1 (20 of 20)").size() == 1);
    // An infinite LR+ keeps its lower end; its upper end is open: null.
    QVERIFY(absent["lr_positive_ci"].toArray()[0].toDouble() > 1);
    QVERIFY(absent["lr_positive_ci"].toArray()[1].isNull());
}

void TestCli::reportShowsEveryMeasure()
{
    // The exact interval is asked for, and it is named in the confidence line.
    const Run run = cli(exampleCounts + QStringList{"--base-rate", "0.32", "--interval", "exact"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    // Lines are found as substrings with the report's own spacing. LR+ is (9/11)/(1/8) = 6.5455.
    // With base rate 0.32, 320 × 9/11 ≈ 261.8 gives 262 true positives, and 680 × 1/8 = 85 gives
    // the false positives.
    for (const char* line : {"Input       9 hits, 2 misses, 1 false alarm, 7 correct rejections",
             "Confidence  95%; sensitivity, specificity and accuracy intervals by exact (Clopper–Pearson)",
             "d′                     2.0588   0.6501 to 3.4675    0.7187",
             "LR+                    6.5455   1.0246 to 41.8124",
             "Of 1,000 people: 262 true positives, 85 false positives, 58 false negatives, 595 true negatives."})
        QVERIFY2(run.out.contains(QString::fromUtf8(line)), line);
    // Each catalogue measure's display name must start a line and be followed by two spaces, so it
    // appears as a row label and not inside another word.
    for (const varnelle::analysis::MeasureEntry& measure : varnelle::analysis::measureCatalogue())
        QVERIFY2(run.out.contains("\n" + QString::fromUtf8(measure.name.data(), qsizetype(measure.name.size())) + "  "),
            measure.id.data());
}

void TestCli::windowReportIsTheMainWindowsByteForByte_data()
{
    // The rows are texts as typed into the main window: a leading point, a rate of 1 or 0, and a
    // lone point that is not a number.
    QTest::addColumn<QString>("hitRate");
    QTest::addColumn<QString>("falseAlarm");
    QTest::addColumn<QString>("baseRate"); // empty: none given
    QTest::newRow("d′") << "0.42"
                        << "0.11"
                        << "";
    QTest::newRow("base rate") << "0.42"
                               << "0.11"
                               << "0.32";
    QTest::newRow("leading point") << ".5"
                                   << "0.50"
                                   << "";
    QTest::newRow("rate of one") << "1"
                                 << "0.11"
                                 << "";
    QTest::newRow("not a number") << "."
                                  << "0.11"
                                  << "0.3";
    QTest::newRow("zero rate") << "0"
                               << "0.11"
                               << "";
}

void TestCli::windowReportIsTheMainWindowsByteForByte()
{
    QFETCH(QString, hitRate);
    QFETCH(QString, falseAlarm);
    QFETCH(QString, baseRate);
    QStringList args{"--window-report", "--hit-rate", hitRate, "--false-alarm-rate", falseAlarm};
    if (!baseRate.isEmpty())
        args << "--base-rate" << baseRate;
    const Run run = cli(args);
    // The expected outcome is whatever runCalculation gives for the same texts, with 1 as its
    // first argument when a base rate is given. A report must then reach standard output byte for
    // byte with status 0. An input error must give status 1, nothing on standard output, and the
    // prompt plus a newline on standard error.
    const auto outcome = varnelle::runCalculation(
        baseRate.isEmpty() ? 0 : 1, hitRate.toStdString(), falseAlarm.toStdString(), baseRate.toStdString());
    if (const auto* report = std::get_if<varnelle::Report>(&outcome)) {
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out.toStdString(), report->text);
        QCOMPARE(run.err, QString());
    } else {
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err.toStdString(), std::get<varnelle::InputError>(outcome).prompt + "\n");
    }
}

void TestCli::exitStatuses_data()
{
    // Status 0 is for help and version, 2 for usage errors and 1 for errors in the case's own
    // numbers. The message is a substring, not the whole output.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // part of standard error, or of standard output for help
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: varnelle-cli";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "varnelle-cli 1.10";
    // Usage errors: unknown, misspelt, repeated, conflicting or missing options.
    QTest::newRow("nothing") << QStringList{} << 2 << "Give the counts";
    // Unknown names and values get a "did you mean" suggestion.
    QTest::newRow("unknown option") << QStringList{"--hitz", "9"} << 2
                                    << "varnelle-cli: unknown option --hitz; did you mean --hits?";
    QTest::newRow("option of another command")
        << QStringList{"batch", "x.csv", "--hits", "9"} << 2
        << "unknown option --hits for batch; it is an option of one case, not of batch.";
    QTest::newRow("unknown option after a flag")
        << QStringList{"scores", "-", "--truth", "t", "--score", "s", "--json", "--bogus"} << 2
        << "unknown option --bogus for scores.";
    QTest::newRow("version after a command")
        << QStringList{"batch", "x.csv", "--version"} << 2
        << "unknown option --version for batch; ask for it on its own: varnelle-cli --version.";
    QTest::newRow("misspelt command") << QStringList{"bacth", "x.csv"} << 2
                                      << R"(unexpected argument "bacth"; did you mean the command batch?)";
    QTest::newRow("given twice") << exampleCounts + QStringList{"--hits", "10"} << 2
                                 << "--hits is given twice; give it once.";
    QTest::newRow("no value") << QStringList{"--hits"} << 2 << "--hits needs a value, such as --hits N.";
    QTest::newRow("a count missing") << QStringList{"--hits", "9", "--misses", "2", "--false-alarms", "1"} << 2
                                     << "--correct-rejections: missing.";
    QTest::newRow("counts and rates") << exampleCounts + QStringList{"--hit-rate", "0.5"} << 2
                                      << "Give counts or rates, not both.";
    QTest::newRow("one number of trials")
        << QStringList{"--hit-rate", "0.5", "--false-alarm-rate", "0.1", "--signal-trials", "20"} << 2
        << "--noise-trials: missing";
    QTest::newRow("correction without trials")
        << QStringList{"--hit-rate", "1", "--false-alarm-rate", "0.1", "--correction", "loglinear"} << 2
        << "loglinear needs the numbers of trials";
    QTest::newRow("unknown correction")
        << QStringList{"--hit-rate", "0.5", "--false-alarm-rate", "0.1", "--correction", "loglinaer"} << 2
        << R"(--correction: "loglinaer" is not one of none, loglinear and half; did you )"
           "mean loglinear?";
    // A confidence given as a percent number, 95, is refused with a hint to write 0.95.
    QTest::newRow("confidence as a percent") << exampleCounts + QStringList{"--confidence", "95"} << 2
                                             << "confidence: 95 is not between 0 and 1; for 95 % give 0.95.";
    QTest::newRow("digits") << exampleCounts + QStringList{"--digits", "many"} << 2
                            << "--digits: many is not a number of places from 0 to 17, nor full.";
    QTest::newRow("window report with counts")
        << QStringList{"--window-report", "--hits", "9"} << 2 << "--window-report takes only";
    QTest::newRow("one case's options before batch")
        << QStringList{"--correction", "loglinear", "batch", "x.csv"} << 2
        << "the options of one case go without a command; give batch's options after its name";
    QTest::newRow("batch without a file")
        << QStringList{"batch"} << 2 << "batch needs its FILE: give a path, or - for standard input.";
    // A missing batch file is a usage error (2), with the system's reason after the path.
    QTest::newRow("batch missing file") << QStringList{"batch", "/nonexistent/x.csv"} << 2
                                        << "cannot read /nonexistent/x.csv: No such file or directory";
    QTest::newRow("batch folder") << QStringList{"batch", "/"} << 2
                                  << "cannot read /: it is a folder (a directory), not a file.";
    QTest::newRow("batch bad base rate") << QStringList{"batch", "-", "--base-rate", "2"} << 2
                                         << "--base-rate must be a number from 0 to 1";
    QTest::newRow("batch bad format") << QStringList{"batch", "-", "--format", "jsnl"} << 2
                                      << R"(--format: "jsnl" is not one of csv, tsv and jsonl; did you mean jsonl?)";
    QTest::newRow("batch bad column choice") << QStringList{"batch", "-", "--column", "hits"} << 2
                                             << "--column hits: give the input and the file's column as NAME=HEADER";
    // Input errors: the case's own numbers.
    QTest::newRow("bad count") << QStringList{"--hits", "9.5", "--misses", "2", "--false-alarms", "1",
                                      "--correct-rejections", "7"}
                               << 1 << "hits: 9.5 is not a whole number of 0 or more.";
    QTest::newRow("decimal comma") << QStringList{"--hit-rate", "0,5", "--false-alarm-rate", "0.1"} << 1
                                   << R"(--hit-rate: "0,5" is not a number; use a point: 0.5.)";
    QTest::newRow("percent count") << QStringList{"--hits", "45%", "--misses", "2", "--false-alarms", "1",
                                          "--correct-rejections", "7"}
                                   << 1 << R"(hits: "45%" is a percent, but a count is a whole number of trials.)";
    QTest::newRow("too large to hold") << QStringList{"--hits", "1e400", "--misses", "2", "--false-alarms", "1",
                                              "--correct-rejections", "7"}
                                       << 1 << "hits: the number is too large; counts go up to 10^15.";
}

void TestCli::exitStatuses()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run run = cli(args);
    QCOMPARE(run.status, status);
    // Help and version print to standard output; every other message is looked for on standard
    // error.
    QVERIFY2((status == 0 ? run.out : run.err).contains(message), qPrintable(run.out + run.err));
    // Every message is the program's own: none of the option library's words.
    for (const char* foreign : {"required", "Required", "At Most", "received", "Run with --help", "ArgumentMismatch"})
        QVERIFY2(!run.err.contains(foreign), qPrintable(run.err));
}

// Row B has "oops" for hits, so one of three rows fails.
void TestCli::batchWritesTheOutputFileWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString input = dir.filePath("in.csv");
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("id,hits,misses,false_alarms,correct_rejections\nA,9,2,1,7\nB,oops,2,1,7\nC,20,0,0,10\n");
    file.close();
    const QString output = dir.filePath("out.csv");

    const Run run = cli({"batch", input, "-o", output, "--correction", "half", "--base-rate", "0.1"});
    // A failed row does not stop the batch. It is still written, with its input cells, empty
    // result cells and an error column.
    QCOMPARE(run.status, 1); // one row could not be analysed
    QCOMPARE(run.out, QString());
    QVERIFY(run.err.contains("1 of 3 rows could not be analysed"));
    QFile written(output);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    QCOMPARE(lines.size(), 5); // header, three rows, and the end of the last line
    // The correction is written right after the input cells.
    QVERIFY(lines[1].startsWith("A,9,2,1,7,half,"));
    QVERIFY(lines[2].startsWith("B,oops,2,1,7,,"));
    // CSV quoting doubles the inner quotes. Rows end in CRLF, so splitting on '\n' leaves the '\r'
    // at the end.
    QVERIFY(lines[2].endsWith(",\"hits: \"\"oops\"\" is not a number.\"\r"));
    // Only the input and the output are left, with no temporary file beside the output.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"in.csv", "out.csv"}));
}

void TestCli::batchReadsStandardInput()
{
    // "-" reads the table from standard input, and the results go to standard output: a header and
    // one row, each ending in CRLF.
    const Run run = cli({"batch", "-"}, "hit_rate,false_alarm_rate\n0.42,0.11\n");
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.startsWith("hit_rate,false_alarm_rate,correction,"));
    QCOMPARE(run.out.count("\r\n"), 2);
    // Empty input is an error with status 2, not a batch of zero rows.
    const Run empty = cli({"batch", "-"}, "");
    QCOMPARE(empty.status, 2);
    QVERIFY(empty.err.contains("standard input: The file is empty"));
}

void TestCli::batchCannotWriteLeavesNothing()
{
    QTemporaryDir dir;
    const QString input = dir.filePath("in.csv");
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("hit_rate,false_alarm_rate\n0.5,0.1\n");
    file.close();
    // The output's folder does not exist. This must fail with status 2 before any file is made.
    const Run run = cli({"batch", input, "-o", dir.filePath("missing/out.csv")});
    QCOMPARE(run.status, 2);
    QVERIFY(run.err.contains("cannot write"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"in.csv"});
}

// This needs a real process, since a signal stops it. The output path already holds earlier
// results that must survive.
void TestCli::interruptedBatchLeavesNoHalfFile()
{
    if (cliPath().isEmpty())
        QSKIP("VARNELLE_CLI names the program");
    QTemporaryDir dir;
    const QString output = dir.filePath("out.csv");
    QFile old(output);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the results of an earlier run\n");
    old.close();

    // An endless batch on standard input, stopped part way.
    QProcess process;
    process.start(cliPath(), {"batch", "-", "-o", output});
    QVERIFY(process.waitForStarted());
    process.write("hits,misses,false_alarms,correct_rejections\n");
    QByteArray rows;
    // 20000 rows × 10 rounds, 200000 rows in all, keep the program busy long enough to be
    // interrupted while writing.
    for (int i = 0; i < 20000; ++i)
        rows += "9,2,1,7\n";
    for (int round = 0; round < 10; ++round) {
        process.write(rows);
        QVERIFY(process.waitForBytesWritten());
    }
    // The test waits for the second file the program writes beside the old one. Sending the signal
    // only then makes it land in the middle of a write.
    QTRY_VERIFY(QDir(dir.path()).entryList(QDir::Files).size() == 2); // the temporary file beside the old one
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished());

    // After SIGTERM the temporary file is gone and out.csv still holds the earlier run's bytes.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.csv"});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the results of an earlier run\n"));
}

void TestCli::progressBarShowsShareAndRows()
{
    std::ostringstream terminal;
    // The bar's total is 1000. 250 of 1000 is 25% of the 30 cells, 7.5, which shows as 7 '#' and
    // 23 '.'; the second number is shown as the row count.
    varnelle::cli::ProgressBar bar(terminal, 1000);
    bar.update(250, 4096);
    QCOMPARE(QString::fromStdString(terminal.str()), QString("\r[#######.......................] 25%  4096 rows"));
    bar.update(500, 8192); // too soon to redraw
    QVERIFY(!QString::fromStdString(terminal.str()).contains("50%"));
    bar.finish();
    // finish returns to the start of the line and sends the terminal's erase-to-end-of-line
    // sequence, leaving the line blank.
    QVERIFY(QString::fromStdString(terminal.str()).endsWith("\r\033[K"));
}

void TestCli::reportRoundsAsAsked_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("lines"); // each in the report
    // These are texts that must not appear anywhere in the report.
    QTest::addColumn<QStringList>("never");
    const QStringList good{"--hits", "14", "--misses", "1", "--false-alarms", "1", "--correct-rejections", "12"};
    // Four places is the default: 6.545454... shows as 6.5455, never with more digits.
    QTest::newRow("four places by default")
        << exampleCounts << QStringList{"LR+                    6.5455   1.0246 to 41.8124"} << QStringList{"6.545454"};
    // With two places, 6.5455 becomes 6.55 and the interval 1.0246 to 41.8124 becomes 1.02 to
    // 41.81.
    QTest::newRow("two places") << exampleCounts + QStringList{"--digits", "2"}
                                << QStringList{"LR+                    6.55   1.02 to 41.81"} << QStringList{};
    // "full" prints the shortest digits that read back as the same double.
    QTest::newRow("every digit") << exampleCounts + QStringList{"--digits", "full"} << QStringList{"6.545454545454546"}
                                 << QStringList{};
    // 7/1 in floating point is 6.999999999999999 but for rounding; the report says 7.
    QTest::newRow("no spurious digits") << QStringList{"--hits", "7", "--misses", "3", "--false-alarms", "1",
                                               "--correct-rejections", "9"}
                                        << QStringList{"LR+                    7.0000"}
                                        << QStringList{"6.9999", "7.0000000"};
    // c rounds to zero from below: never "-0".
    QTest::newRow("no minus zero") << QStringList{"--hit-rate", "0.6", "--false-alarm-rate", "0.39999", "--digits", "2"}
                                   << QStringList{"c                      0.00"} << QStringList{"-0.00"};
    // At base rate 0.001, one person in 1,000 has the condition, and 14/15 of one rounds to 1 true
    // positive. That count, like the single false alarm in the input line, takes the singular.
    QTest::newRow("singular") << good + QStringList{"--base-rate", "0.001"}
                              << QStringList{"1 true positive,", "1 false alarm"} << QStringList{"1 true positives"};
}

void TestCli::reportRoundsAsAsked()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, never);
    const Run run = cli(args);
    QCOMPARE(run.status, 0);
    for (const QString& line : lines)
        QVERIFY2(run.out.contains(line), qPrintable(line + "\n" + run.out));
    for (const QString& text : never)
        QVERIFY2(!run.out.contains(text), qPrintable(text + "\n" + run.out));
}

void TestCli::jsonIsStrictForEveryConfidence()
{
    // Confidences from the smallest to the largest below 1, on tables with
    // empty cells: every output parses strictly, every interval is two
    // numbers or a number and null, never "inf" or "nan".
    const QList<QStringList> tables{exampleCounts,
        {"--hits", "20", "--misses", "0", "--false-alarms", "0", "--correct-rejections", "10"},
        {"--hits", "0", "--misses", "12", "--false-alarms", "8", "--correct-rejections", "0"},
        {"--hits", "999999999999", "--misses", "1", "--false-alarms", "1", "--correct-rejections", "999999999999"}};
    int parsed = 0;
    // 6 confidences × 4 tables × 2 corrections gives the 48 runs checked at the end. A loop that
    // runs short fails that count.
    for (const char* confidence : {"1e-300", "0.001", "0.5", "0.95", "0.999999", "0.9999999999999999"})
        for (const QStringList& table : tables)
            for (const char* correction : {"none", "loglinear"}) {
                const Run run = cli(table +
                    QStringList{
                        "--base-rate", "0.3", "--confidence", confidence, "--correction", correction, "--json"});
                QCOMPARE(run.status, 0);
                QJsonParseError error{};
                const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
                QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(run.out));
                // Only a bare inf or nan after a colon, bracket or comma is a value; the same
                // letters inside a key or note do not match.
                static const QRegularExpression notANumber(R"([:\[,]\s*-?(inf|nan))");
                QVERIFY2(!run.out.contains(notANumber), qPrintable(run.out));
                for (const QString& key : object.keys()) {
                    // An interval key may be null as a whole. Otherwise it must hold two ends: a
                    // number, then a number or null.
                    if (!key.endsWith("_ci") || object[key].isNull())
                        continue;
                    const QJsonArray ends = object[key].toArray();
                    QVERIFY2(ends.size() == 2 && ends[0].isDouble() && (ends[1].isDouble() || ends[1].isNull()),
                        qPrintable(key + " at " + confidence));
                }
                ++parsed;
            }
    QCOMPARE(parsed, 48);
}

void TestCli::batchSaysWhatItReadsAndHowItWent()
{
    // The headers are TP, FN, FP and TN, not the standard names, and Participant is an extra
    // column. The table also has a row of empty fields and a row with "x" for hits. Row p2 has no
    // misses, so its hit rate is 1.
    const QString csv = "Participant,TP,FN,FP,TN\np1,9,2,1,7\np2,20,0,3,17\n,,,,\np3,x,2,1,7\n";
    const Run run = cli({"batch", "-"}, csv.toStdString());
    QCOMPARE(run.status, 1);
    for (const char* line :
        {"varnelle-cli: reads hits from \"TP\", misses from \"FN\", false_alarms from \"FP\", correct_rejections "
         "from \"TN\".\n",
            "varnelle-cli: passes through \"Participant\".\n", "varnelle-cli: note: Without a base rate",
            "varnelle-cli: 3 rows read: 2 computed, 1 with errors; 1 row with every field empty skipped.\n",
            "varnelle-cli: 1 row has a hit or false alarm rate of 0 or 1, so d′ is absent; --correction loglinear "
            "estimates it.\n",
            "varnelle-cli: 1 of 3 rows could not be analysed; the error column says why.\n"})
        QVERIFY2(run.err.contains(QString::fromUtf8(line)), line);
    // The output has four lines: a header, p1, p2 and p3. The row of empty fields is skipped and
    // not written.
    QCOMPARE(run.out.count("\r\n"), 4);

    // --quiet keeps only the line about failed rows, which still explains the status 1.
    const Run quiet = cli({"batch", "-", "--quiet"}, csv.toStdString());
    QCOMPARE(quiet.status, 1);
    QCOMPARE(quiet.err, QString("varnelle-cli: 1 of 3 rows could not be analysed; the error column says why.\n"));
}

namespace {

// Two data rows, so the output has three CRLF lines: a header and two rows.
const char* const twoRows = "hits,misses,false_alarms,correct_rejections\n9,2,1,7\n20,0,3,17\n";

} // namespace

void TestCli::outputNeverReplacesWhatIsNotAFile()
{
    if (cliPath().isEmpty())
        QSKIP("VARNELLE_CLI names the program");
    QTemporaryDir dir;
    const QString in = dir.filePath("in.csv");
    QFile input(in);
    QVERIFY(input.open(QIODevice::WriteOnly));
    input.write(twoRows);
    input.close();
    // -o comes last, so each case below appends its own destination path.
    const QString cli = quotedPath(cliPath()) + " batch " + quotedPath(in) + " --quiet -o ";

    // A symbolic link: followed, its target replaced whole, the link kept.
    const QString target = dir.filePath("target.csv");
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old\n");
    old.close();
    // QFile::link makes link.csv a symbolic link to target.csv.
    QVERIFY(QFile::link(target, dir.filePath("link.csv")));
    QCOMPARE(shell(cli + quotedPath(dir.filePath("link.csv"))).status, 0);
    QVERIFY(QFileInfo(dir.filePath("link.csv")).isSymLink());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QVERIFY(old.readAll().startsWith("hits,misses"));
    old.close();

    // A named pipe: written into, so its reader gets the results, and still a pipe.
    const QString fifo = dir.filePath("pipe");
    QCOMPARE(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Opening a pipe for writing waits for a reader, so cat starts first in the background, and
    // wait lets it finish copying before the file is read.
    const Run piped = shell("cat " + quotedPath(fifo) + " > " + quotedPath(dir.filePath("from-pipe.csv")) + " & " +
        cli + quotedPath(fifo) + "; wait");
    QCOMPARE(piped.status, 0);
    QFile fromPipe(dir.filePath("from-pipe.csv"));
    QVERIFY(fromPipe.open(QIODevice::ReadOnly));
    // The header and the two rows came through the pipe.
    QCOMPARE(fromPipe.readAll().count("\r\n"), 3);
    struct stat status { };
    QCOMPARE(::lstat(fifo.toLocal8Bit().constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));

    // The program's own standard output by name, and "-".
    const Run named = shell(cli + "/dev/stdout");
    QCOMPARE(named.status, 0);
    QCOMPARE(named.out.count("\r\n"), 3);
    QCOMPARE(shell(cli + "-").out, named.out);

    // A character device, made here as a copy of the null device: written
    // into, never replaced by a file.
    const QString device = dir.filePath("null");
    // Making a device file needs privileges, so without them the test stops here after the earlier
    // checks.
    if (::mknod(device.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("making a device needs root; the pipe and the link are checked");
    QCOMPARE(shell(cli + quotedPath(device)).status, 0);
    QCOMPARE(::lstat(device.toLocal8Bit().constData(), &status), 0);
    QVERIFY(S_ISCHR(status.st_mode));
    // The six entries are in.csv, target.csv, link.csv, pipe, from-pipe.csv and null, with no
    // temporary file left. QDir::System is needed to list the pipe and the device.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 6);
}

void TestCli::failedWritesAreNeverASuccess_data()
{
    // The command runs in a folder holding in.csv. Writes to /dev/full fail with "No space left on
    // device".
    QTest::addColumn<QString>("command"); // after the program's path
    QTest::addColumn<QString>("message");
    QTest::newRow("batch to a full disk") << "batch - --quiet < in.csv > /dev/full"
                                          << "cannot write the results to standard output: No space left on device";
    QTest::newRow("batch -o a full disk") << "batch - --quiet -o /dev/full < in.csv"
                                          << "cannot write /dev/full: No space left on device";
    QTest::newRow("one case to a full disk")
        << "--hits 9 --misses 2 --false-alarms 1 --correct-rejections 7 > /dev/full"
        << "cannot write to standard output: No space left on device";
}

void TestCli::failedWritesAreNeverASuccess()
{
    if (cliPath().isEmpty())
        QSKIP("VARNELLE_CLI names the program");
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("this system has no /dev/full");
    QFETCH(QString, command);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QFile input(dir.filePath("in.csv"));
    QVERIFY(input.open(QIODevice::WriteOnly));
    input.write(twoRows);
    input.close();
    const Run run = shell(quotedPath(cliPath()) + " " + command, dir.path());
    // A failed write exits with 2, never 0, even when every row was analysed.
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

void TestCli::aFolderOnStandardInputIsCalledOne()
{
    if (cliPath().isEmpty())
        QSKIP("VARNELLE_CLI names the program");
    QTemporaryDir dir;
    // The shell hands a folder as standard input, so the error must name standard input, not a
    // path.
    const Run run = shell(quotedPath(cliPath()) + " batch - < " + quotedPath(dir.path()));
    QCOMPARE(run.status, 2);
    QVERIFY2(
        run.err.contains("cannot read standard input: it is a folder (a directory), not a file"), qPrintable(run.err));
}

void TestCli::helpReachesStandardOutput()
{
    // Through the real program's own standard output, which is flushed on
    // every way out, help and version included.
    if (cliPath().isEmpty())
        QSKIP("VARNELLE_CLI names the program");
    const Run help = shell(quotedPath(cliPath()) + " --help");
    QCOMPARE(help.status, 0);
    // Help ends with the exit status section, which must reach a real standard output.
    QVERIFY(help.out.contains("Exit status:\n  0  every case or row was analysed"));
    const Run batch = shell(quotedPath(cliPath()) + " batch --help");
    QVERIFY(batch.out.contains("--columns LIST") && batch.out.contains("Exit status:"));
    // The version text is exact, including its single newline.
    QCOMPARE(shell(quotedPath(cliPath()) + " --version").out, QString("varnelle-cli 1.10\n"));
}

void TestCli::batchHelpListsEveryResultColumn_data()
{
    using namespace varnelle::analysis;
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QStringList>("columns");
    const auto names = [](const std::vector<std::string>& columns) {
        QStringList list;
        for (const std::string& column : columns)
            list << QString::fromStdString(column);
        return list;
    };
    // Each batch command is paired with the library's own list of its result columns.
    QTest::newRow("batch") << QStringList{"batch"} << names(resultColumnNames());
    QTest::newRow("design batch") << QStringList{"design", "batch"} << names(designResultColumns());
    QTest::newRow("ratings batch") << QStringList{"ratings", "batch"} << names(ratingResultColumns());
    QTest::newRow("paired batch") << QStringList{"paired", "batch"} << names(pairedResultColumns());
}

void TestCli::batchHelpListsEveryResultColumn()
{
    // What --columns picks from, as the library names the columns: an
    // interval by the name that stands for both its ends.
    QFETCH(QStringList, command);
    QFETCH(QStringList, columns);
    const Run help = cli(command + QStringList{"--help"});
    QCOMPARE(help.status, 0);
    QVERIFY(!columns.isEmpty());
    for (const QString& column : columns) {
        QString name = column;
        // _low and _high are dropped, so an interval's two columns are found under one name. The
        // word bounds stop a name from matching only inside a longer one, since an underscore
        // counts as a word character.
        name.remove(QRegularExpression("_(low|high)$"));
        QVERIFY2(help.out.contains(QRegularExpression("\\b" + QRegularExpression::escape(name) + "\\b")),
            qPrintable(column + " in\n" + help.out));
    }
}

void TestCli::percentsAreReadWhereverAProportionIs()
{
    // A percent gives what its proportion gives, to the byte.
    const QStringList rates{"--hit-rate", "0.9", "--false-alarm-rate", "0.1", "--signal-trials", "50", "--noise-trials",
        "40", "--base-rate", "0.32", "--confidence", "0.9", "--json"};
    // A percent may have a space before the sign, as in "10 %".
    const QStringList percents{"--hit-rate", "90%", "--false-alarm-rate", "10 %", "--signal-trials", "50",
        "--noise-trials", "40", "--base-rate", "32%", "--confidence", "90%", "--json"};
    const Run plain = cli(rates);
    QCOMPARE(plain.status, 0);
    const Run typed = cli(percents);
    QCOMPARE(typed.status, 0);
    QCOMPARE(typed.out, plain.out);
    QCOMPARE(cli(exampleCounts + QStringList{"--base-rate", "32%"}).out,
        cli(exampleCounts + QStringList{"--base-rate", "0.32"}).out);

    // In a batch file, a percent cell; and the default base rate.
    const std::string header = "id,hits,misses,false_alarms,correct_rejections,base_rate\n";
    // A percent cell reads as its proportion: 0.5 % is 0.005.
    const Run cells = cli({"batch", "-", "--quiet"}, header + "a,9,2,1,7,32%\nb,20,0,0,10,0.5 %\n");
    const Run numbers = cli({"batch", "-", "--quiet"}, header + "a,9,2,1,7,0.32\nb,20,0,0,10,0.005\n");
    QCOMPARE(cells.status, 0);
    const QStringList got = cells.out.split("\r\n");
    const QStringList want = numbers.out.split("\r\n");
    QCOMPARE(got.size(), want.size());
    // section(',', 6) drops the id, the four counts and the base rate, which differ as typed. From
    // the first data line on, every result cell must match.
    for (qsizetype line = 1; line < got.size(); ++line) // past the cells as typed, every result the same
        QCOMPARE(got[line].section(',', 6), want[line].section(',', 6));
    const std::string noBaseRate = "hits,misses,false_alarms,correct_rejections\n9,2,1,7\n";
    QCOMPARE(cli({"batch", "-", "--quiet", "--base-rate", "32%"}, noBaseRate).out,
        cli({"batch", "-", "--quiet", "--base-rate", "0.32"}, noBaseRate).out);
    // A count is never a percent.
    const Run count = cli({"batch", "-", "--quiet"}, header + "a,45%,2,1,7,0.3\n");
    QCOMPARE(count.status, 1);
    QVERIFY2(count.out.contains(R"(hits: ""45%"" is a percent, but a count is a whole number of trials.)"),
        qPrintable(count.out));
}

void TestCli::exportsOfOneCaseAreTheCommandsBytes()
{
    // The library's export of a result already found is what the commands write.
    using namespace varnelle::analysis;
    // The base rate is typed as "10 %" and read with readCase, so the result compares with
    // commands given 0.1 or "10 %".
    const CaseTexts texts = case_texts::counts("20", "0", "3", "17", "10 %");
    Options options;
    options.correction = Correction::LogLinear;
    const auto result = std::get<AnalysisResult>(analyse(std::get<CaseInput>(readCase(texts)), options));
    // The percent as read: a file of the base rate's proportion.
    const std::string file = oneRowCsv(
        {{"hits", "20"}, {"misses", "0"}, {"false_alarms", "3"}, {"correct_rejections", "17"}, {"base_rate", "0.1"}});
    const Run batch = cli({"batch", "-", "--quiet", "--correction", "loglinear"}, file);
    QCOMPARE(batch.status, 0);
    // caseCsv of the result must equal the batch output byte for byte, header included.
    QCOMPARE(batch.out.toStdString(), caseCsv(result));
    const QStringList one{"--hits", "20", "--misses", "0", "--false-alarms", "3", "--correct-rejections", "17",
        "--base-rate", "10 %", "--correction", "loglinear"};
    // The JSON and text exports must equal the one-case command's output for the same options.
    QCOMPARE(cli(one + QStringList{"--json"}).out.toStdString(), caseExport(result, ResultFormat::Json));
    QCOMPARE(cli(one).out.toStdString(), caseExport(result, ResultFormat::Text));
}

// A core application object without a GUI is created, giving the event loop that QProcess and
// QTRY_VERIFY use.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
