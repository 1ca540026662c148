// varnelle-cli's ROC commands as users run them: a rating table as a report
// or JSON, a file of rating tables, and files of scored cases as statistics
// packages and spreadsheets write them, with their cut-off tables.
#include "analysis/roc/rating_analysis.h"
#include "tests/cli/cli_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QTest>

#include <cmath>

using cli_test::cli;
using cli_test::contents;
using cli_test::Run;
using cli_test::writeFile;

namespace {

// The five-category rating table that several tests share, with counts lowest rating first. The
// signal counts sum to 51 and the noise counts to 58, the totals the report's "Trials" line
// states.
const QStringList hanleyMcNeilArguments{"ratings", "--signal", "3,2,2,11,33", "--noise", "33,6,6,11,2"};

// Builds a fixture path from the VARNELLE_TEST_DATA environment variable, so every test that reads
// asah.csv, low_weight.csv or a reference JSON needs that variable to name the data directory.
QString testData(const QString& name)
{
    return qEnvironmentVariable("VARNELLE_TEST_DATA") + "/" + name;
}

// The keys of a JSON object, sorted.
QStringList keysOf(const QJsonObject& object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

// Takes the list by value so that a braced literal can be sorted in place. With keysOf, both sides
// of a key comparison come out in the same order, so an expected key list can be written in any
// order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// A published figure, rounded to `decimals` places by its source.
bool roundsTo(double value, double published, int decimals)
{
    return std::abs(value - published) <= 0.5 * std::pow(10.0, -decimals) + 1e-15;
}

// Relative agreement to a few units in the last place.
bool agrees(double got, double want)
{
    return std::abs(got - want) <= 1e-13 * std::max(1.0, std::abs(want));
}

// The lines of a CSV text, without the last line break.
QStringList csvLines(const QByteArray& text)
{
    QStringList lines = QString::fromUtf8(text).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Each private slot is one QtTest test function. A slot ending in _data fills a table of named
// rows, and the slot of the same name without the suffix runs once per row, reading that row's
// columns through QFETCH.
class TestCliRoc : public QObject {
    Q_OBJECT

private slots:
    void ratingsJsonHoldsThePublishedFit();
    void ratingsReport_data();
    void ratingsReport();
    void exitStatusesAndMessages_data();
    void exitStatusesAndMessages();
    void ratingsBatchKeepsEveryRowInOrder();
    void ratingsBatchHeaders_data();
    void ratingsBatchHeaders();
    void scoresMatchProcOnItsOwnData();
    void truthSpellings_data();
    void truthSpellings();
    void truthCodings_data();
    void truthCodings();
    void rowsLeftOutAreCountedAndNamed();
    void lowerIsPositiveMirrorsTheScale();
    void eachScoreInItsOwnDirection_data();
    void eachScoreInItsOwnDirection();
    void noBestCutoffAtOrBelowOneHalf();
    void ratingFitsThatExistAreReported();
    void cutoffTableIsWrittenWholeOrNotAtAll();
};

// Runs the shared table with --json and checks three things: the exact key sets at every level,
// the agreement of the fit with published figures to their printed places, and the agreement of
// the numbers with the library's own analyseRatings result. It then checks that fields a small
// table cannot support are null rather than missing.
void TestCliRoc::ratingsJsonHoldsThePublishedFit()
{
    const Run run = cli(hanleyMcNeilArguments + QStringList{"--json"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    // One QJsonParseError is reused by every parse in this function, so each parse must be
    // followed by its own check of error.error.
    QJsonParseError error{};
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Compares the whole key set, so an added or a dropped field fails the test, not only a wrong
    // value.
    QCOMPARE(keysOf(json),
        sorted({"categories", "points", "auc", "auc_se", "auc_ci", "unequal_variance", "equal_variance",
            "equal_vs_unequal", "notes"}));
    const QJsonObject unequal = json["unequal_variance"].toObject();
    QCOMPARE(keysOf(unequal),
        sorted({"a", "b", "a_se", "b_se", "az", "az_se", "az_ci", "d_a", "d_a_se", "criteria", "g2", "df", "p"}));
    const QJsonObject equal = json["equal_variance"].toObject();
    QCOMPARE(keysOf(equal), sorted({"d_prime", "d_prime_se", "criteria", "g2", "df", "p"}));
    QCOMPARE(keysOf(json["equal_vs_unequal"].toObject()), sorted({"g2", "df", "p"}));

    // The points, strictest cut-off first: "definitely abnormal" alone is 2 of 58 and 33 of 51.
    const QJsonArray points = json["points"].toArray();
    // Five categories give four cut-offs, one between each adjacent pair, and so four ROC points.
    // Each point is a pair of false-positive fraction and hit rate.
    QCOMPARE(points.size(), 4);
    QCOMPARE(points[0].toArray()[0].toDouble(), 2.0 / 58);
    QCOMPARE(points[0].toArray()[1].toDouble(), 33.0 / 51);
    // The most lenient point calls ratings 2 and above positive: 6+6+11+2 = 25 of the 58 noise
    // trials.
    QCOMPARE(points[3].toArray()[0].toDouble(), 25.0 / 58);
    // The categories field holds the count after any merging of empty categories. Here no category
    // is empty, so it is the five categories that were given.
    QCOMPARE(json["categories"].toInt(), 5);

    // Hanley and McNeil (1982): W = 0.893. The maximum-likelihood fit of
    // their table as Stata's rocfit reports it: a = 1.656782 (se .310456),
    // b = .713002 (se .215882), cut-offs 1.797938 … .169768, area .911331 (se .029506).
    QVERIFY(roundsTo(json["auc"].toDouble(), 0.893, 3));
    // The published unequal-variance figures, each printed to six places. The loop below names the
    // failing key through QVERIFY2's message.
    const std::pair<const char*, double> published[] = {{"a", 1.656782}, {"a_se", 0.310456}, {"b", 0.713002},
        {"b_se", 0.215882}, {"az", 0.911331}, {"az_se", 0.029506}};
    for (const auto& [key, value] : published)
        QVERIFY2(roundsTo(unequal[key].toDouble(), value, 6), key);
    // The fitted criteria run in the same order as the points, strictest first, so the first is
    // the largest (1.797938) and the fourth the smallest (0.169768).
    const QJsonArray criteria = unequal["criteria"].toArray();
    QCOMPARE(criteria.size(), 4);
    QVERIFY(roundsTo(criteria[0].toDouble(), 1.797938, 6));
    QVERIFY(roundsTo(criteria[3].toDouble(), 0.169768, 6));

    // Every number as the library finds it, to the last bit.
    using namespace varnelle::analysis;
    // Calls the library directly with the same counts, signal row first and noise row second.
    // std::get throws std::bad_variant_access, and so fails the test, if the variant returned
    // holds anything other than a RatingAnalysis.
    const auto analysis = std::get<RatingAnalysis>(analyseRatings({{3, 2, 2, 11, 33}, {33, 6, 6, 11, 2}}));
    QCOMPARE(json["auc"].toDouble(), analysis.empirical.auc);
    // The dereferences of ci, equalVariance and equalVsUnequal assume the library produced each of
    // these for a five-category table. The JSON checks above already require them to be non-null.
    QCOMPARE(json["auc_ci"].toArray()[1].toDouble(), analysis.empirical.ci->high);
    QCOMPARE(equal["d_prime"].toDouble(), analysis.equalVariance->dPrime);
    // Each row of K categories has K−1 free proportions, so two rows give 2·4 = 8. The
    // equal-variance fit spends 5 of them on d′ and four criteria, leaving 3 degrees of freedom.
    QCOMPARE(equal["df"].toInt(), 3);
    QCOMPARE(json["equal_vs_unequal"].toObject()["p"].toDouble(), *analysis.equalVsUnequal->p);

    // What a table does not allow is null: two categories have no
    // unequal-variance fit, and the equal-variance fit has no p at 0 df.
    const Run two = cli({"ratings", "--signal", "5,10", "--noise", "12,3", "--json"});
    QCOMPARE(two.status, 0);
    const QJsonObject small = QJsonDocument::fromJson(two.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(small["unequal_variance"].isNull());
    QVERIFY(small["equal_vs_unequal"].isNull());
    QVERIFY(small["equal_variance"].toObject()["p"].isNull());
    // The equal-variance fit uses d′ and one criterion, both of the 2 free proportions, leaving 0
    // degrees of freedom and therefore a null p.
    QCOMPARE(small["equal_variance"].toObject()["df"].toInt(), 0);
    QVERIFY(small["notes"].toVariant().toStringList().join(' ').contains("too few for the unequal-variance fit"));
    // A single trial of a class has no DeLong interval.
    const Run one = cli({"ratings", "--signal", "0,1", "--noise", "4,2", "--json"});
    const QJsonObject single = QJsonDocument::fromJson(one.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(single["auc_se"].isNull() && single["auc_ci"].isNull());
}

// Each row runs the command with args and checks that every string in lines appears in standard
// output and that no string in never does. Substring checks keep the rows independent of the
// report's surrounding layout.
void TestCliRoc::ratingsReport_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("lines"); // each in the report
    QTest::addColumn<QStringList>("never");
    // At the default of four places, the strictest cut-off shows 2/58 = 0.0345 false positives
    // against 33/51 = 0.6471 hits. The never column's "Notes" checks that this table, which fits
    // without trouble, prints no notes section.
    QTest::newRow("four places") << hanleyMcNeilArguments
                                 << QStringList{"Trials      51 signal trials, 58 noise trials, in 5 categories",
                                        "rating ≥ 5  0.0345            0.6471",
                                        "AUC (empirical)         0.8932  0.8330 to 0.9534  0.0307",
                                        "a (unequal variance)    1.6568  —                 0.3105",
                                        "A_z (unequal variance)  0.9113  0.8386 to 0.9563  0.0295",
                                        "unequal variance       1.7979, 0.7669, 0.4632, 0.1698  0.1976  2   0.9059"}
                                 << QStringList{"Notes"};
    // At two places the area 0.8932 prints as 0.89. Forbidding "0.893" anywhere catches any figure
    // still printed to three or more places.
    QTest::newRow("two places") << hanleyMcNeilArguments + QStringList{"--digits", "2"}
                                << QStringList{"AUC (empirical)         0.89   0.83 to 0.95  0.03"}
                                << QStringList{"0.893"};
    // "full" prints every digit. The area 0.8931710615280595 is the value that rounds to the
    // published 0.893, and 1.6567822069210256 is a, which rounds to the published 1.656782.
    QTest::newRow("every digit") << hanleyMcNeilArguments + QStringList{"--digits", "full"}
                                 << QStringList{"0.8931710615280595", "1.6567822069210256"} << QStringList{};
    // A confidence of 0.9 appears as 90% both in the heading line and in the interval column.
    // Forbidding "95%" catches any label left at the default level.
    QTest::newRow("confidence") << hanleyMcNeilArguments + QStringList{"--confidence", "0.9"}
                                << QStringList{"Confidence  90%", "90% interval"} << QStringList{"95%"};
    // Identical rows: d′ and the middle criterion are a few units of 1e-17 below 0.
    QTest::newRow("never minus zero") << QStringList{"ratings", "--signal", "5,5,5,5", "--noise", "5,5,5,5", "--digits",
                                             "2"}
                                      << QStringList{"0.67, 0.00, -0.67", "d′ (equal variance)     0.00"}
                                      << QStringList{"-0.00"};
    // With one signal trial the wording must switch to the singular, hence "1 signal trial", never
    // "1 signal trials", and a note points out the single trial.
    QTest::newRow("singular") << QStringList{"ratings", "--signal", "0,1", "--noise", "1,1"}
                              << QStringList{"1 signal trial, 2 noise trials, in 2 categories",
                                     "There is only one signal trial"}
                              << QStringList{"1 signal trials"};
    // Every count is the shared table's count times 100. The proportions stay the same, but the
    // evidence against equal variances grows so large that p is shown as "< 0.0001". The never
    // column forbids "0.0000" at a line end, where a rounded-to-zero p would land.
    QTest::newRow("p below what four places show")
        << QStringList{"ratings", "--signal", "300,200,200,1100,3300", "--noise", "3300,600,600,1100,200"}
        << QStringList{"equal against unequal                                  128.1890  1   < 0.0001"}
        << QStringList{"0.0000\n"};
    // The counts may also come as separate arguments after each option. They must give the same
    // area as the comma-separated form.
    QTest::newRow("counts as separate arguments")
        << QStringList{"ratings", "--signal", "3", "2", "2", "11", "33", "--noise", "33", "6", "6", "11", "2"}
        << QStringList{"AUC (empirical)         0.8932"} << QStringList{};
    // Category 2 is empty in both rows, so it is merged away, leaving 5 categories while the
    // labels keep the input numbering. "rating ≥ 4" covers 6+11+2 = 19 of 58 = 0.3276 noise
    // trials, and "rating ≥ 3" covers 25 of 58 = 0.4310. No "rating ≥ 2" cut-off appears, because
    // it would repeat the ≥ 3 point.
    QTest::newRow("empty categories merged")
        << QStringList{"ratings", "--signal", "3,0,2,2,11,33", "--noise", "33,0,6,6,11,2"}
        << QStringList{"in 5 categories", "rating ≥ 4  0.3276", "rating ≥ 3  0.4310",
               "Category 2 has no trials in either row"}
        << QStringList{"rating ≥ 2 "};
}

// Each failure message shows the expected or forbidden text followed by the whole report, so a
// layout change shows up at once in the failure output.
void TestCliRoc::ratingsReport()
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

// The expected exit statuses are 0 for help, 2 for usage errors (options, columns, files) and 1
// for input that cannot yield an ROC curve. message is looked for in standard output for status 0
// and in standard error otherwise.
void TestCliRoc::exitStatusesAndMessages_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("input"); // standard input
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // part of standard error, or of standard output for help

    // A four-case file with two score columns, sent on standard input to the scores rows that need
    // readable data. That way each of those rows fails on the option it is about rather than on
    // the file.
    const QString scores = "id,truth,score_a,score_b\n1,1,0.9,0.8\n2,0,0.2,0.3\n3,1,0.7,0.4\n4,0,0.4,0.5\n";
    QTest::newRow("ratings help") << QStringList{"ratings", "--help"} << QString() << 0 << "--signal N1,...,NK";
    QTest::newRow("scores help") << QStringList{"scores", "--help"} << QString() << 0 << "--lower-is-positive";
    // Usage errors: missing, conflicting or unknown options and columns.
    QTest::newRow("ratings without counts")
        << QStringList{"ratings"} << QString() << 2 << "ratings needs --signal and --noise";
    QTest::newRow("ratings without noise")
        << QStringList{"ratings", "--signal", "1,2"} << QString() << 2 << "ratings needs --noise:";
    // A confidence above 1 is refused as a usage error, and the message suggests the fractional
    // form: 95 becomes 0.95.
    QTest::newRow("ratings confidence as a percent")
        << hanleyMcNeilArguments + QStringList{"--confidence", "95"} << QString() << 2
        << "--confidence: 95 is not between 0 and 1; for 95 % give 0.95.";
    // --digits shapes only the readable report, so combining it with --json is a usage error.
    QTest::newRow("ratings JSON with digits") << hanleyMcNeilArguments + QStringList{"--json", "--digits", "2"}
                                              << QString() << 2 << "--digits is for the report";
    // An unknown option is answered with the closest known one, here --signl with --signal.
    QTest::newRow("misspelt ratings option") << QStringList{"ratings", "--signl", "1,2"} << QString() << 2
                                             << "unknown option --signl for ratings; did you mean --signal?";
    // Counts for a single table may not be mixed with the batch subcommand. The subcommand is
    // caught even though it follows the counts.
    QTest::newRow("one table's counts before batch") << QStringList{"ratings", "--signal", "1,2", "batch", "-"}
                                                     << QString() << 2 << "the options of one table go without batch";
    QTest::newRow("ratings batch without a file") << QStringList{"ratings", "batch"} << QString() << 2
                                                  << "batch needs its FILE: give a path, or - for standard input.";
    // --column NAME=HEADER may only name an input of a rating file. "hits" is not one, so it is
    // refused before any input is read.
    QTest::newRow("ratings batch, a choice of no input")
        << QStringList{"ratings", "batch", "-", "--column", "hits=TP"} << QString() << 2
        << R"(--column hits=TP: "hits" is not an input of a rating file)";
    QTest::newRow("scores without truth")
        << QStringList{"scores", "-", "--score", "score_a"} << scores << 2 << "scores needs --truth COLUMN";
    QTest::newRow("scores without a score")
        << QStringList{"scores", "-", "--truth", "truth"} << scores << 2 << "scores needs --score COLUMN";
    // Three --score options are refused, and the message counts how many times the option was
    // given.
    QTest::newRow("three scores") << QStringList{"scores", "-", "--truth", "truth", "--score", "score_a", "--score",
                                         "score_b", "--score", "id"}
                                  << scores << 2 << "--score is given 3 times";
    // An unknown column name near an existing one draws a "did you mean" suggestion: scroe_a gives
    // score_a.
    QTest::newRow("unknown column") << QStringList{"scores", "-", "--truth", "truth", "--score", "scroe_a"} << scores
                                    << 2
                                    << R"(--score scroe_a: the file has no column "scroe_a"; did you mean score_a?)";
    // When no column name is close, the message lists every column instead, quoted, with "and"
    // before the last.
    QTest::newRow("unknown column, none close")
        << QStringList{"scores", "-", "--truth", "outcome", "--score", "score_a"} << scores << 2
        << R"(the file has no column "outcome"; it has the columns "id", "truth", "score_a" and "score_b".)";
    // "Score A" resolves to the same column as score_a, since the matching evidently ignores
    // letter case and spaces against underscores, so naming it twice is a usage error.
    QTest::newRow("one column twice") << QStringList{"scores", "-", "--truth", "truth", "--score", "score_a", "--score",
                                             "Score A"}
                                      << scores << 2 << "--score score_a and --score Score A name the same column";
    // A named --lower-is-positive must refer to one of the --score columns. The message lists the
    // scores that were actually given.
    QTest::newRow("a direction for a column that is no score")
        << QStringList{"scores", "-", "--truth", "truth", "--score", "score_a", "--lower-is-positive", "score_b"}
        << scores << 2 << "--lower-is-positive score_b: it names no --score column; the scores are score_a.";
    // The bare form, which applies to every score, and the named form cannot both be given.
    QTest::newRow("a direction bare and named")
        << QStringList{"scores", "-", "--truth", "truth", "--score", "score_a", "--lower-is-positive",
               "--lower-is-positive", "score_a"}
        << scores << 2 << "--lower-is-positive is given both bare, for every score, and with columns";
    // The bare --lower-is-positive at the end takes no value and so cannot stand in for the FILE.
    // The missing FILE is the error reported here, even though --score is missing as well.
    QTest::newRow("no file, a bare direction")
        << QStringList{"scores", "--truth", "truth", "--lower-is-positive"} << scores << 2
        << "scores needs its FILE: give a path, or - for standard input.";
    // --base-rate only feeds the PPV and NPV columns of the cut-off table, so it is refused
    // without --cutoffs.
    QTest::newRow("base rate without a table")
        << QStringList{"scores", "-", "--truth", "truth", "--score", "score_a", "--base-rate", "0.1"} << scores << 2
        << "--base-rate is for the cut-off table's PPV and NPV; give --cutoffs OUT.csv too.";
    // "-" as the --cutoffs target is refused. The table must go to a named file, which keeps
    // standard output free for the report or the JSON.
    QTest::newRow("table to standard output")
        << QStringList{"scores", "-", "--truth", "truth", "--score", "score_a", "--cutoffs", "-"} << scores << 2
        << "--cutoffs needs a file name";
    // A truth column of words other than the recognised pairs is refused. The message lists each
    // value with its case count, "Good" (2 cases) and "Poor" (1 case), and asks for --positive.
    QTest::newRow("truth of other words")
        << QStringList{"scores", "-", "--truth", "outcome", "--score", "s"} << "outcome,s\nGood,1\nPoor,2\nGood,1.5\n"
        << 2
        << R"(holds "Good" (2 cases) and "Poor" (1 case) rather than 1 or 0, true or false, yes or )"
           "no; give --positive with the value that means the condition.";
    // Empty standard input is reported under the name "standard input" rather than "-".
    QTest::newRow("empty file") << QStringList{"scores", "-", "--truth", "truth", "--score", "s"} << QString() << 2
                                << "standard input: The file is empty";
    QTest::newRow("missing file") << QStringList{"scores", "/nonexistent/x.csv", "--truth", "t", "--score", "s"}
                                  << QString() << 2 << "cannot read /nonexistent/x.csv: No such file or directory";
    // Even when --delimiter comma is given, a file whose header looks semicolon-separated is
    // refused, with a message naming the likely separator.
    QTest::newRow("semicolons told as commas")
        << QStringList{"scores", "-", "--truth", "truth", "--score", "s", "--delimiter", "comma"} << "truth;s\n1;0,5\n"
        << 2 << "Its columns seem to be separated by semicolons or tabs";
    // Input errors: a table or a file that cannot give an ROC curve.
    QTest::newRow("unequal categories") << QStringList{"ratings", "--signal", "1,2,3", "--noise", "4,5"} << QString()
                                        << 1
                                        << "The signal row has 3 categories and the noise row 2; give both rows the "
                                           "same categories.";
    // From here on, the rows are input errors with status 1. A non-numeric count is reported with
    // the option it came from.
    QTest::newRow("not a count") << QStringList{"ratings", "--signal", "1,x,3", "--noise", "4,5,6"} << QString() << 1
                                 << R"(--signal: "x" is not a number.)";
    // "1;2" is one argument that does not parse as a number. It is reported whole rather than
    // split on the semicolon.
    QTest::newRow("decimal comma in a count")
        << QStringList{"ratings", "--signal", "1;2", "--noise", "4,5"} << QString() << 1 << R"("1;2" is not a number)";
    // Counts are counts of trials, so a fractional one is refused, and the message names the row
    // and the category number.
    QTest::newRow("a fraction of a trial")
        << QStringList{"ratings", "--signal", "1,2.5,3", "--noise", "4,5,6"} << QString() << 1
        << "The signal count of category 2 is 2.5; counts must be whole numbers";
    // An empty item in a comma list is reported by its position: "1,,3" has an empty count 2.
    QTest::newRow("an empty count") << QStringList{"ratings", "--signal", "1,,3", "--noise", "4,5,6"} << QString() << 1
                                    << "--signal: count 2 is empty";
    // A single category allows no cut-off, and so no ROC point at all.
    QTest::newRow("one category") << QStringList{"ratings", "--signal", "4", "--noise", "5"} << QString() << 1
                                  << "A rating table needs at least two categories";
    // A noise row of all zeros leaves nothing to compare the signal trials with.
    QTest::newRow("no noise trials") << QStringList{"ratings", "--signal", "1,2", "--noise", "0,0"} << QString() << 1
                                     << "There are no noise trials";
    // The NA row is left out, leaving only cases without the condition. The error then adds how
    // many rows were dropped and why: 1 of 3.
    QTest::newRow("no case with the condition")
        << QStringList{"scores", "-", "--truth", "truth", "--score", "s"} << "truth,s\n0,1\n0,2\nNA,3\n"
        << 1
        << "There are no cases with the condition; an ROC analysis needs at least one case with the condition and "
           "one without. 1 of the 3 rows was left out for an empty or unreadable truth or score.";
}

// Runs one row and checks its status and message. A failure must also leave standard output empty,
// so nothing downstream reads a partial result. The final loop checks that no stock
// argument-parser phrasing reaches standard error: every error must be in the tool's own words.
void TestCliRoc::exitStatusesAndMessages()
{
    QFETCH(QStringList, args);
    QFETCH(QString, input);
    QFETCH(int, status);
    QFETCH(QString, message);
    // The row's text becomes standard input. Rows that pass an empty QString run with empty input.
    const Run run = cli(args, input.toStdString());
    QCOMPARE(run.status, status);
    QVERIFY2((status == 0 ? run.out : run.err).contains(message), qPrintable(run.out + run.err));
    if (status != 0)
        QCOMPARE(run.out, QString());
    for (const char* foreign : {"required", "Required", "At Most", "received", "Run with --help", "ArgumentMismatch"})
        QVERIFY2(!run.err.contains(foreign), qPrintable(run.err));
}

// Eight data rows, one of them entirely empty, each a table of five categories. Hanley, reversed
// and perfect can be computed. bad (x), short (4 fields), gap (an empty count) and fraction (2.5)
// cannot. That gives the "7 rows read: 3 computed, 4 with errors" with one empty row skipped, and
// status 1 because some rows failed.
void TestCliRoc::ratingsBatchKeepsEveryRowInOrder()
{
    const QByteArray file =
        "study,signal_1,signal_2,signal_3,signal_4,signal_5,noise_1,noise_2,noise_3,noise_4,noise_5,"
        "auc\n"
        "Hanley,3,2,2,11,33,33,6,6,11,2,their own\n"
        "bad,3,x,2,11,33,33,6,6,11,2,\n"
        "reversed,33,11,2,2,3,2,11,6,6,33,\n"
        ",,,,,,,,,,,\n"
        "short,3,2,2\n"
        "gap,3,,2,11,33,33,6,6,11,2,\n"
        "perfect,0,0,0,0,10,10,0,0,0,0,\n"
        "fraction,3,2.5,2,11,33,33,6,6,11,2,\n";
    // The directory and both files in it are removed when dir goes out of scope at the end of the
    // test.
    QTemporaryDir dir;
    const QString in = dir.filePath("tables.csv");
    const QString out = dir.filePath("results.csv");
    QVERIFY(writeFile(in, file));
    // With -o, the results go to the file, so standard output must stay empty and every message
    // arrives on standard error.
    const Run run = cli({"ratings", "batch", in, "-o", out});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QString());
    // The input's own auc column is kept, and the result's area is renamed auc_2 so the output
    // header has no duplicate name. reversed gives the one area below 0.5, and perfect gives the
    // one row without a binormal fit.
    for (const char* line : {"varnelle-cli: passes through \"study\", \"auc\".\n",
             "varnelle-cli: the result column auc is written as auc_2, as the file has a column of that name.\n",
             "varnelle-cli: note: Each row is a table of 5 rating categories, lowest first",
             "varnelle-cli: 7 rows read: 3 computed, 4 with errors; 1 row with every field empty skipped.\n",
             "varnelle-cli: 1 row has an area below 0.5",
             "varnelle-cli: 1 row has no binormal fit; the notes column says why.\n",
             "varnelle-cli: 4 of 7 rows could not be analysed; the error column says why.\n"})
        QVERIFY2(run.err.contains(QString::fromUtf8(line)), qPrintable(line + QString("\n") + run.err));

    // 8 lines means the header plus the 7 rows that are not empty. The empty row is dropped from
    // the output, not written blank.
    const QStringList lines = csvLines(contents(out));
    QCOMPARE(lines.size(), 8); // the header and every row that is not empty, in order
    // Splitting on commas is enough here, because no header field is quoted.
    const QStringList header = lines[0].split(',');
    // The output keeps every input column first, in input order, and then appends the result
    // columns. The last result column, error, is empty for rows that were computed.
    QCOMPARE(header.mid(0, 12).join(','),
        QString("study,signal_1,signal_2,signal_3,signal_4,signal_5,noise_1,noise_2,noise_3,noise_4,noise_5,auc"));
    QCOMPARE(header.mid(12).join(','),
        QString("categories,auc_2,auc_se,auc_ci_low,auc_ci_high,uv_a,uv_b,uv_a_se,uv_b_se,uv_az,uv_az_se,"
                "uv_az_ci_low,uv_az_ci_high,uv_d_a,uv_d_a_se,uv_g2,uv_df,uv_p,ev_d_prime,ev_d_prime_se,ev_g2,ev_df,"
                "ev_p,ev_vs_uv_g2,ev_vs_uv_df,ev_vs_uv_p,notes,error"));
    // The rows come out in input order, including the rows with errors, each identified by its
    // study field.
    const QStringList studies{"Hanley", "bad", "reversed", "short", "gap", "perfect", "fraction"};
    for (qsizetype i = 0; i < studies.size(); ++i)
        QVERIFY2(lines[i + 1].startsWith(studies[i] + ","), qPrintable(lines[i + 1]));

    // A row's numbers are those of the table alone, to the last digit.
    const QJsonObject alone =
        QJsonDocument::fromJson(cli(hanleyMcNeilArguments + QStringList{"--json"}).out.toUtf8()).object();
    // The Hanley row has no quoted field, so a plain split keeps every column at its header index.
    const QStringList hanley = lines[1].split(',');
    // Index 11 is the input's auc column (study, ten counts, auc), so its text "their own" passes
    // through untouched.
    QCOMPARE(hanley[11], QString("their own")); // the input's own auc passes through
    QCOMPARE(hanley[header.indexOf("auc_2")].toDouble(), alone["auc"].toDouble());
    QCOMPARE(hanley[header.indexOf("uv_a")].toDouble(), alone["unequal_variance"].toObject()["a"].toDouble());
    QCOMPARE(hanley[header.indexOf("uv_az_ci_high")].toDouble(),
        alone["unequal_variance"].toObject()["az_ci"].toArray()[1].toDouble());
    // The unequal-variance fit has one parameter more than the equal-variance fit, 6 against 5, so
    // their comparison has 1 degree of freedom.
    QCOMPARE(hanley[header.indexOf("ev_vs_uv_df")], QString("1"));
    QVERIFY(hanley.last().isEmpty()); // no error

    // The bad row's error holds quotes, so the CSV field is quoted and its inner quotes are
    // doubled.
    QVERIFY(lines[2].endsWith(R"(,"signal_2: ""x"" is not a number.")"));
    // lines[4] is the short row, whose error compares its field count with the header's.
    QVERIFY(lines[4].contains("has 4 fields but the header has 12"));
    QVERIFY(lines[5].endsWith(",\"signal_2 is empty; give every count, 0 for a category without trials.\""));
    // The perfect table's note states the perfect separation that leaves the binormal fit
    // undefined.
    QVERIFY(lines[6].contains("Every signal trial is rated above every noise trial"));
    // This error has no comma or quote, so it is written unquoted. The gap row's message above
    // holds a comma and is quoted.
    QVERIFY(lines[7].endsWith(",The signal count of category 2 is 2.5; counts must be whole numbers of 0 or more."));
}

// The rows exercise how the batch reader maps header names to signal_K and noise_K, and how it
// refuses headers that do not describe a complete, gap-free set of categories.
void TestCliRoc::ratingsBatchHeaders_data()
{
    QTest::addColumn<QStringList>("args"); // after "ratings batch -"
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // part of standard error
    // "Signal 1", "signal-2" and "Signal3" are all read as signal_K names, whatever their case and
    // separator. Standard error reports which header each input was taken from.
    QTest::newRow("three categories, names as people write them")
        << QStringList{} << QByteArray("Signal 1,signal-2,Signal3,Noise 1,noise-2,NOISE3\n3,4,5,5,4,3\n") << 0
        << R"(reads signal_1 from "Signal 1", noise_1 from "Noise 1", signal_2 from "signal-2")";
    // --column maps a header of any name to an input, so S1 and N1 serve as signal_1 and noise_1.
    QTest::newRow("chosen columns") << QStringList{"--column", "signal_1=S1", "--column", "noise_1=N1"}
                                    << QByteArray("S1,signal_2,N1,noise_2\n5,10,12,3\n") << 0
                                    << R"(reads signal_1 from "S1", noise_1 from "N1")";
    // A leading byte-order mark, semicolon separators and CRLF line ends are all accepted, and the
    // one data row is computed.
    QTest::newRow("a spreadsheet's semicolons and byte-order mark")
        << QStringList{} << QByteArray("\xEF\xBB\xBFsignal_1;signal_2;noise_1;noise_2\r\n5;10;12;3\r\n") << 0
        << "1 row read: 1 computed, 0 with errors.";
    // Every signal_K needs its noise_K. A header with signal_2 but no noise_2 is a usage error.
    QTest::newRow("a signal count without its noise count")
        << QStringList{} << QByteArray("signal_1,signal_2,noise_1\n1,2,3\n") << 2
        << "The header has signal_2 but no noise_2; every category needs a signal and a noise count.";
    // The categories must be numbered 1, 2, 3 and so on, so signal_4 without signal_3 is refused.
    QTest::newRow("a gap in the numbering")
        << QStringList{} << QByteArray("signal_1,signal_2,signal_4,noise_1,noise_2,noise_4\n1,2,3,4,5,6\n") << 2
        << R"(The header has the column "signal_4" but no signal_3; number the categories 1, 2, 3 … without a gap.)";
    QTest::newRow("one category") << QStringList{} << QByteArray("signal_1,noise_1\n1,2\n") << 2
                                  << "The header names one rating category";
    QTest::newRow("no categories") << QStringList{} << QByteArray("hits,misses\n1,2\n") << 2
                                   << "The header must name the columns signal_1 … signal_K and noise_1 … noise_K";
    // "Signal 1" resolves to signal_1, which is already present, so the header names it twice.
    QTest::newRow("a column named twice") << QStringList{} << QByteArray("signal_1,Signal 1,signal_2,noise_1,noise_2\n")
                                          << 2 << "The header names signal_1 twice";
}

// On success, the results go to standard output because no -o is given. There must be the header
// and one row, and that row must not be a long run of empty fields, which would mean nothing was
// computed.
void TestCliRoc::ratingsBatchHeaders()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run run = cli(QStringList{"ratings", "batch", "-"} + args, input.toStdString());
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    if (status == 0) {
        QCOMPARE(csvLines(run.out.toUtf8()).size(), 2);
        QVERIFY(!run.out.contains(",,,,,,,,,,,,,,,,,,,,,,,,,,"));
    }
}

// The scores command on the asah fixture, compared with a reference JSON of the same data. The
// checks cover per-score areas, standard errors and intervals, the paired comparison of the two
// scores, and the Youden cut-off of s100b.
void TestCliRoc::scoresMatchProcOnItsOwnData()
{
    // pROC's aSAH data: s100b and ndka against a poor outcome (1).
    const QString asah = testData("asah.csv");
    const Run run = cli({"scores", asah, "--truth", "outcome", "--score", "s100b", "--score", "ndka", "--json"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    QJsonParseError error{};
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(keysOf(json), sorted({"n_positive", "n_negative", "scores", "comparison", "notes"}));
    // 41 cases with the condition and 72 without, 113 in all, matching the report's "Cases" line
    // below.
    QCOMPARE(json["n_positive"].toInt(), 41);
    QCOMPARE(json["n_negative"].toInt(), 72);
    const QJsonArray scores = json["scores"].toArray();
    QCOMPARE(scores.size(), 2);
    QCOMPARE(keysOf(scores[0].toObject()), sorted({"column", "direction", "auc", "auc_se", "auc_ci", "youden"}));
    QCOMPARE(scores[0].toObject()["direction"].toString(), QString("higher"));
    QCOMPARE(keysOf(scores[0].toObject()["youden"].toObject()),
        sorted({"threshold", "sensitivity", "specificity", "youden_j"}));
    QCOMPARE(keysOf(json["comparison"].toObject()), sorted({"auc_difference", "se", "ci", "z", "p"}));
    QCOMPARE(json["notes"].toArray().size(), 0);

    // The reference file is opened relative to VARNELLE_TEST_DATA, like the case file.
    QFile file(testData("roc_proc_reference.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject proc = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray aucs = proc["aucs"].toArray();
    for (const QJsonObject& ours : {scores[0].toObject(), scores[1].toObject()}) {
        QJsonObject theirs;
        // Keeps the reference entry for this column in the "higher" direction at 95 % confidence.
        // If several entries match, the last one is used.
        for (const auto& each : aucs) {
            const QJsonObject reference = each.toObject();
            if (reference["score"] == ours["column"] && reference["direction"] == "higher" &&
                reference["confidence"].toDouble() == 0.95)
                theirs = reference;
        }
        // An empty theirs means the reference holds no matching entry, which would make the
        // comparisons below meaningless.
        QVERIFY(!theirs.isEmpty());
        QVERIFY(agrees(ours["auc"].toDouble(), theirs["auc"].toDouble()));
        QVERIFY(agrees(ours["auc_se"].toDouble(), theirs["se"].toDouble()));
        QVERIFY(agrees(ours["auc_ci"].toArray()[0].toDouble(), theirs["ci"].toArray()[0].toDouble()));
        QVERIFY(agrees(ours["auc_ci"].toArray()[1].toDouble(), theirs["ci"].toArray()[1].toDouble()));
    }
    // The paired comparison is taken from the second entry of the reference's "paired" array. The
    // next line confirms that it has s100b as its first score, so the sign of the difference
    // matches.
    const QJsonObject paired = proc["paired"].toArray()[1].toObject();
    QCOMPARE(paired["first"].toString(), QString("s100b"));
    const QJsonObject comparison = json["comparison"].toObject();
    QVERIFY(agrees(comparison["auc_difference"].toDouble(), paired["difference"].toDouble()));
    QVERIFY(agrees(comparison["se"].toDouble(), paired["se"].toDouble()));
    QVERIFY(agrees(comparison["z"].toDouble(), paired["z"].toDouble()));
    QVERIFY(agrees(comparison["p"].toDouble(), paired["p"].toDouble()));
    QVERIFY(agrees(comparison["ci"].toArray()[0].toDouble(), paired["ci"].toArray()[0].toDouble()));
    const QJsonObject youden = scores[0].toObject()["youden"].toObject();
    // The threshold is the lowest score still called positive, so a case scoring exactly 0.22
    // counts as having the condition.
    QCOMPARE(youden["threshold"].toDouble(), 0.22); // the lowest score called positive
    QCOMPARE(youden["sensitivity"].toDouble(), proc["s100b_youden"].toObject()["sensitivity"].toDouble());
    QCOMPARE(youden["specificity"].toDouble(), proc["s100b_youden"].toObject()["specificity"].toDouble());

    // The readable report of the same, as the manual page shows it.
    const Run report = cli({"scores", asah, "--truth", "outcome", "--score", "s100b", "--score", "ndka"});
    QCOMPARE(report.status, 0);
    for (const char* line : {"Cases       113: 41 with the condition and 72 without, as \"outcome\" says",
             "s100b  0.7314  0.6301 to 0.8326  0.0517", "ndka   0.6120  0.5012 to 0.7227  0.0565",
             "s100b                   0.22       0.6341       0.8056       0.4397",
             "s100b − ndka                0.1194      -0.0489 to 0.2877  0.0859          1.3908  0.1643"})
        QVERIFY2(report.out.contains(QString::fromUtf8(line)), qPrintable(line + QString("\n") + report.out));
}

// Each row spells the two truth classes differently but describes the same six cases, so each must
// give 3 and 3 cases and the area 8/9. Of the 9 pairs of a case with the condition and one
// without, the score 3 beats 1 and 2 but not 3.5, while 4 and 5 beat all three: 2 + 3 + 3 = 8.
void TestCliRoc::truthSpellings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("args"); // besides the columns
    // The same six cases, in the truth column's own words: cases with the
    // condition score 3, 4 and 5, cases without 1, 2 and 3.5, so the area is 8/9.
    const auto file = [](const char* yes, const char* no, char separator = ',') {
        QByteArray text = QByteArray("truth") + separator + "score\n";
        for (const auto& [truth, score] :
            {std::pair{yes, "3"}, {no, "1"}, {yes, "4"}, {no, "2"}, {no, "3.5"}, {yes, "5"}})
            text += QByteArray(truth) + separator + score + "\n";
        return text;
    };
    QTest::newRow("1 and 0") << file("1", "0") << QStringList{};
    QTest::newRow("True and False, as pandas writes them") << file("True", "False") << QStringList{};
    QTest::newRow("TRUE and FALSE, as R writes them") << file("TRUE", "FALSE") << QStringList{};
    QTest::newRow("yes and no") << file("Yes", "no") << QStringList{};
    QTest::newRow("1.0 and 0.0, as a column with gaps is written") << file("1.0", "0.0") << QStringList{};
    // Quotes and the spaces inside them are stripped before the truth value is read, so " 1 "
    // counts as 1.
    QTest::newRow("quoted, with spaces") << file("\" 1 \"", "\"0\"") << QStringList{};
    // In a semicolon file the comma is a decimal mark: "1,0" reads as 1 and "3,5" as 3.5.
    QTest::newRow("a decimal comma in a semicolon file")
        << QByteArray("truth;score\n1,0;3\n0;1\n1;4\n0;2\n0;3,5\n1;5\n") << QStringList{};
    // --positive poor matches the value Poor whatever its letter case. With only two values
    // present, the other one is taken as the absence of the condition.
    QTest::newRow("--positive, letter case folded") << file("Poor", "Good") << QStringList{"--positive", "poor"};
    // --negative accepts a comma list and may be repeated. Here three words name the cases without
    // the condition.
    QTest::newRow("--positive with its --negative values")
        << QByteArray("truth,score\ncase,3\ncontrol,1\ncase,4\nctrl,2\nhealthy,3.5\ncase,5\n")
        << QStringList{"--positive", "case", "--negative", "control,ctrl", "--negative", "healthy"};
    // --positive 2 matches "2.0" by numeric value, not by text.
    QTest::newRow("--positive as a number") << file("2.0", "1") << QStringList{"--positive", "2"};
    // The cases coded 0 score 3, 4 and 5, so naming 0 as the condition gives the same 8/9 area.
    QTest::newRow("--positive 0 turns the classes round") << file("0", "1") << QStringList{"--positive", "0"};
}

// The columns are named "Truth" and "SCORE" against a lowercase header, so the column lookup must
// ignore letter case.
void TestCliRoc::truthSpellings()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, args);
    const Run run =
        cli(QStringList{"scores", "-", "--truth", "Truth", "--score", "SCORE", "--json"} + args, file.toStdString());
    QCOMPARE(run.status, 0);
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(json["n_positive"].toInt(), 3);
    QCOMPARE(json["n_negative"].toInt(), 3);
    QCOMPARE(json["scores"].toArray()[0].toObject()["auc"].toDouble(), 8.0 / 9);
    QCOMPARE(json["notes"].toArray().size(), 0);
}

// The rows check which truth codings are read without help, which are refused with advice, and
// what --positive and --negative change. The test requires that no value is ever guessed from
// where it first appears in the file.
void TestCliRoc::truthCodings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("args"); // besides the columns
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // part of standard error, or of the notes; empty for none
    QTest::addColumn<int>("positives"); // when it succeeds
    QTest::addColumn<int>("negatives");
    // Cases with the condition score 3, 4 and 5, cases without 1, 2 and 3.5,
    // in the truth column's own codes; a third value, where there is one, on
    // two more cases scored 0 and 6.
    const auto file = [](const char* yes, const char* no, const char* third = nullptr) {
        QByteArray text = "truth,score\n";
        for (const auto& [truth, score] :
            {std::pair{yes, "3"}, {no, "1"}, {yes, "4"}, {no, "2"}, {no, "3.5"}, {yes, "5"}})
            text += QByteArray(truth) + "," + score + "\n";
        if (third)
            text += QByteArray(third) + ",0\n" + third + ",6\n";
        return text;
    };
    const QStringList none;
    // 0 and 1, like yes and no, are recognised codings and need no options.
    QTest::newRow("1 and 0") << file("1", "0") << none << 0 << QString() << 3 << 3;
    QTest::newRow("yes and no") << file("yes", "no") << none << 0 << QString() << 3 << 3;
    // SPSS codes 1 and 2: neither is suggested, and 1 is not read as the condition.
    QTest::newRow("1 and 2, as SPSS codes them")
        << file("2", "1") << none << 2
        << R"(The truth column "truth" holds "1" (3 cases) and "2" (3 cases) rather than 1 or 0, true or false, )"
           "yes or no; give --positive with the value that means the condition."
        << 0 << 0;
    // Once 2 is named as the condition, the codes 1 and 2 are accepted.
    QTest::newRow("1 and 2 with --positive 2")
        << file("2", "1") << QStringList{"--positive", "2"} << 0 << QString() << 3 << 3;
    // Malignant and benign: B, met second, is not the condition.
    QTest::newRow("M and B") << file("M", "B") << none << 2
                             << R"(holds "B" (3 cases) and "M" (3 cases) rather than 1 or 0)" << 0 << 0;
    // The refused "M and B" row lists the values sorted as "B" then "M" even though M appears
    // first. Naming M as the condition resolves it.
    QTest::newRow("M and B with --positive M")
        << file("M", "B") << QStringList{"--positive", "M"} << 0 << QString() << 3 << 3;
    // Only here does the message suggest a value: --positive Disease, where the value's own word
    // describes the condition rather than its position in the file.
    QTest::newRow("a word that means the condition")
        << file("Disease", "healthy") << none << 2
        << "give --positive with the value that means the condition, such as --positive Disease." << 0 << 0;
    // A --positive value the column does not hold is refused, and the message lists the values
    // that are there, with their counts.
    QTest::newRow("a value --positive does not name")
        << file("M", "B") << QStringList{"--positive", "malignant"} << 2
        << R"(--positive malignant: the truth column "truth" holds no such value; it holds "B" (3 cases) and "M" (3 )"
           "cases)."
        << 0 << 0;
    // Three distinct values, 0, 1 and 2, cannot be a condition and its absence. Both --positive
    // and --negative are asked for.
    QTest::newRow("three values") << file("1", "0", "2") << none << 2
                                  << R"(holds "0" (3 cases), "1" (3 cases) and "2" (2 cases), more than the two )"
                                     "values of a condition and its absence; give --positive with the value that "
                                     "means the condition and --negative with those that mean its absence"
                                  << 0 << 0;
    QTest::newRow("three values, --positive alone")
        << file("1", "0", "2") << QStringList{"--positive", "1"} << 2
        << "with --positive 1, give --negative with the values that mean its absence" << 0 << 0;
    // --negative is only meaningful relative to a --positive value, so giving it alone is a usage
    // error.
    QTest::newRow("three values, --negative alone")
        << file("1", "0", "2") << QStringList{"--negative", "0"} << 2 << "--negative needs --positive" << 0 << 0;
    // The two cases coded 2 belong to neither class. They are left out and named in a note,
    // leaving 3 cases and 3 cases.
    QTest::newRow("three values, the third left out")
        << file("1", "0", "2") << QStringList{"--positive", "1", "--negative", "0"} << 0
        << R"(2 rows whose truth is neither the --positive value nor a --negative one were left out: "2" (2 cases).)"
        << 3 << 3;
    // With 0 and 2 both as absence, the cases scoring 0 and 6 join the cases without the
    // condition, making 5 of them.
    QTest::newRow("three values, two meaning its absence")
        << file("1", "0", "2") << QStringList{"--positive", "1", "--negative", "0,2"} << 0 << QString() << 3 << 5;
    // 1 and 1.0 are the same value numerically, so naming it as both classes is refused.
    QTest::newRow("one value named twice") << file("1", "0", "2") << QStringList{"--positive", "1", "--negative", "1.0"}
                                           << 2 << "--positive 1 and --negative 1.0 name the same value" << 0 << 0;
    // Builds 40 rows whose truth values are the distinct numbers 0.5 to 39.5, with scores
    // alternating 0 and 1. This exceeds the 32-value limit the message states.
    QByteArray scoresAsTruth = "truth,score\n";
    for (int i = 0; i < 40; ++i)
        scoresAsTruth += QByteArray::number(0.5 + i) + "," + QByteArray::number(i % 2) + "\n";
    QTest::newRow("a column of scores as the truth")
        << scoresAsTruth << none << 2
        << R"(The truth column "truth" holds more than 32 different values, such as "0.5", "1.5" and "2.5", so it )"
           "seems not to say which cases have the condition; give --truth the column that does."
        << 0 << 0;
    // A single class is an input error with status 1 rather than a usage error. The message still
    // reports what the column holds.
    QTest::newRow("one class only") << QByteArray("truth,score\n1,0.5\n1,0.7\n") << none << 1
                                    << R"(There are no cases without the condition; an ROC analysis needs at least )"
                                       R"(one case with the condition and one without. The truth column "truth" )"
                                       R"(holds "1" (2 cases).)"
                                    << 0 << 0;
}

// A failing row checks its message and that no value was suggested merely for its place in the
// file. A passing row checks the class counts, an area showing the classes were not swapped, and
// the notes.
void TestCliRoc::truthCodings()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(int, positives);
    QFETCH(int, negatives);
    const Run run =
        cli(QStringList{"scores", "-", "--truth", "truth", "--score", "score", "--json"} + args, file.toStdString());
    QCOMPARE(run.status, status);
    if (status != 0) {
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // B, 2 and 1 are the values that file order or a "1 means the condition" default would
        // pick, so none of them may appear as a suggestion.
        QVERIFY2(!run.err.contains("such as --positive B") && !run.err.contains("such as --positive 2") &&
                !run.err.contains("such as --positive 1."),
            qPrintable(run.err)); // no value suggested by its place in the file
        return;
    }
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(json["n_positive"].toInt(), positives);
    QCOMPARE(json["n_negative"].toInt(), negatives);
    // The condition on the cases scoring 3, 4 and 5, never the other way round.
    const double auc = json["scores"].toArray()[0].toObject()["auc"].toDouble();
    // With five cases without the condition (1, 2, 3.5, 0 and 6), there are 15 pairs. The score 3
    // beats 1, 2 and 0, while 4 and 5 each beat all but 6: 3 + 4 + 4 = 11, so the area is 11/15.
    QCOMPARE(auc, negatives == 3 ? 8.0 / 9 : 11.0 / 15); // 0 and 6 among those without
    const QStringList notes = json["notes"].toVariant().toStringList();
    // An empty message means the run must produce no notes at all. Otherwise the exact message
    // must be one of the notes.
    if (message.isEmpty())
        QCOMPARE(notes, QStringList());
    else
        QVERIFY2(notes.contains(message), qPrintable(notes.join('\n')));
}

// Twelve rows with quoted header names. NA, empty and #N/A values count as missing. Text and 1e400
// are unreadable scores, and row 10 is short. The truth tally in the refusal below counts "0" 4
// times (ids 2, 5, 7 and 9) because the short row 10 is not read at all.
void TestCliRoc::rowsLeftOutAreCountedAndNamed()
{
    // As R's write.csv writes a data frame with missing values, and with a
    // few rows that a hand edit broke.
    const QByteArray file = "\"id\",\"status\",\"marker\",\"other\"\n"
                            "1,1,0.9,0.8\n"
                            "2,0,NA,0.1\n"
                            "3,1,0.7,0.6\n"
                            "4,NA,0.2,0.3\n"
                            "5,0,0.3,0.2\n"
                            "6,1,,0.9\n"
                            "7,0,0.1,0.4\n"
                            "8,1,high,0.5\n"
                            "9,0,0.35,1e400\n"
                            "10,0,0.2\n"
                            "11,maybe,0.5,0.5\n"
                            "12,1,0.8,0.7\n";
    const QStringList columns{"scores", "-", "--truth", "status", "--score", "marker", "--score", "other"};
    // A third truth value, "maybe", is refused until the two classes are named.
    const Run refused = cli(columns, file.toStdString());
    QCOMPARE(refused.status, 2);
    QVERIFY2(refused.err.contains(R"(The truth column "status" holds "0" (4 cases), "1" (5 cases) and "maybe" (1 )"
                                  "case), more than the two values"),
        qPrintable(refused.err));
    // With the classes named, the twelve rows split into 3 with the condition (ids 1, 3 and 12)
    // and 2 without (ids 5 and 7), plus 3 with missing values (ids 2, 4 and 6), 3 unreadable (ids
    // 8, 9 and 10) and 1 "maybe".
    const QStringList named = columns + QStringList{"--positive", "1", "--negative", "0"};
    const Run run = cli(named + QStringList{"--json"}, file.toStdString());
    // The run still produces its result, but unreadable rows make the status 1, and standard error
    // points to the notes.
    QCOMPARE(run.status, 1); // rows that could not be read
    QVERIFY2(run.err.contains("varnelle-cli: 3 rows could not be read and were left out; the notes say which came "
                              "first.\n"),
        qPrintable(run.err));
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(json["n_positive"].toInt(), 3); // ids 1, 3 and 12
    QCOMPARE(json["n_negative"].toInt(), 2); // ids 5 and 7
    const QStringList notes = json["notes"].toVariant().toStringList();
    QVERIFY2(
        notes.contains("3 rows with an empty truth or score (NA and the like), the first on line 3, were left out."),
        qPrintable(notes.join('\n')));
    QVERIFY2(notes.contains(R"(3 rows that could not be read were left out; the first, line 9: marker: "high" is )"
                            "not a number."),
        qPrintable(notes.join('\n')));
    QVERIFY2(notes.contains(R"(1 row whose truth is neither the --positive value nor a --negative one was left )"
                            R"(out: "maybe" (1 case).)"),
        qPrintable(notes.join('\n')));

    // Each kind of row on its own, for the reason it gives.
    const std::pair<const char*, const char*> alone[] = {
        {"9,0,0.35,1e400", R"(line 3: other: "1e400" is too large to hold; every score must be a finite number.)"},
        {"10,0,0.2", "line 3: it has 3 fields but the header has 4."},
    };
    for (const auto& [row, reason] : alone) {
        const QByteArray one = "id,status,marker,other\n1,1,0.9,0.8\n" + QByteArray(row) + "\n5,0,0.3,0.2\n";
        const Run each = cli(columns, one.toStdString());
        QCOMPARE(each.status, 1);
        QVERIFY2(each.out.contains(reason), qPrintable(each.out));
    }

    // Missing values alone are no error: the run succeeds and says what it left out.
    const Run missing = cli(columns, "id,status,marker,other\n1,1,0.9,0.8\n2,0,NA,0.1\n3,0,0.2,0.3\n4,1,0.5,#N/A\n");
    // Rows with only missing values are not an error: the status is 0 and standard error stays
    // empty. What was left out is reported as a note in the report itself.
    QCOMPARE(missing.status, 0);
    QCOMPARE(missing.err, QString());
    QVERIFY(missing.out.contains("- 2 rows with an empty truth or score (NA and the like), the first on line 3, were "
                                 "left out.\n"));
    // Only ids 1 and 3 remain, one case of each class.
    QVERIFY(missing.out.contains("Cases       2: 1 with the condition and 1 without"));
}

// Writes a copy of asah.csv holding the outcome and the negated ndka. That score with
// --lower-is-positive must give the same area, interval and J as ndka, and its Youden threshold
// and every cut-off threshold must be ndka's with the sign flipped.
void TestCliRoc::lowerIsPositiveMirrorsTheScale()
{
    // ndka against its negation: with --lower-is-positive the negated
    // scores give the same ROC, so the same areas and tables, thresholds negated.
    QStringList lines = QString::fromUtf8(contents(testData("asah.csv"))).split('\n', Qt::SkipEmptyParts);
    QByteArray mirrored = "outcome,minus_ndka\n";
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(',');
        mirrored += (fields[0] + ",-" + fields[2] + "\n").toUtf8();
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("mirrored.csv");
    QVERIFY(writeFile(file, mirrored));

    const Run plain = cli({"scores", testData("asah.csv"), "--truth", "outcome", "--score", "ndka", "--json",
        "--cutoffs", dir.filePath("plain.csv")});
    const Run lower = cli({"scores", file, "--truth", "outcome", "--score", "minus_ndka", "--lower-is-positive",
        "--json", "--cutoffs", dir.filePath("lower.csv")});
    QCOMPARE(plain.status, 0);
    QCOMPARE(lower.status, 0);
    const QJsonObject a = QJsonDocument::fromJson(plain.out.toUtf8()).object()["scores"].toArray()[0].toObject();
    const QJsonObject b = QJsonDocument::fromJson(lower.out.toUtf8()).object()["scores"].toArray()[0].toObject();
    // An exact reversal of the scale leaves the ranking of cases unchanged, so the area and its
    // standard error must match.
    for (const char* key : {"auc", "auc_se"})
        QCOMPARE(a[key].toDouble(), b[key].toDouble());
    QCOMPARE(a["auc_ci"], b["auc_ci"]);
    QCOMPARE(b["youden"].toObject()["threshold"].toDouble(), -a["youden"].toObject()["threshold"].toDouble());
    QCOMPARE(a["youden"].toObject()["youden_j"], b["youden"].toObject()["youden_j"]);

    QStringList tableA = csvLines(contents(dir.filePath("plain.csv")));
    QStringList tableB = csvLines(contents(dir.filePath("lower.csv")));
    // The tables must have the same length and more than 50 rows, so the row-by-row check below
    // covers a real table.
    QCOMPARE(tableA.size(), tableB.size());
    QVERIFY(tableA.size() > 50);
    QCOMPARE(tableA[0], tableB[0]);
    // In each row, the first field is the direction ("higher" against "lower") and the second is
    // the threshold, which must be negated. Every field after them must match exactly. The rows
    // line up because both tables list the strictest cut-off first.
    for (qsizetype i = 1; i < tableA.size(); ++i) {
        QStringList rowA = tableA[i].split(',');
        QStringList rowB = tableB[i].split(',');
        QCOMPARE(rowA.takeFirst(), QString("higher")); // each row's direction
        QCOMPARE(rowB.takeFirst(), QString("lower"));
        QCOMPARE(rowB.takeFirst().toDouble(), -rowA.takeFirst().toDouble());
        QCOMPARE(rowA, rowB);
    }
    // Without it, the mirrored scores run the wrong way, and the note says what to do.
    const Run wrongWay = cli({"scores", file, "--truth", "outcome", "--score", "minus_ndka"});
    // Without the option, the negated scores give an area below 0.5, and the note suggests
    // --lower-is-positive.
    QVERIFY(wrongWay.out.contains("The area is below 0.5") &&
        wrongWay.out.contains("if lower scores mean the condition, give --lower-is-positive"));
}

// Each row gives the directions lwt and ptl are expected to take. The rows try each way of setting
// them: one named column, the = form in another letter case, the bare form before or after FILE, a
// comma list, the option repeated, and none.
void TestCliRoc::eachScoreInItsOwnDirection_data()
{
    // Made-up births shaped like MASS::birthwt (data/generate_roc_directions_reference.R):
    // a lower mother's weight (lwt) and more premature labours (ptl) both mean a low birth weight.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("lwt"); // the direction each is given
    QTest::addColumn<QString>("ptl");
    const QString file = testData("low_weight.csv");
    const QStringList scores{"--truth", "low", "--score", "lwt", "--score", "ptl"};
    // Only lwt is named, so ptl keeps the default direction, higher.
    QTest::newRow("one column named") << QStringList{"scores", file} + scores +
            QStringList{"--lower-is-positive", "lwt"}
                                      << "lower"
                                      << "higher";
    // "=LWT" matches the column lwt regardless of case.
    QTest::newRow("named with =") << QStringList{"scores", file} + scores + QStringList{"--lower-is-positive=LWT"}
                                  << "lower"
                                  << "higher";
    // The bare option before FILE must not take the file path as a column name. It applies to
    // every score.
    QTest::newRow("bare, before FILE, for every score")
        << QStringList{"scores"} + scores + QStringList{"--lower-is-positive", file} << "lower"
        << "lower";
    QTest::newRow("bare, after FILE") << QStringList{"scores", file, "--lower-is-positive"} + scores << "lower"
                                      << "lower";
    QTest::newRow("two columns, a comma list")
        << QStringList{"scores", file} + scores + QStringList{"--lower-is-positive", "lwt,ptl"} << "lower"
        << "lower";
    QTest::newRow("two columns, the option twice")
        << QStringList{"scores", file, "--lower-is-positive", "ptl", "--lower-is-positive", "lwt"} + scores << "lower"
        << "lower";
    QTest::newRow("neither") << QStringList{"scores", file} + scores << "higher"
                             << "higher";
}

// Checks the directions in the JSON, then compares with the reference for the case that matches.
// Own directions must agree with the reference and give no notes. Both lower must give the
// reference's p and notes on the areas straddling 0.5. Both higher must give the hint to compare
// again with lwt lowered.
void TestCliRoc::eachScoreInItsOwnDirection()
{
    QFETCH(QStringList, args);
    QFETCH(QString, lwt);
    QFETCH(QString, ptl);
    const Run run = cli(args + QStringList{"--json"});
    QCOMPARE(run.status, 0);
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonArray scores = json["scores"].toArray();
    QCOMPARE(scores[0].toObject()["direction"].toString(), lwt);
    QCOMPARE(scores[1].toObject()["direction"].toString(), ptl);

    // pROC's roc.test(paired = TRUE, method = "delong") with lwt ">" and ptl "<",
    // and with both ">" (generate_roc_directions_reference.R).
    QFile file(testData("roc_directions_reference.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject proc = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject own = proc["own_directions"].toObject();
    const QJsonObject bothLower = proc["both_lower"].toObject();
    const QString notes = json["notes"].toVariant().toStringList().join('\n');
    const QJsonObject comparison = json["comparison"].toObject();
    if (lwt == "lower" && ptl == "higher") {
        for (const char* column : {"lwt", "ptl"}) {
            // The scores array follows the order of the --score options, so lwt is at index 0 and
            // ptl at index 1.
            const QJsonObject ours = scores[QString(column) == "lwt" ? 0 : 1].toObject();
            QVERIFY(agrees(ours["auc"].toDouble(), own[column].toObject()["auc"].toDouble()));
            QVERIFY(agrees(ours["auc_se"].toDouble(), own[column].toObject()["se"].toDouble()));
        }
        for (const char* key : {"se", "z", "p"})
            QVERIFY2(agrees(comparison[key].toDouble(), own["comparison"].toObject()[key].toDouble()), key);
        QVERIFY(agrees(comparison["auc_difference"].toDouble(), own["comparison"].toObject()["difference"].toDouble()));
        QCOMPARE(notes, QString());
    } else if (lwt == "lower" && ptl == "lower") {
        // With both scores lower, ptl's area falls below 0.5 while lwt's stays above. The notes
        // explain that, and how to give each score its own direction.
        QVERIFY(agrees(comparison["p"].toDouble(), bothLower["comparison"].toObject()["p"].toDouble()));
        // The areas straddle 0.5, and the note says how to give each its direction.
        QVERIFY2(notes.contains("The areas of lwt and ptl lie on opposite sides of 0.5") &&
                notes.contains("If higher scores of ptl mean the condition, compare them again with "
                               "--lower-is-positive lwt, each score in its own direction."),
            qPrintable(notes));
        QVERIFY2(notes.contains("ptl: The area is below 0.5: cases with the condition tend to score above the cases "
                                "without the condition; if higher scores of ptl mean the condition, leave ptl out of "
                                "--lower-is-positive."),
            qPrintable(notes));
    } else {
        // With both scores higher, lwt runs the wrong way, and the note suggests lowering only
        // lwt.
        QVERIFY2(notes.contains("compare them again with --lower-is-positive lwt"), qPrintable(notes));
    }

    // The report names each score's direction where they differ.
    const Run report = cli(args);
    // When the directions differ, the report states each score's direction, and its cut-off table
    // marks ≤ for the lower-is-positive score and ≥ for the other. When they agree, the report has
    // a single direction line.
    if (lwt != ptl)
        QVERIFY2(report.out.contains("Direction   lwt: lower scores mean the condition; ptl: higher scores mean the "
                                     "condition") &&
                report.out.contains("lwt (score ≤)  120 ") && report.out.contains("ptl (score ≥)  1 "),
            qPrintable(report.out));
    else
        QVERIFY2(report.out.contains(lwt == "lower" ? "Direction   lower scores mean the condition"
                                                    : "Direction   higher scores mean the condition"),
            qPrintable(report.out));
}

// A best cut-off is given only when the area exceeds 0.5. Below 0.5, and at exactly 0.5, the
// youden field is null. A report with a single such score prints no best cut-off table, and a
// report with two scores shows absent marks for it.
void TestCliRoc::noBestCutoffAtOrBelowOneHalf()
{
    // A score that ranks the cases no better than chance in its direction
    // has no best cut-off: none at an area below 0.5, nor at exactly 0.5.
    const QString file = testData("low_weight.csv");
    Run run = cli({"scores", file, "--truth", "low", "--score", "ptl", "--lower-is-positive", "--json"});
    QCOMPARE(run.status, 0);
    QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QJsonObject ptl = json["scores"].toArray()[0].toObject();
    // ptl set to lower gives an area below 0.5, the precondition for the null cut-off and the note
    // that follows.
    QVERIFY(ptl["auc"].toDouble() < 0.5);
    QVERIFY(ptl["youden"].isNull());
    QVERIFY2(json["notes"].toVariant().toStringList().contains(
                 "ptl: No best cut-off is given, as the area is below 0.5: in the direction set, the score ranks the "
                 "cases worse than chance. With the direction set the other way its area is above 0.5, and its best "
                 "cut-off is found."),
        qPrintable(run.out));
    run = cli({"scores", file, "--truth", "low", "--score", "ptl", "--lower-is-positive"});
    QVERIFY2(!run.out.contains("Best cut-off"), qPrintable(run.out)); // no table of absent marks
    QVERIFY(run.out.contains("cases with the condition tend to score above the cases without the condition"));

    // Two cases of each class, scored 1 and 2. Ties count half, so the pairs give 0.5 + 0 + 1 +
    // 0.5 = 2 of 4, an area of exactly 0.5.
    run = cli({"scores", "-", "--truth", "t", "--score", "s", "--json"}, "t,s\n1,1\n1,2\n0,1\n0,2\n");
    json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(json["scores"].toArray()[0].toObject()["auc"].toDouble(), 0.5);
    QVERIFY(json["scores"].toArray()[0].toObject()["youden"].isNull());
    QVERIFY(
        json["notes"].toVariant().toStringList().join(' ').contains("No best cut-off is given, as the area is 0.5"));

    // With two scores, the one above 0.5 keeps its cut-off, the other shows absent marks.
    run = cli({"scores", file, "--truth", "low", "--score", "lwt", "--score", "ptl", "--lower-is-positive"});
    // lwt's row shows J = 0.5085 + 0.7000 − 1 = 0.2085. ptl's row is all absent marks, aligned in
    // the same columns.
    QVERIFY2(run.out.contains("lwt                     120        0.5085       0.7000       0.2085") &&
            run.out.contains("ptl                     —          —            —            —"),
        qPrintable(run.out));
}

// Tables where one binormal fit has a maximum and the other has none. The fit without one must be
// null, with a note on whether b grows without bound or falls towards 0. The fit that does exist
// must still be reported.
void TestCliRoc::ratingFitsThatExistAreReported()
{
    // Signal ratings all in the middle category: the equal-variance fit has a
    // finite maximum (d′ 0, G² 84.56 on 3 df: data/binormal_limits_reference.json),
    // the unequal-variance one none, as b grows without bound.
    Run run = cli({"ratings", "--signal", "0,0,50,0,0", "--noise", "10,10,10,10,10", "--json"});
    QCOMPARE(run.status, 0);
    QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonObject equal = json["equal_variance"].toObject();
    // d′ is compared with a tolerance rather than exactly, since a fitted value at zero may come
    // out a few rounding units away from it.
    QVERIFY(std::abs(equal["d_prime"].toDouble()) < 1e-9);
    QVERIFY(std::abs(equal["g2"].toDouble() - 84.562091) < 1e-5);
    QCOMPARE(equal["df"].toInt(), 3);
    // All 50 signal trials fall in one category, so the unequal-variance likelihood has no finite
    // maximum, and the fit is null rather than a point at some iteration limit.
    QVERIFY(json["unequal_variance"].isNull());
    QVERIFY2(json["notes"].toVariant().toStringList().join(' ').contains(
                 "its likelihood keeps rising as the zROC slope b grows without bound"),
        qPrintable(run.out));
    // Signal ratings in the extreme categories only: b → 0, not points on the edges.
    run = cli({"ratings", "--signal", "10,0,0,0,90", "--noise", "60,10,10,10,10"});
    // Signal ratings only in the extreme categories push b towards 0. The report must say so
    // without describing the result in terms of an edge.
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains("its likelihood keeps rising as the zROC slope b falls towards 0") &&
            !run.out.contains("edge"),
        qPrintable(run.out));
}

// The cut-off table is either written complete or left as it was. Failed runs must not touch an
// existing file or leave extra files beside it. Successful runs replace it with exactly the
// expected rows. The case file itself, even through a symlink, is never overwritten.
void TestCliRoc::cutoffTableIsWrittenWholeOrNotAtAll()
{
    QTemporaryDir dir;
    const QString asah = testData("asah.csv");
    const QString table = dir.filePath("cutoffs.csv");
    // A sentinel content, so that any write by a failing run is detected byte for byte.
    QVERIFY(writeFile(table, "the table of an earlier run\n"));
    const QStringList s100b{"scores", asah, "--truth", "outcome", "--score", "s100b"};

    // A run that fails leaves the earlier table as it was, and nothing beside it.
    Run run = cli(s100b + QStringList{"--positive", "--cutoffs", table}); // --positive without its value
    // --positive takes "--cutoffs" as its value, or otherwise fails to parse, so this run ends
    // with a usage error before anything is written.
    QCOMPARE(run.status, 2);
    run = cli({"scores", asah, "--truth", "outcome", "--score", "s100", "--cutoffs", table});
    QCOMPARE(run.status, 2);
    // Both failed runs left the earlier table untouched. The directory listing must hold only that
    // file, so no temporary file was left behind.
    QCOMPARE(contents(table), QByteArray("the table of an earlier run\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"cutoffs.csv"});

    // One score: every distinct score a threshold, the strictest first, with PPV and NPV at the base rate.
    run = cli(s100b + QStringList{"--cutoffs", table, "--base-rate", "0.1", "--json"});
    // The confirmation goes to standard error, so standard output holds nothing but the JSON.
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString("varnelle-cli: wrote 50 thresholds to " + table + ".\n"));
    QVERIFY(QJsonDocument::fromJson(run.out.toUtf8()).isObject()); // standard output holds only the JSON
    QStringList lines = csvLines(contents(table));
    // 51 lines are the header and one row for each of the 50 distinct s100b values.
    QCOMPARE(lines.size(), 51);
    QCOMPARE(lines[0],
        QString("direction,threshold,true_positives,false_negatives,false_positives,true_negatives,sensitivity,"
                "sensitivity_ci_low,sensitivity_ci_high,specificity,specificity_ci_low,specificity_ci_high,"
                "lr_positive,lr_negative,youden_j,ppv,npv"));
    // 2.07 is the highest s100b, of one poor outcome: LR+ is infinite, an empty field.
    QVERIFY2(lines[1].startsWith("higher,2.07,1,40,0,72,0.024390243902439025,"), qPrintable(lines[1]));
    // Field 12 is lr_positive. At the top threshold there are no false positives, so specificity
    // is 1 and LR+ = sensitivity / (1 − specificity) has no finite value, which leaves the field
    // empty. Sensitivity there is 1/41 = 0.024390243902439025.
    QCOMPARE(lines[1].split(',')[12], QString());
    // The lowest threshold, 0.03, calls every case positive: 41 true and 72 false positives, no
    // true negatives, and sensitivity 1.
    QVERIFY2(lines[50].startsWith("higher,0.03,41,0,72,0,1,"), qPrintable(lines[50]));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"cutoffs.csv"});

    // Two scores: one file, each row led by its score's column.
    run = cli(s100b + QStringList{"--score", "ndka", "--cutoffs", table, "--confidence", "0.9", "--interval", "exact"});
    // Two scores go into one file, with a leading score column. Without --base-rate there are no
    // PPV and NPV columns, so the header ends at youden_j.
    QCOMPARE(run.status, 0);
    lines = csvLines(contents(table));
    QVERIFY(lines[0].startsWith("score,direction,threshold,true_positives,"));
    QVERIFY(lines[0].endsWith(",youden_j"));
    // s100b's 50 rows and ndka's rows together with the header must account for every line, and
    // all of s100b's rows come before ndka's.
    const qsizetype firstTable = lines.filter(QRegularExpression("^s100b,")).size();
    const qsizetype secondTable = lines.filter(QRegularExpression("^ndka,")).size();
    QCOMPARE(firstTable, 50);
    QCOMPARE(firstTable + secondTable + 1, lines.size());
    QVERIFY(lines[firstTable].startsWith("s100b,") && lines[firstTable + 1].startsWith("ndka,"));
    QVERIFY(run.err.contains("thresholds of both scores to"));

    // The file of cases itself is never replaced by its table, under any name.
    QVERIFY(QFile::copy(asah, dir.filePath("cases.csv")));
    QVERIFY(QFile::link(dir.filePath("cases.csv"), dir.filePath("link.csv")));
    run = cli({"scores", dir.filePath("cases.csv"), "--truth", "outcome", "--score", "s100b", "--cutoffs",
        dir.filePath("link.csv")});
    // The run is refused before anything is written, and the case file stays byte for byte
    // identical to the fixture.
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains("itself (the same file"), qPrintable(run.err));
    QCOMPARE(contents(dir.filePath("cases.csv")), contents(asah));

    // A folder that is not there: nothing is read or written, and standard output stays empty.
    run = cli(s100b + QStringList{"--cutoffs", dir.filePath("missing/cutoffs.csv")});
    // The directory of the output path does not exist. The run fails with status 2 and a "cannot
    // write" message, and standard output stays empty.
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains("cannot write"), qPrintable(run.err));
}

// Runs every test slot without a GUI application object. The moc include that follows is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCliRoc)
#include "test_cli_roc.moc"
