// Files as spreadsheets in English and German, R, pandas and SPSS write them,
// through every command that reads one: the right answer, or a refusal in
// words, never a misread number with exit status 0.
#include "cli_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace cli_test;

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

QByteArray utf16le(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

double firstAuc(const Run& run)
{
    return QJsonDocument::fromJson(run.out.toUtf8()).object()["scores"].toArray().at(0).toObject()["auc"].toDouble(-1);
}

} // namespace

class TestCliFiles : public QObject {
    Q_OBJECT

private slots:
    void scoresWithGroupingMarks();
    void ratingsBatchWithGroupingMarks();
    void designBatchAndCompareOfAGermanExport();
    void valuesOnTheCommandLine_data();
    void valuesOnTheCommandLine();
    void excelsUnicodeText();
    void aPipeIsReadWhole();
    void anOutputFolderThatCannotBeWritten();
};

void TestCliFiles::scoresWithGroupingMarks()
{
    // A German export of NT-proBNP: 3.788 is 3788 pg/ml, as 95,5 shows. Every
    // case with the condition scores above every case without it: AUC 1
    // (Hanley and McNeil 1982, the area as the probability of a correct ranking).
    const std::string file = "Studie NT-proBNP\n\nPatient;Diagnose;NTproBNP\nA;1;3.788\nB;1;1.587\nC;1;2.100\n"
                             "D;0;183\nE;0;95,5\nF;0;1.200\n";
    const Run run = cli({"scores", "-", "--truth", "Diagnose", "--score", "NTproBNP", "--json"}, file);
    QCOMPARE(run.status, 0);
    QCOMPARE(firstAuc(run), 1.0);

    // Nothing tells the mark: refused, with the cell, both readings and the option.
    const std::string ambiguous = "truth;score\n1;3.788\n1;1.587\n0;183\n0;1.200\n";
    const Run refused = cli({"scores", "-", "--truth", "truth", "--score", "score"}, ambiguous);
    QCOMPARE(refused.status, 2);
    QVERIFY2(refused.err.contains("line 2, column \"score\": \"3.788\" could be 3788, with a point between "
                                  "thousands, or 3.788, with a decimal point"),
        qPrintable(refused.err));
    QVERIFY(refused.err.contains("--decimal-mark"));
    QCOMPARE(refused.out, QString());
    const Run chosen =
        cli({"scores", "-", "--truth", "truth", "--score", "score", "--decimal-mark", "comma", "--json"}, ambiguous);
    QCOMPARE(firstAuc(chosen), 1.0);
}

void TestCliFiles::ratingsBatchWithGroupingMarks()
{
    // The same table with its counts written plainly and with grouping points
    // must give the same area; read as 1 and 2, the second would not.
    const std::string header = "table;signal_1;signal_2;signal_3;noise_1;noise_2;noise_3\n";
    const Run plain = cli({"ratings", "batch", "-", "--columns", "auc"}, header + "a;1000;2000;7000;6000;3000;1000\n");
    QCOMPARE(plain.status, 0);
    const std::string grouped = header + "a;1.000;2.000;7.000;6.000;3.000;1.000\n";
    const Run refused = cli({"ratings", "batch", "-"}, grouped);
    QCOMPARE(refused.status, 2);
    QVERIFY2(refused.err.contains("\"1.000\" could be 1000, with a point between thousands, or 1, with a decimal "
                                  "point"),
        qPrintable(refused.err));
    const Run chosen = cli({"ratings", "batch", "-", "--columns", "auc", "--decimal-mark", "comma"}, grouped);
    QCOMPARE(chosen.status, 0);
    QCOMPARE(chosen.out.split('\n').value(1).section(',', -2, -2), plain.out.split('\n').value(1).section(',', -2, -2));

    // The --signal and --noise lists decide together, and refuse what reads two ways.
    const Run lists = cli({"ratings", "--signal", "1.000,2.000,7.000", "--noise", "6.000,3.000,1.000"});
    QCOMPARE(lists.status, 1);
    QVERIFY2(lists.err.contains("--signal: \"1.000\" could be 1000"), qPrintable(lists.err));
    QCOMPARE(cli({"ratings", "--signal", "1.000,2.000,7.000", "--noise", "6.000,3.000,1.000", "--decimal-mark", "comma",
                     "--json"})
                 .status,
        0);
}

void TestCliFiles::designBatchAndCompareOfAGermanExport()
{
    QTemporaryDir dir;
    // A German design file, with a totals row at the end; 0,75 tells the decimal comma.
    const QString sessions = writeFile(dir, "sessions.csv",
        "Sitzung;design;correct;trials;proportion_correct\n"
        "s1;2afc;1.200;1.600;\ns2;2afc;1.300;1.600;\ns3;2afc;;1.600;0,75\nGesamt;2afc;2.500;3.200;\n");
    const QString results = dir.filePath("results.csv");
    const Run batch = cli({"design", "batch", sessions, "-o", results});
    QCOMPARE(batch.status, 0);
    QVERIFY2(batch.err.contains("3 rows read: 3 computed, 0 with errors; 1 totals row written apart."),
        qPrintable(batch.err));
    QFile written(results);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    // 1200 of 1600 is a proportion correct of 0.75, as s3 gives it.
    QVERIFY2(lines.value(1).contains(",0.75,0.75,"), lines.value(1).constData());
    QVERIFY(lines.value(4).contains("a totals row (\"\"Gesamt\"\"), the sum of rows 2–3, not a participant"));

    // compare leaves the totals row out, by the note the batch wrote.
    const Run compare = cli({"compare", results, "--json"});
    QCOMPARE(compare.status, 0);
    const QJsonObject json = QJsonDocument::fromJson(compare.out.toUtf8()).object();
    QCOMPARE(json["df"].toInt(), 2);
    QVERIFY(compare.out.contains("The row on line 5 holds totals"));
    // And by its label or its sums in a file of estimates alone.
    const Run bySums = cli({"compare", "-"},
        "id,hits,misses,false_alarms,correct_rejections,d_prime,d_prime_se\na,40,10,12,38,1.5,0.28\n"
        "b,35,15,10,40,1.4,0.27\nc,45,5,20,30,1.5,0.3\n,120,30,42,108,1.47,0.16\n");
    QCOMPARE(QJsonDocument::fromJson(cli({"compare", "-", "--json"},
                                         "id,hits,misses,false_alarms,correct_rejections,d_prime,d_prime_se\n"
                                         "a,40,10,12,38,1.5,0.28\nb,35,15,10,40,1.4,0.27\nc,45,5,20,30,1.5,0.3\n"
                                         ",120,30,42,108,1.47,0.16\n")
                                         .out.toUtf8())
                 .object()["df"]
                 .toInt(),
        2);
    QVERIFY(bySums.out.contains("The row on line 5 holds totals"));
}

void TestCliFiles::valuesOnTheCommandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said"); // in the output for status 0, else in the error
    const QStringList rest{"--misses", "3", "--false-alarms", "4", "--correct-rejections", "5"};
    QTest::newRow("a grouping comma reads two ways")
        << QStringList{"--hits", "1,234"} + rest << 1
        << R"(hits: "1,234" could be 1234, with a comma between thousands, or 1.234, with a decimal comma; give )"
           "--decimal-mark point or --decimal-mark comma.";
    QTest::newRow("--decimal-mark point")
        << QStringList{"--hits", "1,234", "--decimal-mark", "point"} + rest << 0 << "1234 hits, 3 misses";
    QTest::newRow("--decimal-mark comma")
        << QStringList{"--hits", "1.234", "--decimal-mark", "comma"} + rest << 0 << "1234 hits, 3 misses";
    QTest::newRow("-0 is 0") << QStringList{"--hits", "-0"} + rest << 0 << "Input       0 hits, 3 misses";
    QTest::newRow("not a mark") << QStringList{"--hits", "1", "--decimal-mark", "dot"} + rest << 2
                                << R"(--decimal-mark: "dot" is not one of point and comma.)";
    QTest::newRow("design: a grouping point")
        << QStringList{"design", "--design", "2afc", "--correct", "1.200", "--trials", "1.600"} << 1
        << R"(correct: "1.200" could be 1200)";
}

void TestCliFiles::valuesOnTheCommandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, said);
    const Run run = cli(args);
    QCOMPARE(run.status, status);
    QVERIFY2((status == 0 ? run.out : run.err).contains(said), qPrintable(run.out + run.err));
    QVERIFY(!run.out.contains("-0 hits"));
}

void TestCliFiles::excelsUnicodeText()
{
    QTemporaryDir dir;
    const QString table = writeFile(dir, "unicode.txt",
        utf16le("Participant\tHits\tMisses\tFalse alarms\tCorrect rejections\r\nZoë\t9\t1\t3\t17\r\n"));
    const Run batch = cli({"batch", table, "--columns", "raw_hit_rate"});
    QCOMPARE(batch.status, 0);
    QVERIFY2(batch.out.startsWith("\xEF\xBB\xBFParticipant,Hits,Misses,False alarms,Correct rejections,raw_hit_rate"),
        qPrintable(batch.out));
    QVERIFY(batch.out.contains("Zoë,9,1,3,17,0.9"));

    const QString scores =
        writeFile(dir, "scores.txt", utf16le("Patient\tOutcome\tMarker\r\nA\t1\t2,5\r\nB\t0\t1,5\r\n"));
    const Run read = cli({"scores", scores, "--truth", "Outcome", "--score", "Marker", "--json"});
    QCOMPARE(read.status, 0);
    QCOMPARE(firstAuc(read), 1.0);
    QVERIFY(cli({"scores", scores, "--truth", "Outcom", "--score", "Marker"}).err.contains("did you mean Outcome?"));

    QByteArray unmarked = utf16le("hits,misses\r\n1,2\r\n").mid(2);
    const Run refused = cli({"batch", writeFile(dir, "unmarked.csv", unmarked)});
    QCOMPARE(refused.status, 2);
    QVERIFY(refused.err.contains("UTF-16 (little-endian) without a byte-order mark"));
}

void TestCliFiles::aPipeIsReadWhole()
{
    if (cliPath().isEmpty())
        QSKIP("VARNELLE_CLI names no program");
    QTemporaryDir dir;
    QByteArray file = "id;hits;misses;false_alarms;correct_rejections\n";
    for (int i = 0; i < 20000; ++i)
        file += "p" + QByteArray::number(i) + ";9;1;3;" + (i == 19999 ? "17,0" : "1.700") + "\n";
    const QString path = writeFile(dir, "long.csv", file);
    const Run run = shell("cat " + quotedPath(path) + " | " + quotedPath(cliPath()) + " batch - --columns specificity");
    QCOMPARE(run.status, 0);
    const QStringList lines = run.out.split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 20001);
    QCOMPARE(lines[1], QString("p0,9,1,3,1.700,%1,").arg(QString::number(1700.0 / 1703, 'g', 16)));
}

void TestCliFiles::anOutputFolderThatCannotBeWritten()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("no such folder/out.csv");
    const Run run = cli({"batch", "-", "-o", missing}, "hits,misses,false_alarms,correct_rejections\n9,1,3,17\n");
    QCOMPARE(run.status, 2);
    QVERIFY2(
        run.err.contains("the folder " + dir.filePath("no such folder") + " does not exist."), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestCliFiles)
#include "test_cli_files.moc"
