// Batch files: the CSV reader on sound, malformed and spreadsheet-made input,
// and a batch run that keeps every row, in order, with the user's own
// columns, finds the columns people really name, and writes output that
// reads back.
#include "analysis/designs/design_batch.h"
#include "analysis/designs/design_exports.h"
#include "analysis/designs/design_reading.h"
#include "analysis/files/batch.h"
#include "analysis/files/csv_reader.h"
#include "analysis/files/table_writer.h"
#include "analysis/files/worker_threads.h"
#include "analysis/numbers/number_format.h"
#include "analysis/roc/rating_batch.h"
#include "analysis/roc/rating_exports.h"
#include "analysis/two_by_two/analyse.h"
#include "analysis/two_by_two/result_exports.h"
#include "analysis/two_by_two/result_fields.h"
#include "analysis/two_by_two/two_by_two_batch.h"
#include "tests/analysis/case_texts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QTest>

#include <sstream>
#include <type_traits>

using namespace varnelle::analysis;

// Registers the type so that an optional decimal mark can be a QTest data column.
Q_DECLARE_METATYPE(std::optional<DecimalMark>)

namespace {

// Parallel lists with one entry per record read: its fields, its problem text and the line on
// which it starts.
struct Read {
    QList<QStringList> fields;
    QStringList problems; // "" for a sound record
    QList<int> lines;
};

// Reads every record of text with CsvReader. longest caps a record's bytes, and separator is the
// field separator. An expected count of 0 leaves the reader's field count unset.
Read readAll(const std::string& text, std::size_t longest = 1 << 20, std::size_t expected = 0, char separator = ',')
{
    std::istringstream in(text);
    CsvReader reader(in, longest, separator);
    if (expected)
        reader.expectFields(expected);
    Read read;
    CsvRecord record;
    // next fills record and returns false once the input is exhausted, so every record, sound or
    // not, lands in read.
    while (reader.next(record)) {
        QStringList fields;
        for (const std::string& field : record.fields)
            fields << QString::fromStdString(field);
        read.fields << fields;
        read.problems << QString::fromStdString(record.problem);
        // The line on which the record starts: a quoted field spanning two lines makes the
        // following record's line two higher.
        read.lines << static_cast<int>(record.line);
    }
    return read;
}

// A batch run's output parsed back with the same reader: header and rows.
struct Output {
    QStringList header;
    QList<QStringList> rows;
    BatchSummary summary;
    QString problem;
    QStringList said; // what the run said before the first row
    std::string text; // the output as written

    // Finds the column by its header name. A missing column gives a marker text, so a failed
    // comparison names the column. A missing row gives an empty string through value() instead of
    // indexing out of range.
    QString at(int row, const QString& column) const
    {
        const qsizetype index = header.indexOf(column);
        return index < 0 ? QStringLiteral("<no column %1>").arg(column) : rows.value(row).value(index);
    }
};

// Runs a two-by-two batch over csv. Everything the run reports before its first row is gathered
// into said. If the run fails it sets only problem, leaving header and rows empty. Otherwise it
// parses the written text back with the reader, using tabs for TSV, into a header and rows.
Output runOn(const std::string& csv, const Options& options = {}, const std::optional<std::string>& baseRate = {},
    const BatchSettings& settings = {})
{
    std::istringstream in(csv);
    std::ostringstream out;
    TwoByTwoBatch kind(options, baseRate);
    Output output;
    const auto outcome = runBatch(in, out, kind, settings, [&](const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            output.said << QString::fromStdString(line);
    });
    if (const auto* problem = std::get_if<std::string>(&outcome)) {
        output.problem = QString::fromStdString(*problem);
        return output;
    }
    output.summary = std::get<BatchSummary>(outcome);
    output.text = out.str();
    // The 1 MiB record limit is far above any row these tests write, so no output row is cut into
    // a problem record.
    const Read read = readAll(output.text, 1 << 20, 0, settings.format == TableFormat::Tsv ? '\t' : ',');
    // An output with no records leaves header and rows empty, and every at() call then yields the
    // no-column marker.
    if (read.fields.isEmpty())
        return output;
    output.header = read.fields.first();
    output.rows = read.fields.mid(1);
    return output;
}

} // namespace

class TestBatch : public QObject {
    Q_OBJECT

private slots:
    void readsSoundCsv_data();
    void readsSoundCsv();
    void malformedInputLosesNoLine();
    void anOutputThatStopsIsAProblem();
    void aLongLineIsOneProblemRecord();
    void keepsEveryRowInOrderWithItsOwnColumns();
    void outputColumnsMatchTheJsonKeys();
    void badRowsGetAnErrorAndTheRunGoesOn();
    void ratesAndTheDefaultBaseRate();
    void headerProblems_data();
    void headerProblems();
    void headerSpellingsAndAliases_data();
    void headerSpellingsAndAliases();
    void columnChoices();
    void saysWhichColumnsItReads();
    void outputReadsBackToTheSameResults();
    void spreadsheetFiles_data();
    void spreadsheetFiles();
    void windows1252IsReadAsSuchAndWrittenAsUtf8();
    void formatsAndChosenColumns();
    void notesSaidOnceAndTheClosingSummary();
    void exportsOfAResultAreTheBatchsBytes_data();
    void exportsOfAResultAreTheBatchsBytes();
    void designAndRatingExportsAreTheBatchsBytes();
    void decimalMarkOfAFile_data();
    void decimalMarkOfAFile();
    void anAmbiguousNumberLateInALongFileStopsBeforeAnyRow();
    void aPipeIsReadAgainFromItsCopy();
    void utf16IsReadAndWrittenAsUtf8();
    void totalsRows();
    void headersAsSpreadsheetsAndPackagesWriteThem();
    void emptyCellMarksAndFieldCounts();
    void oneThreadWritesTheSameBytes();
};

void TestBatch::readsSoundCsv_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QStringList>>("records");
    using Records = QList<QStringList>;
    QTest::newRow("plain") << QByteArray("a,b\n1,2\n") << Records{{"a", "b"}, {"1", "2"}};
    QTest::newRow("no final line break") << QByteArray("a,b\n1,2") << Records{{"a", "b"}, {"1", "2"}};
    // A lone CR ends a record just as CR LF and LF do.
    QTest::newRow("CR LF and CR") << QByteArray("a,b\r\n1,2\r3,4\r\n") << Records{{"a", "b"}, {"1", "2"}, {"3", "4"}};
    QTest::newRow("quoted comma and quote")
        << QByteArray("\"x, y\",\"say \"\"hi\"\"\"\n") << Records{{"x, y", "say \"hi\""}};
    // A CR LF inside quotes stays part of the field and is read back as a single "\n".
    QTest::newRow("line break in quotes")
        << QByteArray("\"two\r\nlines\",b\nc,d\n") << Records{{"two\nlines", "b"}, {"c", "d"}};
    QTest::newRow("empty fields") << QByteArray(",,\n\"\",x,\n") << Records{{"", "", ""}, {"", "x", ""}};
    // The UTF-8 byte-order mark is dropped from the first field, and both an LF-only and a CR LF
    // blank line give no record.
    QTest::newRow("byte-order mark and blank lines")
        << QByteArray("\xEF\xBB\xBFid\n\n\r\n7\n") << Records{{"id"}, {"7"}};
    // A quote in the middle of an unquoted field is kept as a literal character, not taken as a
    // quote.
    QTest::newRow("quote inside a bare field") << QByteArray("5\" disk,b\n") << Records{{"5\" disk", "b"}};
}

void TestBatch::readsSoundCsv()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QStringList>, records);
    const Read read = readAll(text.toStdString());
    QCOMPARE(read.fields, records);
    // None of these inputs is malformed, so every record's problem must be empty.
    for (const QString& problem : read.problems)
        QCOMPARE(problem, QString());
}

void TestBatch::malformedInputLosesNoLine()
{
    // A stray quote opens a field that never closes properly: its line is
    // one problem record and every line after it is still read.
    const Read read = readAll("id,n\n\"p4,5\np5,6\np6,\"multi\nline\"\np7,\"x\"y\np8,9\n", 1 << 20, 2);
    QCOMPARE(read.fields.size(), 6);
    QCOMPARE(read.fields[1], QStringList{"p4,5"});
    QCOMPARE(read.problems[1], QString("line 2: a quoted field is never closed."));
    QCOMPARE(read.fields[2], (QStringList{"p5", "6"}));
    QCOMPARE(read.fields[3], (QStringList{"p6", "multi\nline"}));
    QCOMPARE(read.problems[3], QString());
    QCOMPARE(read.fields[4], (QStringList{"p7", "xy"}));
    QCOMPARE(read.problems[4], QString("line 6: text follows the closing quote of a field."));
    QCOMPARE(read.fields[5], (QStringList{"p8", "9"}));
    QCOMPARE(read.lines, (QList<int>{1, 2, 3, 4, 6, 7}));

    // At the end of the input a quote still open is the same problem.
    const Read open = readAll("a\n\"b\nc\n");
    QCOMPARE(open.fields, (QList<QStringList>{{"a"}, {"b"}, {"c"}}));
    QCOMPARE(open.problems, (QStringList{"", "line 2: a quoted field is never closed.", ""}));
}

// A 100-byte line against a 64-byte limit becomes a single record carrying the problem, and
// reading resumes on the next line, which gives "b".
void TestBatch::aLongLineIsOneProblemRecord()
{
    const std::string text = "a\n" + std::string(100, 'x') + "\nb\n";
    const Read read = readAll(text, 64);
    QCOMPARE(read.fields.size(), 3);
    QCOMPARE(read.problems[1], QString("line 2 is longer than 64 bytes, the most a record may hold."));
    QCOMPARE(read.fields[2], QStringList{"b"});
}

void TestBatch::keepsEveryRowInOrderWithItsOwnColumns()
{
    // The headers are spelt in mixed case so that counts are found regardless of case. hits = i %
    // 21 and misses = 20 − i % 21 always make 20 signal trials, and every odd row has a quoted
    // field holding the separator.
    std::string csv = "Participant,HITS,Misses,false_alarms,correct_rejections,condition\n";
    for (int i = 0; i < 500; ++i)
        csv += "p" + std::to_string(i) + "," + std::to_string(i % 21) + "," + std::to_string(20 - i % 21) + ",3,17," +
            (i % 2 ? "\"loud, fast\"" : "quiet") + "\n";
    const Output output = runOn(csv, Options{Correction::LogLinear, 0.95, IntervalMethod::Wilson});
    QCOMPARE(output.problem, QString());
    QCOMPARE(output.rows.size(), 500);
    QCOMPARE(output.summary.rows, 500u);
    QCOMPARE(output.summary.errors, 0u);
    // The input columns come first, in the file's own order and spelling, before any result
    // column.
    QCOMPARE(output.header.mid(0, 6),
        (QStringList{"Participant", "HITS", "Misses", "false_alarms", "correct_rejections", "condition"}));
    for (int i = 0; i < 500; ++i) {
        QCOMPARE(output.at(i, "Participant"), QStringLiteral("p%1").arg(i));
        QCOMPARE(output.at(i, "condition"), QString(i % 2 ? "loud, fast" : "quiet"));
        QCOMPARE(output.at(i, "error"), QString());
        // Every row, with or without a result, is exactly as wide as the header.
        QCOMPARE(output.rows[i].size(), output.header.size());
    }
    // The numbers read back to the very doubles the analysis found.
    const auto direct = analyse(
        CaseInput{Counts{7, 13, 3, 17}, std::nullopt}, Options{Correction::LogLinear, 0.95, IntervalMethod::Wilson});
    const auto& result = std::get<AnalysisResult>(direct);
    // The number is written as its shortest text, so the exact text matches and parsing it gives
    // back the same double.
    QCOMPARE(output.at(7, "d_prime").toStdString(), shortestText(*result.dPrime));
    QCOMPARE(output.at(7, "d_prime").toDouble(), *result.dPrime);
    QCOMPARE(output.at(7, "lr_negative_ci_high").toDouble(), result.lrNegativeCi->high);
    QCOMPARE(output.at(7, "correction"), QString("loglinear"));
}

void TestBatch::outputColumnsMatchTheJsonKeys()
{
    // The expected 262 below: sensitivity is 9/11 ≈ 0.818, and a base rate of 0.32 puts 320 of
    // 1,000 people with the condition, so 320 × 0.818 ≈ 261.8 rounds to 262.
    const Output output = runOn("hits,misses,false_alarms,correct_rejections\n9,2,1,7\n", {}, "0.32");
    // The columns after the four input columns are the results.
    const QStringList results = output.header.mid(4);
    // Each key of the JSON object: an interval as _low and _high, the outcomes
    // for 1,000 people as four per_1000_ columns, and the rates and base rate
    // the measures used as used_, so that none has the name of an input.
    QStringList expected;
    const auto outcome = analyse(CaseInput{Counts{9, 2, 1, 7}, 0.32}, Options{});
    visitResultFields(std::get<AnalysisResult>(outcome), [&](std::string_view name, const auto& value) {
        using T = std::remove_cv_t<std::remove_reference_t<decltype(value)>>;
        const QString key = QString::fromUtf8(name.data(), qsizetype(name.size()));
        if constexpr (std::is_same_v<T, std::optional<Interval>>) {
            expected << key + "_low" << key + "_high";
        } else if constexpr (std::is_same_v<T, std::optional<NaturalFrequencies>>) {
            for (const std::string_view part : naturalFrequencyKeys)
                expected << key + "_" + QString::fromUtf8(part.data(), qsizetype(part.size()));
        } else {
            expected << (QStringList{"hit_rate", "false_alarm_rate", "base_rate"}.contains(key) ? "used_" + key : key);
        }
    });
    // The error column always comes last.
    expected << "error";
    QCOMPARE(results, expected);
    QCOMPARE(output.at(0, "per_1000_true_positives"), QString("262"));
    QCOMPARE(output.at(0, "used_base_rate"), QString("0.32"));
}

void TestBatch::badRowsGetAnErrorAndTheRunGoesOn()
{
    // Rows b (not a number), c (too few fields), e (too many) and f (empty cells) are the 4
    // errors. Row d's rates of 1 and 0 are not an error, and row g's quoted numbers read like bare
    // ones.
    const Output output = runOn("id,hits,misses,false_alarms,correct_rejections\n"
                                "a,9,2,1,7\n"
                                "b,x,2,1,7\n"
                                "c,9,2,1\n"
                                "d,20,0,0,10\n"
                                "e,9,2,1,7,extra\n"
                                "f,,,,\n"
                                "g,\"9\",\"2\",\"1\",\"7\"\n");
    QCOMPARE(output.rows.size(), 7);
    QCOMPARE(output.summary.errors, 4u);
    QCOMPARE(output.at(0, "error"), QString());
    QCOMPARE(output.at(1, "error"), QString(R"(hits: "x" is not a number.)"));
    QCOMPARE(output.at(1, "d_prime"), QString());
    QCOMPARE(output.at(2, "error"), QString("line 4 has 4 fields but the header has 5, so the row is not computed."));
    QCOMPARE(output.at(2, "id"), QString("c"));
    // Rates of 0 and 1 are no error: the measures they leave undefined are empty, with notes.
    QCOMPARE(output.at(3, "error"), QString());
    QCOMPARE(output.at(3, "d_prime"), QString());
    QVERIFY(output.at(3, "notes").contains("so d′ is infinite"));
    QCOMPARE(output.at(4, "error"),
        QString("line 6 has 6 fields but the header has 5, so the row is not computed; a cell that holds the "
                "separator needs quotes, or the extra column a name in the header."));
    QCOMPARE(output.at(5, "error"), QString("hits: missing."));
    QCOMPARE(output.at(6, "d_prime"), output.at(0, "d_prime"));
}

void TestBatch::ratesAndTheDefaultBaseRate()
{
    // The trial-count header "Signal_Trials" is matched despite its capital letters. The raw
    // base_rate cell is passed through as written, and used_base_rate is what the analysis used:
    // the default 0.32 where the cell is empty, and the row's 0.5 where it is given. A standard
    // error needs trials, so it is empty in the first row only.
    const Output output = runOn("hit_rate,false_alarm_rate,Signal_Trials,noise_trials,base_rate\n"
                                "0.42,0.11,,,\n"
                                "0.42,0.11,50,100,0.5\n",
        {}, "0.32");
    QCOMPARE(output.rows.size(), 2);
    QCOMPARE(output.at(0, "base_rate"), QString());
    QCOMPARE(output.at(0, "used_base_rate"), QString("0.32"));
    QCOMPARE(output.at(0, "d_prime_se"), QString());
    QCOMPARE(output.at(1, "used_base_rate"), QString("0.5"));
    QVERIFY(!output.at(1, "d_prime_se").isEmpty());
    QCOMPARE(output.summary.errors, 0u);
}

void TestBatch::headerProblems_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("problem");
    // Among the cases: a file whose rows hold only separators counts as empty. "Hit Rate" folds to
    // hit_rate, so the same input is named twice. TP is an alias of hits, so naming both is the
    // same clash.
    QTest::newRow("empty") << QByteArray("") << "The file is empty; it needs a header row naming its columns.";
    QTest::newRow("unknown columns") << QByteArray("a,b\n1,2\n")
                                     << "The header must name the columns hits, misses, false_alarms and "
                                        "correct_rejections (or tp, fn, fp, tn), or hit_rate and false_alarm_rate; "
                                        "--column NAME=HEADER reads a column of another name.";
    QTest::newRow("only empty rows") << QByteArray(",,,\n\n,,\n")
                                     << "The file is empty; it needs a header row naming its columns.";
    QTest::newRow("some counts") << QByteArray("hits,misses\n1,2\n")
                                 << "The header lacks the count columns false_alarms, correct_rejections.";
    QTest::newRow("twice") << QByteArray("hit_rate,false_alarm_rate,Hit Rate\n")
                           << "The header names hit_rate twice, in columns 1 (\"hit_rate\") and 3 (\"Hit Rate\"); keep "
                              "one, or choose with --column hit_rate=NAME.";
    QTest::newRow("alias twice") << QByteArray("TP,hits,FN,FP,TN\n")
                                 << "The header names hits twice, in columns 1 (\"TP\") and 2 (\"hits\"); keep one, or "
                                    "choose with --column hits=NAME.";
}

void TestBatch::headerProblems()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, problem);
    QCOMPARE(runOn(csv.toStdString()).problem, problem);
}

void TestBatch::headerSpellingsAndAliases_data()
{
    QTest::addColumn<QByteArray>("csv");
    // Each spelling is followed by the data row 9,2,1,7,0.7 in the test below. "spelt out" also
    // checks that padding spaces around a name are ignored.
    QTest::newRow("spaces and capitals") << QByteArray("Hits,Misses,False Alarms,Correct Rejections,Base Rate\n");
    QTest::newRow("hyphens") << QByteArray("hits,misses,false-alarms,correct-rejections,base-rate\n");
    QTest::newRow("run together") << QByteArray("Hits,Misses,FalseAlarms,CorrectRejections,BaseRate\n");
    QTest::newRow("epidemiology") << QByteArray("TP,FN,FP,TN,prevalence\n");
    QTest::newRow("spelt out") << QByteArray(
        " true positives ,False_Negatives,false-positives,TRUE NEGATIVES,baserate\n");
}

void TestBatch::headerSpellingsAndAliases()
{
    // Each spelling reads the same four counts and the row's own base rate,
    // never the default: a PPV at 0.7, not at 0.1.
    QFETCH(QByteArray, csv);
    const Output output = runOn(csv.toStdString() + "9,2,1,7,0.7\n", {}, "0.1");
    QCOMPARE(output.problem, QString());
    QCOMPARE(output.at(0, "error"), QString());
    QCOMPARE(output.at(0, "used_base_rate"), QString("0.7"));
    const auto direct = analyse(CaseInput{Counts{9, 2, 1, 7}, 0.7}, {});
    // The PPV depends on the base rate, so matching the direct analysis at 0.7 shows the row's own
    // base rate was read.
    QCOMPARE(output.at(0, "ppv").toDouble(), *std::get<AnalysisResult>(direct).ppv);
}

void TestBatch::columnChoices()
{
    BatchSettings settings;
    // Choices map an input name to a header, and both sides are matched loosely: the key
    // "correct-rejections" finds correct_rejections, and "korrekt abgelehnt" finds the header
    // "Korrekt Abgelehnt".
    settings.choices = {{"hits", "Treffer"}, {"misses", "Verpasst"}, {"false_alarms", "Fehlalarme"},
        {"correct-rejections", "korrekt abgelehnt"}};
    const Output chosen = runOn("Treffer,Verpasst,Fehlalarme,Korrekt Abgelehnt\n9,2,1,7\n", {}, {}, settings);
    QCOMPARE(chosen.problem, QString());
    // Sensitivity is hits over hits plus misses: 9 / (9 + 2) = 9/11.
    QCOMPARE(chosen.at(0, "sensitivity").toDouble(), 9.0 / 11);

    // A chosen header the file lacks stops the run before any row.
    settings.choices = {{"hits", "Treffer"}};
    QCOMPARE(runOn("hits,misses,false_alarms,correct_rejections\n", {}, {}, settings).problem,
        QString(R"(--column hits=Treffer: the file has no column "Treffer".)"));
    // An input name the batch does not know gets the nearest known name as a suggestion.
    settings.choices = {{"hitz", "Treffer"}};
    QCOMPARE(runOn("Treffer,misses,false_alarms,correct_rejections\n", {}, {}, settings).problem,
        QString(R"(--column hitz=Treffer: "hitz" is not an input of this file; did you mean hits?)"));
}

void TestBatch::saysWhichColumnsItReads()
{
    const Output output = runOn("id,TP,FN,FP,TN,hit_ratio,group\n1,9,2,1,7,0.8,a\n");
    // The reported lines come in order: first which input is read from which header, then the
    // columns passed through, then a warning for a pass-through name that resembles an input. A
    // name like "group" gets no warning.
    QCOMPARE(output.said.value(0),
        QString(R"(reads hits from "TP", misses from "FN", false_alarms from "FP", correct_rejections from "TN".)"));
    QCOMPARE(output.said.value(1), QString(R"(passes through "id", "hit_ratio", "group".)"));
    QCOMPARE(output.said.value(2),
        QString(R"(warning: the column "hit_ratio" passes through unread, though it looks like hit_rate; if it is, )"
                R"(give --column hit_rate="hit_ratio".)"));
    QVERIFY(!output.said.join('\n').contains(R"("group" passes)"));
}

void TestBatch::outputReadsBackToTheSameResults()
{
    // The user's own columns share names with results; the output names each
    // column once, and read back with another correction it gives what the
    // original file gives with that correction.
    const std::string original = "id,c,hits,misses,false_alarms,correct_rejections,notes,error,Base Rate\n"
                                 "a,x,9,2,1,7,first,none,0.3\n"
                                 "b,y,20,0,3,17,second,,\n";
    const Output first = runOn(original);
    QCOMPARE(first.problem, QString());
    // The comma expression inserts each lower-cased name only after checking it, so the check
    // fails on the second of any two names that differ only in case.
    QSet<QString> folded;
    for (const QString& name : first.header)
        QVERIFY2(!folded.contains(name.toLower()) && (folded.insert(name.toLower()), true), qPrintable(name));
    QCOMPARE(first.at(0, "c"), QString("x"));
    // The file's own c keeps its name, so the result column c, the criterion, is written as c_2.
    QVERIFY(!first.at(0, "c_2").isEmpty()); // the criterion, beside the user's c
    QCOMPARE(first.at(1, "notes"), QString("second"));
    QVERIFY(first.said.contains("the result column c is written as c_2, as the file has a column of that name."));

    // The first run's output is used as input. Its result columns now belong to the file, so the
    // new results get _2, and c, already taken twice, gets c_3.
    const Options logLinear{Correction::LogLinear, 0.9, IntervalMethod::Exact};
    const Output again = runOn(first.text, logLinear);
    const Output direct = runOn(original, logLinear);
    QCOMPARE(again.problem, QString());
    QCOMPARE(again.summary.errors, 0u);
    // The earlier result columns are named, as with used_, so that none looks like an input, and
    // passing them through raises no warning.
    QVERIFY(!again.said.join('\n').contains("warning"));
    for (int row = 0; row < 2; ++row)
        for (const QString column : {"d_prime", "sensitivity_ci_low", "ppv", "used_base_rate", "lr_negative_ci_high"})
            QCOMPARE(again.at(row, column + "_2"), direct.at(row, column));
    QCOMPARE(again.at(0, "c_3"), direct.at(0, "c_2"));
    QCOMPARE(again.at(0, "c_2"), first.at(0, "c_2")); // the earlier run's column passes through as it was
}

void TestBatch::spreadsheetFiles_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("hitRate"); // the first row's, as read
    QTest::addColumn<int>("rows");
    QTest::newRow("semicolons with decimal commas")
        << QByteArray("id;hit_rate;false_alarm_rate;note\n1;0,42;0,11;\"a; b\"\n2;0,5;0,25;x\n") << "0.42" << 2;
    // Rows include a semicolon file whose quoted note holds a semicolon, a tab file, empty header
    // columns and empty or whitespace-only rows, which are dropped.
    QTest::newRow("tabs with decimal commas")
        << QByteArray("id\thit_rate\tfalse_alarm_rate\n1\t0,42\t0,11\n") << "0.42" << 1;
    QTest::newRow("empty rows and empty cells past the header")
        << QByteArray("hit_rate,false_alarm_rate,,\n0.42,0.11,,\n,,,\n\n, ,\n0.5,0.2\n") << "0.42" << 2;
    // R's NA counts as an empty cell, so the NA base rate is absent and the all-NA row is skipped
    // as empty. That leaves 2 rows.
    QTest::newRow("R's NA for a missing base rate and an empty row")
        << QByteArray("\"hit_rate\",\"false_alarm_rate\",\"base_rate\"\n0.42,0.11,NA\nNA,NA,NA\n0.5,0.2,0.3\n")
        << "0.42" << 2;
    QTest::newRow("empty rows before the header")
        << QByteArray(";;\n\n;;;\nhit_rate;false_alarm_rate\n0,42;0,11\n") << "0.42" << 1;
}

void TestBatch::spreadsheetFiles()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, hitRate);
    QFETCH(int, rows);
    const Output output = runOn(csv.toStdString());
    QCOMPARE(output.problem, QString());
    QCOMPARE(output.rows.size(), rows);
    QCOMPARE(output.summary.errors, 0u);
    // raw_hit_rate is the rate as it was read, always written with a point.
    QCOMPARE(output.at(0, "raw_hit_rate"), hitRate);
    if (csv.contains(";\"a; b\""))
        QCOMPARE(output.at(0, "note"), QString("a; b"));
    // The output is comma-separated with points, whatever the input used.
    QVERIFY(output.text.find(";0,") == std::string::npos);

    // A comma file's quoted "0,42" tells a decimal comma like any other
    // file's; a number written with the other mark is then an error.
    const Output comma = runOn("hit_rate,false_alarm_rate\n\"0,42\",0.11\n");
    QCOMPARE(comma.at(0, "error"),
        QString(R"(false alarm rate: "0.11" is not a number with a decimal comma, the mark this file's numbers use; )"
                "with a decimal comma, a point may only stand between groups of three digits, as in 12.000."));
    QCOMPARE(runOn("hit_rate,false_alarm_rate\n\"0,42\",\"0,11\"\n").at(0, "raw_hit_rate"), QString("0.42"));
}

void TestBatch::windows1252IsReadAsSuchAndWrittenAsUtf8()
{
    // A spreadsheet's export on Windows: "Müller" and "Gebühr €" in Windows-1252.
    const Output output = runOn("name;hits;misses;false_alarms;correct_rejections\n"
                                "M\xFCller;9;2;1;7\n"
                                "Geb\xFChr \x80;8;3;2;6\n");
    QCOMPARE(output.problem, QString());
    QCOMPARE(output.at(0, "name"), QString("Müller"));
    QCOMPARE(output.at(1, "name"), QString("Gebühr €"));
    QVERIFY(output.summary.closing.back().find("Line 2 and any like it were not UTF-8") == 0);

    // A byte-order mark in is a byte-order mark out, for the spreadsheet that wants it.
    const Output marked = runOn("\xEF\xBB\xBFhit_rate,false_alarm_rate\n0.5,0.1\n");
    // The three mark bytes plus the eight of "hit_rate" make the 11 compared. Without a mark in
    // the input, the output starts with the header itself.
    QCOMPARE(marked.text.substr(0, 11), std::string("\xEF\xBB\xBFhit_rate"));
    QCOMPARE(runOn("hit_rate,false_alarm_rate\n0.5,0.1\n").text.substr(0, 8), std::string("hit_rate"));
}

void TestBatch::formatsAndChosenColumns()
{
    const std::string csv = "id,hits,misses,false_alarms,correct_rejections\n\"a\tb\",20,0,1,7\nc,9,2,1,7\n";
    BatchSettings settings;
    settings.columns = std::vector<std::string>{"d_prime", "lr_positive_ci", "Notes"};
    const Output chosen = runOn(csv, {}, {}, settings);
    // Chosen columns come after every input column. The interval expands to _low and _high,
    // "Notes" matches notes regardless of case, and error is always added.
    QCOMPARE(chosen.header,
        (QStringList{"id", "hits", "misses", "false_alarms", "correct_rejections", "d_prime", "lr_positive_ci_low",
            "lr_positive_ci_high", "notes", "error"}));
    settings.columns = std::vector<std::string>{"dprime"};
    QCOMPARE(runOn(csv, {}, {}, settings).problem,
        QString(R"(--columns: "dprime" is not a result column; did you mean d_prime?)"));

    settings.columns.reset();
    // In TSV the id "a\tb" holds the separator, so it must be quoted to read back as one field.
    settings.format = TableFormat::Tsv;
    const Output tabs = runOn(csv, {}, {}, settings);
    QCOMPARE(tabs.at(0, "id"), QString("a\tb"));
    QCOMPARE(tabs.rows.size(), 2);

    // JSON Lines writes one object per row, with the input columns among its keys.
    settings.format = TableFormat::JsonLines;
    const Output lines = runOn(csv, {}, {}, settings);
    const QList<QByteArray> objects = QByteArray::fromStdString(lines.text).trimmed().split('\n');
    QCOMPARE(objects.size(), 2);
    for (const QByteArray& object : objects) {
        QJsonParseError error{};
        const QJsonObject row = QJsonDocument::fromJson(object, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(row.contains("d_prime") && row.contains("error") && row.contains("id"));
    }
    const QJsonObject first = QJsonDocument::fromJson(objects[0]).object();
    // Row one has hits 20 and misses 0. A hit rate of 1 leaves d′ undefined, written as null. LR−
    // = (1 − sensitivity) / specificity = 0 / (7/8) = 0, a number, not null.
    QVERIFY(first["d_prime"].isNull());
    QVERIFY(first["lr_negative"].isDouble() && first["lr_negative"].toDouble() == 0);
    QVERIFY(first["lr_positive_ci_high"].isDouble());
    QCOMPARE(first["id"].toString(), QString("a\tb"));
}

void TestBatch::notesSaidOnceAndTheClosingSummary()
{
    // Rows 0–2 have a hit rate of 1 (20 of 20), and the other seven are an ordinary 9,2,1,7.
    std::string csv = "hits,misses,false_alarms,correct_rejections\n";
    for (int i = 0; i < 10; ++i)
        csv += i < 3 ? "20,0,3,17\n" : "9,2,1,7\n";
    const Output none = runOn(csv);
    // The no-base-rate note is reported once before the rows and is not repeated in each row's
    // notes.
    QVERIFY(none.said.contains("note: Without a base rate there are no predictive values or natural frequencies; give "
                               "the base rate of the condition to see PPV, NPV and the outcomes for 1,000 people."));
    QVERIFY(!none.at(5, "notes").contains("base rate"));
    QVERIFY(none.at(0, "notes").startsWith("The hit rate is 1 (20 of 20), so d′ is infinite"));
    // The closing summary counts the 3 rows whose rate of 0 or 1 left d′ absent, and names the
    // correction that would estimate it.
    QCOMPARE(none.summary.closing.front(),
        std::string("3 rows have a hit or false alarm rate of 0 or 1, so d′ is absent; --correction loglinear "
                    "estimates it."));

    // With log-linear correction and a base rate of 0.2, an ordinary row needs no note, the
    // correction's note is reported once, and there is nothing to sum up at the close.
    const Output corrected = runOn(csv, {Correction::LogLinear, 0.95, IntervalMethod::Wilson}, "0.2");
    QVERIFY(corrected.said.join('\n').contains("note: Log-linear correction (Hautus 1995)"));
    QCOMPARE(corrected.at(5, "notes"), QString());
    QVERIFY(corrected.summary.closing.empty());
}

void TestBatch::decimalMarkOfAFile_data()
{
    // Specificity = correct rejections / (correct rejections + false alarms)
    // (Altman and Bland 1994, BMJ 308:1552): 12000 / 12800 = 0.9375, where
    // 12.000 read as 12 would give 12 / 812.
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<std::optional<DecimalMark>>("mark");
    QTest::addColumn<QString>("specificity"); // the first row's, or the problem
    // An empty mark means the run must find the mark from the file's own numbers.
    const std::optional<DecimalMark> found;
    QTest::newRow("German export: 0,012 tells a decimal comma")
        << QByteArray("Standort;hits;misses;false_alarms;correct_rejections;base_rate\nA;9;1;800;12.000;0,012\n")
        << found << "0.9375";
    QTest::newRow("German export: 1.234.567 tells it too")
        << QByteArray("Standort;hits;misses;false_alarms;correct_rejections\nA;9;1;800;12.000\nB;9;1;800;1.234.567\n")
        << found << "0.9375";
    QTest::newRow("English semicolon export: 0.5 tells a decimal point")
        << QByteArray("site;hits;misses;false_alarms;correct_rejections;base_rate\nA;9;1;800;12,000;0.5\n") << found
        << "0.9375";
    QTest::newRow("comma file with a quoted grouped count")
        << QByteArray("site,hits,misses,false_alarms,correct_rejections,base_rate\nA,9,1,800,\"12,000\",0.5\n") << found
        << "0.9375";
    QTest::newRow("a no-break space between thousands needs no telling")
        << QByteArray("hits;misses;false_alarms;correct_rejections\n9;1;800;12\xC2\xA0"
                      "000\n")
        << found << "0.9375";
    // Nothing else in this file settles the mark, so "12.000" is ambiguous and the whole run is
    // refused before any row is written.
    QTest::newRow("nothing tells: refused before any row")
        << QByteArray("hits;misses;false_alarms;correct_rejections\n9;1;800;12.000\n") << found
        << "line 2, column \"correct_rejections\": \"12.000\" could be 12000, with a point between thousands, or 12, "
           "with a decimal point, and no number in the file tells which mark is the decimal one; give --decimal-mark "
           "point or --decimal-mark comma.";
    // The date and the quoted name are pass-through text, so they cannot settle the mark for the
    // counts.
    QTest::newRow("a date or a name passing through does not tell")
        << QByteArray(
               "date,name,hits,misses,false_alarms,correct_rejections\n12.03.2024,\"Smith, J.\",9,1,800,\"1,234\"\n")
        << found
        << "line 2, column \"correct_rejections\": \"1,234\" could be 1234, with a comma between thousands, or 1.234, "
           "with a decimal comma, and no number in the file tells which mark is the decimal one; give --decimal-mark "
           "point or --decimal-mark comma.";
    QTest::newRow("--decimal-mark comma") << QByteArray("hits;misses;false_alarms;correct_rejections\n9;1;800;12.000\n")
                                          << std::optional(DecimalMark::Comma) << "0.9375";
    QTest::newRow("--decimal-mark point") << QByteArray("hits;misses;false_alarms;correct_rejections\n9;1;800;12,000\n")
                                          << std::optional(DecimalMark::Point) << "0.9375";
    QTest::newRow("a grouping mark out of place is an error")
        << QByteArray("hits;misses;false_alarms;correct_rejections;base_rate\n9;1;800;12.00,0;0,5\n") << found
        << "correct rejections: \"12.00,0\" is not a number: with a decimal comma, a point may only stand between "
           "groups of three digits, as in 12.000.";
    // Read through grouping, "1.234,5" is 1234.5, which is refused because a count must be whole.
    QTest::newRow("counts read through grouping must be whole")
        << QByteArray("hits;misses;false_alarms;correct_rejections\n9;1;800;1.234,5\n") << found
        << "correct rejections: 1234.5 is not a whole number of 0 or more.";
}

// The specificity column holds either the expected specificity text or the expected problem. A
// run-level problem must leave the output empty, and a row error is compared in place of the
// specificity.
void TestBatch::decimalMarkOfAFile()
{
    QFETCH(QByteArray, csv);
    QFETCH(std::optional<DecimalMark>, mark);
    QFETCH(QString, specificity);
    BatchSettings settings;
    settings.decimalMark = mark;
    const Output output = runOn(csv.toStdString(), {}, {}, settings);
    if (!output.problem.isEmpty()) {
        QCOMPARE(output.problem, specificity);
        QVERIFY(output.text.empty());
        return;
    }
    const QString error = output.at(0, "error");
    QCOMPARE(error.isEmpty() ? output.at(0, "specificity") : error, specificity);
}

void TestBatch::anAmbiguousNumberLateInALongFileStopsBeforeAnyRow()
{
    std::string csv = "id,hits,misses,false_alarms,correct_rejections\n";
    for (int i = 0; i < 5000; ++i)
        csv += "p" + std::to_string(i) + ",9,1,3,17\n";
    const Output plain = runOn(csv + "late,9,1,3,17\n");
    QCOMPARE(plain.rows.size(), 5001);
    const Output late = runOn(csv + "late,9,1,3,\"1,700\"\n");
    QCOMPARE(late.problem.left(40), QString("line 5002, column \"correct_rejections\": "));
    QVERIFY(late.text.empty());
    QVERIFY(late.said.isEmpty());
    // A number that tells, however late, decides for the ambiguous one before it.
    const Output decided = runOn(csv + "ambiguous,9,1,3,\"1,700\"\ntells,9,1,3,\"1,700.0\"\n");
    QCOMPARE(decided.problem, QString());
    QCOMPARE(decided.at(5000, "correct_rejections"), QString("1,700"));
    QCOMPARE(decided.at(5000, "specificity"), QString::number(1700.0 / 1703, 'g', 16));
}

namespace {

// A stream that cannot be sought back, as a pipe or standard input.
class PipeBuffer : public std::streambuf {
public:
    // A stream buffer over text that gives out at most 1000 bytes per underflow and refuses every
    // seek, so a reader cannot go back and must work from its own copy of what it has read.
    explicit PipeBuffer(std::string text)
        : text_(std::move(text))
    {
    }

protected:
    int_type underflow() override
    {
        if (at_ >= text_.size())
            return traits_type::eof();
        const std::size_t size = std::min<std::size_t>(1000, text_.size() - at_);
        setg(text_.data() + at_, text_.data() + at_, text_.data() + at_ + size);
        at_ += size;
        return traits_type::to_int_type(*gptr());
    }
    // Returning −1 makes tellg and seekg on the stream fail, as they do on a pipe.
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return {off_type(-1)}; }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return {off_type(-1)}; }

private:
    std::string text_;
    std::size_t at_ = 0;
};

} // namespace

void TestBatch::aPipeIsReadAgainFromItsCopy()
{
    // The first line is a title above the header. "1.700" is ambiguous until row 2500's "17,0"
    // shows a decimal comma, which makes the earlier points grouping marks. That decision comes
    // long after the first 1000-byte block, so the rows already read must be read again from a
    // copy.
    std::string csv = "Titel der Studie\nid;hits;misses;false_alarms;correct_rejections\n";
    for (int i = 0; i < 3000; ++i)
        csv += "p" + std::to_string(i) + ";9;1;3;" + (i == 2500 ? "17,0" : "1.700") + "\n";
    PipeBuffer pipe(csv);
    std::istream in(&pipe);
    QCOMPARE(in.tellg(), std::streampos(-1));
    std::ostringstream out;
    TwoByTwoBatch kind({}, std::nullopt);
    const auto outcome = runBatch(in, out, kind, {});
    QVERIFY(std::holds_alternative<BatchSummary>(outcome));
    QCOMPARE(std::get<BatchSummary>(outcome).rows, 3000u);
    QCOMPARE(std::get<BatchSummary>(outcome).errors, 0u);
    const Read read = readAll(out.str());
    QCOMPARE(read.fields.size(), 3001);
    const int specificity = static_cast<int>(read.fields[0].indexOf("specificity"));
    QCOMPARE(read.fields[1].at(0), QString("p0"));
    // Row p0 reads 1.700 as 1700: 1700/1703. Data row 2500 is record 2501 after the header, with
    // 17 / (17 + 3) = 0.85.
    QCOMPARE(read.fields[1].at(specificity), QString::number(1700.0 / 1703, 'g', 16));
    QCOMPARE(read.fields[2501].at(specificity), QString::number(17.0 / 20, 'g', 16));
}

namespace {

// Encodes UTF-8 text as UTF-16 bytes in either byte order, optionally led by the mark FF FE
// (little-endian) or FE FF (big-endian). Each 16-bit unit becomes two bytes, and a character
// beyond 16 bits arrives from the conversion as a surrogate pair of units.
std::string utf16(const std::string& utf8, bool little, bool mark)
{
    const std::u16string units = QString::fromStdString(utf8).toStdU16String();
    std::string bytes;
    if (mark)
        bytes += little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

} // namespace

void TestBatch::utf16IsReadAndWrittenAsUtf8()
{
    // Excel's "Unicode text": UTF-16 LE with a mark, tab-separated, a name beyond Latin-1 and one beyond 16 bits.
    std::string text = "Participant\tHits\tMisses\tFalse alarms\tCorrect rejections\r\n";
    for (int i = 0; i < 4000; ++i) // past one block, so that pairs and characters cross its end
        text += (i % 2 ? "Zoë 😀\t" : "Łukasz\t") + std::to_string(9 + i % 3) + "\t1\t3\t17\r\n";
    for (const bool little : {true, false}) {
        const Output output = runOn(utf16(text, little, true));
        QCOMPARE(output.problem, QString());
        // All 4000 rows come through in both byte orders. Row 3999 is odd, so its name is "Zoë 😀",
        // and its hits are 9 + 3999 % 3 = 9.
        QCOMPARE(output.rows.size(), 4000);
        QCOMPARE(output.summary.errors, 0u);
        QCOMPARE(output.at(0, "Participant"), QString("Łukasz"));
        QCOMPARE(output.at(3999, "Participant"), QString("Zoë 😀"));
        QCOMPARE(output.at(3999, "Hits"), QString("9"));
        // UTF-16 input yields UTF-8 output with a byte-order mark: 3 bytes plus the 11 of
        // "Participant".
        QCOMPARE(output.text.substr(0, 14), std::string("\xEF\xBB\xBFParticipant"));
        QCOMPARE(output.summary.closing.back(), std::string("The file was UTF-16; the output is UTF-8."));
    }
    // Without a mark the byte order cannot be relied on, so the run refuses the file and writes
    // nothing.
    const Output unmarked = runOn(utf16(text, true, false));
    QCOMPARE(unmarked.problem,
        QString("The file seems to be UTF-16 (little-endian) without a byte-order mark, which cannot be read safely; "
                "save it as UTF-8, or as UTF-16 with a byte-order mark (as Excel's \"Unicode text\" is)."));
    QVERIFY(unmarked.text.empty());
}

void TestBatch::totalsRows()
{
    const std::string header = "participant,hits,misses,false_alarms,correct_rejections\n";
    // By the sums: row 5's counts are those of rows 2–4 added.
    const Output sums = runOn(header + "p1,9,1,3,17\np2,8,2,4,16\np3,7,3,5,15\n,24,6,12,48\np4,9,1,3,17\n");
    QCOMPARE(sums.rows.size(), 5);
    QCOMPARE(sums.summary.totalsRows, 1u);
    QVERIFY(sums.at(3, "notes").startsWith("the sum of rows 2–4, not a participant"));
    QCOMPARE(sums.at(3, "error"), QString());
    QCOMPARE(sums.summary.closing.back(),
        std::string("The row on line 5 holds totals, not a participant's results; the notes say so, and the counts "
                    "above leave it out."));

    // By the label; sums that do not match are said.
    const Output label = runOn(header + "p1,9,1,3,17\np2,8,2,4,16\n Summe: ,17,3,7,30\n");
    QVERIFY(label.at(2, "notes")
                .startsWith("a totals row (\"Summe:\"), whose counts are not the sums of the rows "
                            "above it, not a participant"));
    QCOMPARE(label.summary.totalsRows, 1u);
    const Output both = runOn(header + "p1,9,1,3,17\np2,8,2,4,16\nTOTAL,17,3,7,33\n");
    QVERIFY(both.at(2, "notes").startsWith("a totals row (\"TOTAL\"), the sum of rows 2–3, not a participant"));

    // A totals row whose counts cannot be read keeps its error, which is no participant's.
    const Output empty = runOn(header + "p1,9,1,3,17\nΣ,,,,\n");
    QCOMPARE(empty.at(1, "error"), QString("a totals row (\"Σ\"), not a participant: hits: missing."));
    QCOMPARE(empty.summary.errors, 0u);
    QCOMPARE(empty.summary.totalsRows, 1u);

    // Rows that only look like totals: one row repeated, rows of zeros, a name that starts like one, a label in a
    // column that is read as an input.
    const Output lookalikes = runOn(
        header + "p1,9,1,3,17\np2,9,1,3,17\nz1,0,0,0,0\nz2,0,0,0,0\nz3,0,0,0,0\nSumner,9,1,3,17\nTotally,1,1,1,1\n");
    QCOMPARE(lookalikes.summary.totalsRows, 0u);
    // After a totals row the sums start again.
    const Output sections = runOn(header + "a,1,2,3,4\nb,2,3,4,5\nSum,3,5,7,9\nc,1,1,1,1\nd,2,2,2,2\ne,3,3,3,3\n");
    QCOMPARE(sections.summary.totalsRows, 2u);
    QVERIFY(sections.at(5, "notes").startsWith("the sum of rows 5–6, not a participant"));

    // A rate-only file has no sums to check; its label still tells.
    const Output rates = runOn("group,hit_rate,false_alarm_rate\na,0.8,0.1\nTotal,0.75,0.12\n");
    QCOMPARE(rates.summary.totalsRows, 1u);
    QVERIFY(rates.at(1, "notes").startsWith("a totals row (\"Total\"), not a participant"));
}

void TestBatch::headersAsSpreadsheetsAndPackagesWriteThem()
{
    // Title lines and a blank line above the header, singular names, and a hit rate worked out beside the counts.
    const Output titled = runOn("Screening study 2024;;;;\nSite A;;;;\n;;;;\n"
                                "Participant;Hit;Miss;False alarm;Correct rejection;Hit rate\np1;9;1;3;17;0,9\n");
    QCOMPARE(titled.problem, QString());
    QCOMPARE(titled.at(0, "raw_hit_rate"), QString("0.9"));
    QCOMPARE(titled.at(0, "Hit rate"), QString("0,9"));
    QVERIFY(titled.said.contains("Line 4 was taken as the header; lines 1–2 above it were passed over."));
    QVERIFY(titled.said.contains(
        "note: the column \"Hit rate\" passes through unread, as the counts beside them give the rates."));
    QVERIFY(!titled.said.join('\n').contains("warning"));

    const Output spelled = runOn("True Positives,False Negatives,False Positive,True Negative\n9,1,3,17\n");
    QCOMPARE(spelled.at(0, "raw_hit_rate"), QString("0.9"));

    // --column wins over names: rates chosen, so the counts pass through.
    BatchSettings settings;
    // A --column choice overrides name matching. Choosing the rate makes the rates the inputs, so
    // the hit rate read is 0.5 and the counts pass through.
    settings.choices = {{"hit_rate", "Hit rate"}};
    const Output chosen = runOn(
        "hits,misses,false_alarms,correct_rejections,Hit rate,false_alarm_rate\n9,1,3,17,0.5,0.15\n", {}, {}, settings);
    QCOMPARE(chosen.at(0, "raw_hit_rate"), QString("0.5"));
    settings.choices = {{"hit_rate", "Hit rate"}, {"hits", "hits"}};
    QCOMPARE(runOn("hits,misses,false_alarms,correct_rejections,Hit rate,false_alarm_rate\n", {}, {}, settings).problem,
        QString(
            "The header names both counts (\"hits\", \"misses\", \"false_alarms\", \"correct_rejections\") and "
            "rates (\"Hit rate\", \"false_alarm_rate\"), and --column chose both; choose the counts or the rates."));

    // R's write.csv: quoted names, a row-number column without a name, NA.
    const Output r = runOn("\"\",\"hits\",\"misses\",\"false_alarms\",\"correct_rejections\",\"base_rate\"\n"
                           "\"1\",9,1,3,17,NA\n\"2\",8,2,4,16,0.1\n");
    QCOMPARE(r.summary.errors, 0u);
    QCOMPARE(r.at(1, "ppv").isEmpty(), false); // the second row has a base rate
    // pandas' to_csv: an index column and <NA> for a nullable integer.
    const Output pandas =
        runOn(",hits,misses,false_alarms,correct_rejections,base_rate\n0,9,1,3,17,<NA>\n1,8,2,4,16,0.1\n");
    QCOMPARE(pandas.summary.errors, 0u);
    QCOMPARE(pandas.at(0, "ppv"), QString());
    // An SPSS export: names as labels, padded strings, numbers with a leading point.
    const Output spss = runOn("ID,Hits,Misses,False_Alarms,Correct_Rejections,Base_Rate\n"
                              "p1      ,9,1,3,17,.25\np2      ,8,2,4,16,.20\n");
    QCOMPARE(spss.summary.errors, 0u);
    QCOMPARE(spss.at(0, "Base_Rate"), QString(".25"));
}

void TestBatch::emptyCellMarksAndFieldCounts()
{
    // These spellings of a missing value, a lone dash with or without spaces, and a no-break space
    // alone are all empty cells. "-0", "--" and words that only begin like one are values.
    for (const char* empty : {"NA", "<NA>", "#N/A", "#NV", "n/a", "NaN", "null", "None", "-", " - ", "\xC2\xA0"})
        QVERIFY2(isEmptyCell(empty), empty);
    for (const char* value : {"0", "-0", "--", "NAN1", "none of them", "Total"})
        QVERIFY2(!isEmptyCell(value), value);

    const Output output =
        runOn("id,hits,misses,false_alarms,correct_rejections\np1,9,1,3,17,x\np2,9,1,3\np3,-0,1,3,17\n");
    QCOMPARE(output.at(0, "error"),
        QString("line 2 has 6 fields but the header has 5, so the row is not computed; a cell that holds the separator "
                "needs quotes, or the extra column a name in the header."));
    QCOMPARE(output.at(1, "error"), QString("line 3 has 4 fields but the header has 5, so the row is not computed."));
    // "-0" is read as a count of zero, so the hit rate is written as 0 and the notes do not quote
    // the minus sign.
    QCOMPARE(output.at(2, "raw_hit_rate"), QString("0"));
    QVERIFY(!output.at(2, "notes").contains("-0"));
}

// WebAssembly has no threads, so the page's batch runs take the one-thread
// path: it must write the very bytes the threads write, over many chunks.
void TestBatch::oneThreadWritesTheSameBytes()
{
    // Every 101st row puts "x" in false_alarms, so errors are guaranteed. Two rows in three carry
    // a base rate. The varied counts make the rows' results differ.
    std::string csv = "id,hits,misses,false_alarms,correct_rejections,base_rate\n";
    for (int i = 0; i < 3000; ++i)
        csv += std::to_string(i) + "," + std::to_string(i % 37) + "," + std::to_string((i * 7) % 23) + "," +
            (i % 101 == 0 ? "x" : std::to_string(i % 13)) + "," + std::to_string(40 - i % 29) + "," +
            (i % 3 ? "0.1" : "") + "\n";
    const Options options{Correction::Half, 0.9, IntervalMethod::Exact};
    const Output threaded = runOn(csv, options);
    // One worker thread forces the single-thread path. Resetting to no limit afterwards keeps
    // later tests on the default number of threads.
    limitWorkerThreads(1);
    QCOMPARE(workerThreads(), 1u);
    const Output single = runOn(csv, options);
    limitWorkerThreads(std::nullopt);
    QCOMPARE(single.problem, QString());
    QCOMPARE(single.rows.size(), 3000);
    QVERIFY(single.summary.errors > 0);
    // The bytes, row count, error count and tallies must all match the threaded run.
    QCOMPARE(single.text, threaded.text);
    QCOMPARE(single.summary.rows, threaded.summary.rows);
    QCOMPARE(single.summary.errors, threaded.summary.errors);
    QCOMPARE(single.summary.tallies, threaded.summary.tallies);
}

namespace {

// What a batch of one row writes for a file of these cells.
std::string batchOfOne(const std::vector<std::pair<std::string, std::string>>& cells, BatchKind& kind)
{
    // oneRowCsv makes a header and a single row from the cells. The run uses default settings, so
    // the text is what a batch writes for that case.
    std::istringstream in(oneRowCsv(cells));
    std::ostringstream out;
    runBatch(in, out, kind, {});
    return out.str();
}

} // namespace

void TestBatch::exportsOfAResultAreTheBatchsBytes_data()
{
    QTest::addColumn<CaseTexts>("texts");
    QTest::addColumn<int>("correction");
    using case_texts::counts;
    using case_texts::rates;
    CaseTexts trials = rates("0.42", "0.11", "50", "100");
    trials.baseRate = "0.1";
    QTest::newRow("counts") << counts("9", "2", "1", "7") << 0;
    QTest::newRow("counts and a base rate") << counts("9", "2", "1", "7", "0.32") << 0;
    QTest::newRow("zero cells, log-linear") << counts("9", "0", "0", "7") << 1;
    QTest::newRow("zero cells, 1/(2N)") << counts("9", "0", "0", "7") << 2;
    QTest::newRow("rates without trials") << rates("0.42", "0.11") << 0;
    QTest::newRow("rates with trials") << trials << 1;
}

void TestBatch::exportsOfAResultAreTheBatchsBytes()
{
    QFETCH(CaseTexts, texts);
    QFETCH(int, correction);
    Options options;
    // The data column indexes this array: 0 is no correction, 1 is log-linear, 2 is 1/(2N).
    options.correction = std::array{Correction::None, Correction::LogLinear, Correction::Half}.at(correction);
    const auto result = std::get<AnalysisResult>(analyse(std::get<CaseInput>(readCase(texts)), options));

    // The cells of the file as varnelle-cli batch reads them, in its column names; each as read.
    std::vector<std::pair<std::string, std::string>> cells;
    // Each text of the case paired with the batch's column name for it. Only the texts present
    // become cells, in this order.
    const std::pair<const char*, const std::optional<std::string>*> columns[] = {{"hits", &texts.hits},
        {"misses", &texts.misses}, {"false_alarms", &texts.falseAlarms},
        {"correct_rejections", &texts.correctRejections}, {"hit_rate", &texts.hitRate},
        {"false_alarm_rate", &texts.falseAlarmRate}, {"signal_trials", &texts.signalTrials},
        {"noise_trials", &texts.noiseTrials}, {"base_rate", &texts.baseRate}};
    for (const auto& [name, text] : columns)
        if (*text)
            cells.emplace_back(name, **text);
    TwoByTwoBatch kind(options, std::nullopt);
    const std::string batch = batchOfOne(cells, kind);
    // A single result's CSV, from either call, must equal the batch's bytes for the same cells,
    // while its JSON and text exports must equal jsonObject and textReport.
    QCOMPARE(caseCsv(result), batch);
    QCOMPARE(caseExport(result, ResultFormat::Csv), batch);
    QCOMPARE(caseExport(result, ResultFormat::Json), jsonObject(result));
    QCOMPARE(caseExport(result, ResultFormat::Text), textReport(result));
}

void TestBatch::designAndRatingExportsAreTheBatchsBytes()
{
    const std::vector<std::vector<std::pair<std::string, std::string>>> designs{
        {{"design", "triangle"}, {"correct", "24"}, {"trials", "60"}},
        {{"design", "mafc"}, {"alternatives", "4"}, {"correct", "31"}, {"trials", "40"}},
        {{"design", "tetrad"}, {"proportion_correct", "0.7"}}, {{"design", "abx"}, {"correct", "20"}, {"trials", "20"}},
        {{"design", "same-different"}, {"model", "differencing"}, {"hits", "40"}, {"misses", "10"},
            {"false_alarms", "15"}, {"correct_rejections", "35"}}};
    for (const auto& cells : designs) {
        DesignTexts texts;
        // Each cell is put into the DesignTexts field with the same name. Names outside the list
        // are ignored.
        for (const auto& [name, value] : cells) {
            const std::pair<const char*, std::optional<std::string>*> fields[] = {{"design", &texts.design},
                {"alternatives", &texts.alternatives}, {"model", &texts.model}, {"correct", &texts.correct},
                {"trials", &texts.trials}, {"proportion_correct", &texts.proportionCorrect}, {"hits", &texts.hits},
                {"misses", &texts.misses}, {"false_alarms", &texts.falseAlarms},
                {"correct_rejections", &texts.correctRejections}};
            for (const auto& [field, text] : fields)
                if (name == field)
                    *text = value;
        }
        for (const Correction correction : {Correction::None, Correction::LogLinear}) {
            DesignOptions options;
            options.correction = correction;
            const DesignCase input = std::get<DesignCase>(readDesignCase(texts));
            const auto outcome = analyseDesign(input, options);
            if (!std::holds_alternative<DesignResult>(outcome))
                continue; // a proportion without trials takes no correction
            DesignBatch kind(options);
            // The single design's CSV must equal the batch's bytes for the same cells and options.
            QCOMPARE(designCsv(input, std::get<DesignResult>(outcome)), batchOfOne(cells, kind));
        }
    }

    // Hanley and McNeil (1982), and a table the fits do not allow.
    for (const RatingTable& table : {RatingTable{{3, 2, 2, 11, 33}, {33, 6, 6, 11, 2}}, RatingTable{{0, 5}, {5, 0}}}) {
        std::vector<std::pair<std::string, std::string>> cells;
        // The cells are written as signal_1 … signal_k, then noise_1 … noise_k, each count as its
        // shortest text.
        for (const bool signal : {true, false})
            for (std::size_t k = 0; k < table.signal.size(); ++k)
                cells.emplace_back((signal ? "signal_" : "noise_") + std::to_string(k + 1),
                    shortestText((signal ? table.signal : table.noise)[k]));
        // A confidence of 0.9 is used both for the direct analysis and for the batch kind.
        const auto analysis = std::get<RatingAnalysis>(analyseRatings(table, 0.9));
        RatingBatch kind(0.9, {});
        QCOMPARE(ratingCsv(table, analysis), batchOfOne(cells, kind));
        QCOMPARE(ratingExport(table, analysis, 0.9, ResultFormat::Json), ratingJson(analysis));
    }
}

// An output that takes only so many bytes, as a full disk or a string past
// its memory does: the run says so rather than report the rows as written.
void TestBatch::anOutputThatStopsIsAProblem()
{
    // A stream buffer that accepts only room_ bytes and then refuses more. xsputn reports a short
    // count once room runs out, which sets the stream's badbit, so the run can tell that its
    // output was cut short.
    class FullAfter : public std::streambuf {
    public:
        explicit FullAfter(std::streamsize room)
            : room_(room)
        {
        }

    protected:
        int_type overflow(int_type c) override
        {
            if (room_ <= 0 || traits_type::eq_int_type(c, traits_type::eof()))
                return traits_type::eof();
            --room_;
            return c;
        }
        std::streamsize xsputn(const char* /*text*/, std::streamsize count) override
        {
            const std::streamsize taken = std::min(count, room_);
            room_ -= taken;
            return taken;
        }

    private:
        std::streamsize room_;
    };
    std::string csv = "hits,misses,false_alarms,correct_rejections\n";
    // 20,000 rows, so the output runs past the 100,000 bytes of room long before it ends.
    for (int row = 0; row < 20000; ++row)
        csv += "45,5,10,40\n";
    std::istringstream in(csv);
    FullAfter full(100000);
    std::ostream out(&full);
    TwoByTwoBatch kind({}, std::nullopt);
    const auto outcome = runBatch(in, out, kind, {});
    QVERIFY(std::holds_alternative<std::string>(outcome));
    QVERIFY2(std::get<std::string>(outcome).find("could not all be written") != std::string::npos,
        std::get<std::string>(outcome).c_str());

    // The same batch kind, run again into an ordinary string stream, still completes with a
    // summary.
    std::istringstream again(csv);
    std::ostringstream whole;
    QVERIFY(std::holds_alternative<BatchSummary>(runBatch(again, whole, kind, {})));
}

QTEST_APPLESS_MAIN(TestBatch)
#include "test_batch.moc"
