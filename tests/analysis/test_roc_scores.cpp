// The empirical ROC of scored cases: the area and its DeLong interval, the
// paired comparison and the cut-off table, against R's pROC on its aSAH data
// (data/generate_roc_proc_reference.R), against an independent computation
// in exact fractions over every pair of cases (data/generate_roc_reference.py),
// and on the tables that have no ordinary answer.
#include "analysis/files/worker_threads.h"
#include "analysis/numbers/normal_distribution.h"
#include "analysis/roc/cutoff_csv.h"
#include "analysis/roc/cutoff_table.h"
#include "analysis/roc/empirical_auc.h"
#include "analysis/roc/paired_comparison.h"
#include "analysis/roc/ranked_scores_builder.h"
#include "analysis/roc/score_file.h"
#include "analysis/two_by_two/analyse.h"
#include "analysis/two_by_two/result_fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

using namespace varnelle::analysis;

// QTest data columns and QFETCH need these types registered with Qt's meta-type system; without
// these declarations the _data slots that use them would not compile.
Q_DECLARE_METATYPE(varnelle::analysis::ScoreDirection)
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(varnelle::analysis::IntervalMethod)

namespace {

// Agreement wanted with pROC and with the exact computation: a few units in
// the last place, allowing for sums over a hundred cases.
constexpr double tolerance = 1e-13;

// Relative agreement for values of magnitude above 1 and absolute agreement below it. With the
// default 1e-13, an area near 0.73 may be off by at most 1e-13, while a count of 41 may be off by
// 4.1e-12.
bool close(double got, double want, double relative = tolerance)
{
    return std::abs(got - want) <= relative * std::max(1.0, std::abs(want));
}

// Prints both numbers to 17 significant digits, enough to tell apart any two distinct doubles, so
// a failure shows a difference even in the last bit.
QString differs(const char* what, double got, double want)
{
    return QStringLiteral("%1: %2, expected %3").arg(what).arg(got, 0, 'g', 17).arg(want, 0, 'g', 17);
}

// For inputs the test expects to be valid: a RocProblem calls qFatal, which ends the whole test
// run rather than failing one row.
RankedScores rankedOrFail(
    const std::vector<double>& positives, const std::vector<double>& negatives, ScoreDirection direction)
{
    auto outcome = rankScores(positives, negatives, direction);
    if (auto* problem = std::get_if<RocProblem>(&outcome))
        qFatal("%s", problem->message.c_str());
    // The value is moved out of the local variant, which is not used again.
    return std::move(std::get<RankedScores>(outcome));
}

// Same pattern as rankedOrFail; the default level of 0.95 is the one the pROC examples use.
AucEstimate aucOf(const RankedScores& scores, double confidence = 0.95)
{
    auto outcome = empiricalAuc(scores, confidence);
    if (auto* problem = std::get_if<RocProblem>(&outcome))
        qFatal("%s", problem->message.c_str());
    return std::get<AucEstimate>(outcome);
}

std::vector<double> numbers(const QJsonArray& array)
{
    std::vector<double> values;
    for (const auto& value : array)
        values.push_back(value.isString() ? value.toString().toDouble() : value.toDouble());
    return values;
}

// Only the exact text "lower" selects LowerIsPositive; any other value, a missing one included,
// gives HigherIsPositive.
ScoreDirection directionOf(const QJsonValue& value)
{
    return value.toString() == "lower" ? ScoreDirection::LowerIsPositive : ScoreDirection::HigherIsPositive;
}

// Data files are found under the directory named by VARNELLE_TEST_DATA. A file that cannot be
// opened aborts the run; a file that is not valid JSON yields an empty object.
QJsonObject readJson(const QString& name)
{
    QFile file(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/" + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(file.fileName()));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The aSAH data as pROC ships it: outcome 1 for a poor outcome, and three markers.
struct Asah {
    // One entry per data row, in file order; 1 marks the case as having the condition, and any
    // other value marks it as not having it.
    std::vector<int> outcome;
    // Keyed by the header's column name; each vector runs parallel to outcome, one value per case.
    std::map<QString, std::vector<double>> scores;

    // Returns the cases with the condition first and those without second, keeping file order
    // within each class. An unknown name makes at() throw std::out_of_range.
    std::pair<std::vector<double>, std::vector<double>> split(const QString& score) const
    {
        std::pair<std::vector<double>, std::vector<double>> classes;
        const std::vector<double>& values = scores.at(score);
        for (std::size_t i = 0; i < outcome.size(); ++i)
            (outcome[i] == 1 ? classes.first : classes.second).push_back(values[i]);
        return classes;
    }
    // Adds the cases one at a time in file order, so any case number the builder reports is the
    // case's position in the file. A refused case aborts the run.
    RankedScores ranked(const QString& score, ScoreDirection direction) const
    {
        RankedScoresBuilder builder(direction);
        for (std::size_t i = 0; i < outcome.size(); ++i)
            if (auto problem = builder.add(outcome[i] == 1, scores.at(score)[i]))
                qFatal("%s", problem->message.c_str());
        // With every add accepted, finish is expected to give RankedScores; if it gave a
        // RocProblem, std::get would throw std::bad_variant_access.
        auto outcome = builder.finish();
        return std::move(std::get<RankedScores>(outcome));
    }
};

// The first column is taken as the outcome and every later column as a score named by its header
// field. Quotes are stripped from the header line only, so data fields are read as plain numbers.
Asah readAsah()
{
    QFile file(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/asah.csv");
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open asah.csv");
    Asah data;
    // trimmed() drops the line ending, LF or CR LF, before the line is split.
    const QStringList header = QString::fromUtf8(file.readLine()).trimmed().remove('"').split(',');
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(',');
        // Skips rows whose field count differs from the header's, such as a blank line, which
        // splits into a single empty field.
        if (fields.size() != header.size())
            continue;
        data.outcome.push_back(fields[0].toInt());
        for (qsizetype i = 1; i < header.size(); ++i)
            data.scores[header[i]].push_back(fields[i].toDouble());
    }
    return data;
}

// Every number a result holds is finite.
bool allFinite(const AucEstimate& estimate)
{
    // An absent optional counts as finite, since there is no number to check.
    const auto finite = [](const std::optional<double>& x) { return !x || std::isfinite(*x); };
    return std::isfinite(estimate.auc) && finite(estimate.se) &&
        (!estimate.ci || (std::isfinite(estimate.ci->low) && std::isfinite(estimate.ci->high)));
}

} // namespace

// QTEST_APPLESS_MAIN builds a single instance, so the data members below are read once, before any
// slot runs, and a missing file stops the run before any test starts.
class TestRocScores : public QObject {
    Q_OBJECT

private slots:
    // For each _data slot, QTest runs the slot of the same name without the suffix once per row
    // added.
    void aucMatchesProc_data();
    void aucMatchesProc();
    void pairedTestMatchesProc_data();
    void pairedTestMatchesProc();
    void cutoffCountsMatchProc();
    void independentReference_data();
    void independentReference();
    void areaIsTheTrapezoidThroughThePoints();
    void tablesWithoutOrdinaryAnswers_data();
    void tablesWithoutOrdinaryAnswers();
    void inputProblems();
    void pairedInputProblems();
    void cutoffRowsGoThroughAnalyse();
    void renderedTableMatchesTheVisitOnAnyNumberOfThreads();
    void aWriteThatFailsLetsTheThreadsGo();
    void settingsThatAnalyseRefusesAreAProblem();
    void cutoffCsvHoldsEveryRow_data();
    void cutoffCsvHoldsEveryRow();
    void tableRowsAreAnalysesOwnToTheBit_data();
    void tableRowsAreAnalysesOwnToTheBit();
    void tablesOfTwoScoresInOneFile();
    void readersShareRankedScoresAcrossThreads();
    void oneThreadRanksAFileAlike();

private:
    // Shared by the tests that check against pROC's aSAH data, read through readAsah with its
    // column names as keys.
    Asah asah_ = readAsah();
    // Holds pROC's areas, intervals, paired tests and s100b cut-offs as written by the R script.
    QJsonObject proc_ = readJson("roc_proc_reference.json");
};

void TestRocScores::aucMatchesProc_data()
{
    QTest::addColumn<QJsonObject>("reference");
    // pROC's own documentation prints for roc(aSAH$outcome, aSAH$s100b) an
    // area of 0.7314 with the DeLong interval 0.6301-0.8326; every digit of
    // it and of the other markers is checked here.
    for (const auto& entry : proc_["aucs"].toArray()) {
        const QJsonObject object = entry.toObject();
        // Score, direction and confidence together make each row name distinct in the test output.
        const QString name = object["score"].toString() + " " + object["direction"].toString() + " at " +
            QString::number(object["confidence"].toDouble());
        QTest::newRow(qPrintable(name)) << object;
    }
}

void TestRocScores::aucMatchesProc()
{
    QFETCH(QJsonObject, reference);
    // Ranked through the builder, the same path a score file takes, in the direction pROC was
    // given for this row.
    const RankedScores scores = asah_.ranked(reference["score"].toString(), directionOf(reference["direction"]));
    const AucEstimate estimate = aucOf(scores, reference["confidence"].toDouble());
    // In the aSAH data as read, 41 cases have a poor outcome and 72 a good one. The counts are
    // held as doubles, hence 41.0.
    QCOMPARE(estimate.positives, 41.0);
    QCOMPARE(estimate.negatives, 72.0);
    QVERIFY2(close(estimate.auc, reference["auc"].toDouble()),
        qPrintable(differs("auc", estimate.auc, reference["auc"].toDouble())));
    // With more than one case in each class, a DeLong standard error and interval are expected; a
    // class with a single case leaves both absent, as tablesWithoutOrdinaryAnswers shows.
    QVERIFY(estimate.se && estimate.ci);
    QVERIFY2(close(*estimate.se, reference["se"].toDouble()),
        qPrintable(differs("se", *estimate.se, reference["se"].toDouble())));
    const QJsonArray ci = reference["ci"].toArray();
    QVERIFY2(
        close(estimate.ci->low, ci[0].toDouble()), qPrintable(differs("ci low", estimate.ci->low, ci[0].toDouble())));
    QVERIFY2(close(estimate.ci->high, ci[1].toDouble()),
        qPrintable(differs("ci high", estimate.ci->high, ci[1].toDouble())));
}

void TestRocScores::pairedTestMatchesProc_data()
{
    QTest::addColumn<QJsonObject>("reference");
    // pROC's documentation of roc.test: wfns against s100b, DeLong's test
    // for two correlated ROC curves, Z = 2.209, p-value = 0.02718.
    for (const auto& entry : proc_["paired"].toArray()) {
        const QJsonObject object = entry.toObject();
        QTest::newRow(qPrintable(object["first"].toString() + " against " + object["second"].toString())) << object;
    }
}

void TestRocScores::pairedTestMatchesProc()
{
    QFETCH(QJsonObject, reference);
    // Both markers are ranked with higher scores as positive, whatever the reference row says, and
    // compared at the reference's level.
    const RankedScores first = asah_.ranked(reference["first"].toString(), ScoreDirection::HigherIsPositive);
    const RankedScores second = asah_.ranked(reference["second"].toString(), ScoreDirection::HigherIsPositive);
    auto outcome = comparePaired(first, second, reference["confidence"].toDouble());
    QVERIFY(std::holds_alternative<PairedComparison>(outcome));
    const PairedComparison& comparison = std::get<PairedComparison>(outcome);
    QVERIFY(comparison.se && comparison.z && comparison.p && comparison.ci);
    const std::pair<const char*, double> checks[] = {
        {"difference", comparison.difference},
        {"se", *comparison.se},
        {"z", *comparison.z},
        {"p", *comparison.p},
    };
    // The tolerance is looser here, 1e-12, because z, p and the interval each pass through the
    // difference and its standard error.
    for (const auto& [key, got] : checks)
        QVERIFY2(
            close(got, reference[key].toDouble(), 1e-12), qPrintable(differs(key, got, reference[key].toDouble())));
    const QJsonArray ci = reference["ci"].toArray();
    QVERIFY(close(comparison.ci->low, ci[0].toDouble(), 1e-12));
    QVERIFY(close(comparison.ci->high, ci[1].toDouble(), 1e-12));
    // This pair has no degenerate case, so the comparison should carry no notes.
    QVERIFY(comparison.notes.empty());
}

void TestRocScores::cutoffCountsMatchProc()
{
    // pROC's thresholds lie midway between scores and run from every case
    // positive upwards; ours are the scores themselves, from the strictest
    // down, so its rows are ours in the opposite order.
    const RankedScores scores = asah_.ranked("s100b", ScoreDirection::HigherIsPositive);
    std::vector<std::array<std::uint64_t, 4>> ours;
    // Called once per distinct threshold, strictest first; the four counts are stored in pROC's
    // column order: TP, FN, FP, TN.
    forEachCutoff(scores, [&](const Cutoff& cutoff) {
        ours.push_back({cutoff.truePositives, cutoff.falseNegatives, cutoff.falsePositives, cutoff.trueNegatives});
    });
    const QJsonArray theirs = proc_["s100b_cutoffs_from_all_positive"].toArray();
    // The row counts must agree before any row is compared, so a missing or extra threshold fails
    // here.
    QCOMPARE(ours.size(), static_cast<std::size_t>(theirs.size()));
    for (qsizetype i = 0; i < theirs.size(); ++i) {
        const std::vector<double> row = numbers(theirs[i].toArray());
        // Reverses the order: pROC's first row (every case positive) is matched against our last
        // row, pROC's second against our next-to-last, and so on.
        const auto& mine = ours[ours.size() - 1 - static_cast<std::size_t>(i)];
        for (std::size_t cell = 0; cell < 4; ++cell)
            QCOMPARE(static_cast<double>(mine[cell]), row[cell]);
    }

    // largestYouden picks the cut-off with the greatest sensitivity + specificity − 1; both of its
    // rates are compared exactly with pROC's.
    const YoudenCutoff youden = largestYouden(scores);
    QCOMPARE(youden.sensitivity, proc_["s100b_youden"].toObject()["sensitivity"].toDouble());
    QCOMPARE(youden.specificity, proc_["s100b_youden"].toObject()["specificity"].toDouble());
    QCOMPARE(youden.cutoff.threshold, 0.22); // the lowest score of those it calls positive
}

void TestRocScores::independentReference_data()
{
    QTest::addColumn<QJsonObject>("reference");
    QFile file(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/roc_reference.jsonl");
    QVERIFY(file.open(QIODevice::ReadOnly));
    int cases = 0;
    while (!file.atEnd()) {
        const QJsonObject object = QJsonDocument::fromJson(file.readLine()).object();
        const QString kind = object["kind"].toString();
        if (kind == "scores" || kind == "paired") {
            QTest::newRow(qPrintable(object["name"].toString())) << object;
            ++cases;
        }
    }
    // Requires at least eight rows, so that a truncated or mostly unrelated file cannot pass with
    // almost nothing checked.
    QVERIFY(cases >= 8);
}

void TestRocScores::independentReference()
{
    QFETCH(QJsonObject, reference);
    const QJsonObject expect = reference["expect"].toObject();
    const double confidence = reference["confidence"].toString().toDouble();
    const ScoreDirection direction = directionOf(reference["direction"]);

    if (reference["kind"].toString() == "paired") {
        // Indexed by the truth value: [1] collects cases with the condition and [0] those without,
        // one pair for each score.
        std::vector<double> first[2];
        std::vector<double> second[2];
        const std::vector<double> a = numbers(reference["first"].toArray());
        const std::vector<double> b = numbers(reference["second"].toArray());
        const QJsonArray truth = reference["truth"].toArray();
        for (qsizetype i = 0; i < truth.size(); ++i) {
            // The same case goes into the same class under both scores, which comparePaired
            // requires (see pairedInputProblems).
            first[truth[i].toInt()].push_back(a[static_cast<std::size_t>(i)]);
            second[truth[i].toInt()].push_back(b[static_cast<std::size_t>(i)]);
        }
        auto outcome = comparePaired(
            rankedOrFail(first[1], first[0], direction), rankedOrFail(second[1], second[0], direction), confidence);
        QVERIFY(std::holds_alternative<PairedComparison>(outcome));
        const PairedComparison& comparison = std::get<PairedComparison>(outcome);
        QVERIFY(comparison.se && comparison.z && comparison.p && comparison.ci);
        // Only the interval's lower end goes in this table; the upper end is checked on its own
        // after the loop.
        const std::pair<const char*, double> checks[] = {{"first_auc", comparison.first.auc},
            {"second_auc", comparison.second.auc}, {"difference", comparison.difference}, {"se", *comparison.se},
            {"z", *comparison.z}, {"p", *comparison.p}, {"ci", comparison.ci->low}};
        for (const auto& [key, got] : checks) {
            // The expected "ci" is a two-element array rather than a single value, so its first
            // element is taken here.
            const QJsonValue want = key == std::string("ci") ? expect[key].toArray()[0] : expect[key];
            QVERIFY2(close(got, want.toString().toDouble()), qPrintable(differs(key, got, want.toString().toDouble())));
        }
        QVERIFY(close(comparison.ci->high, expect["ci"].toArray()[1].toString().toDouble()));
        return;
    }

    const RankedScores scores =
        rankedOrFail(numbers(reference["positives"].toArray()), numbers(reference["negatives"].toArray()), direction);
    const AucEstimate estimate = aucOf(scores, confidence);
    QVERIFY2(close(estimate.auc, expect["auc"].toString().toDouble()),
        qPrintable(differs("auc", estimate.auc, expect["auc"].toString().toDouble())));
    QVERIFY(estimate.se && estimate.ci);
    QVERIFY2(close(*estimate.se, expect["auc_se"].toString().toDouble()),
        qPrintable(differs("se", *estimate.se, expect["auc_se"].toString().toDouble())));
    const std::vector<double> ci = numbers(expect["auc_ci"].toArray());
    QVERIFY(close(estimate.ci->low, ci[0]) && close(estimate.ci->high, ci[1]));

    // Each expected row holds the threshold followed by TP, FN, FP and TN, in the order
    // forEachCutoff visits the thresholds.
    const QJsonArray rows = expect["cutoffs"].toArray();
    qsizetype row = 0;
    forEachCutoff(scores, [&](const Cutoff& cutoff) {
        const std::vector<double> want = numbers(rows[row++].toArray());
        QCOMPARE(cutoff.threshold, want[0]);
        QCOMPARE(static_cast<double>(cutoff.truePositives), want[1]);
        QCOMPARE(static_cast<double>(cutoff.falseNegatives), want[2]);
        QCOMPARE(static_cast<double>(cutoff.falsePositives), want[3]);
        QCOMPARE(static_cast<double>(cutoff.trueNegatives), want[4]);
    });
    // Checking the final index ensures no expected row was left unvisited.
    QCOMPARE(row, rows.size());

    const QJsonObject best = expect["youden"].toObject();
    const YoudenCutoff youden = largestYouden(scores);
    // The threshold is one of the input scores, so it is compared exactly; the three rates are
    // compared within the tolerance.
    QCOMPARE(youden.cutoff.threshold, best["threshold"].toString().toDouble());
    QVERIFY(close(youden.sensitivity, best["sensitivity"].toString().toDouble()));
    QVERIFY(close(youden.specificity, best["specificity"].toString().toDouble()));
    QVERIFY(close(youden.youdenJ, best["youden_j"].toString().toDouble()));
}

void TestRocScores::areaIsTheTrapezoidThroughThePoints()
{
    // The Mann–Whitney area with ties counting one half is the trapezoidal
    // area under the empirical curve (Bamber 1975), whatever the ties.
    std::mt19937 generator(20261215);
    for (int trial = 0; trial < 50; ++trial) {
        // Each class gets 1 to 40 cases.
        std::uniform_int_distribution<int> size(1, 40);
        // Even trials draw from five levels only (0 to 1 in steps of 0.25), so ties within and
        // across classes are common; odd trials draw from 1001 levels.
        std::uniform_int_distribution<int> level(0, trial % 2 == 0 ? 4 : 1000);
        std::vector<double> classes[2];
        for (auto& values : classes) {
            values.resize(static_cast<std::size_t>(size(generator)));
            for (double& value : values)
                value = level(generator) * 0.25;
        }
        // Every third trial uses lower-is-positive, so both directions are covered.
        const auto direction = trial % 3 == 0 ? ScoreDirection::LowerIsPositive : ScoreDirection::HigherIsPositive;
        const RankedScores scores = rankedOrFail(classes[0], classes[1], direction);
        // The curve starts at (0, 0). Each cut-off adds the trapezoid from the previous point, and
        // the last, least strict cut-off reaches (1, 1). For example, with positives {2} and
        // negatives {1, 2}: 0.5·(1+0)/2 + 0.5·(1+1)/2 = 0.75, which matches the Mann–Whitney (1 +
        // ½)/2.
        double area = 0;
        double previousFalse = 0;
        double previousTrue = 0;
        forEachCutoff(scores, [&](const Cutoff& cutoff) {
            const double truePositiveRate = cutoff.sensitivity();
            const double falsePositiveRate = cutoff.falsePositiveRate();
            area += (falsePositiveRate - previousFalse) * (truePositiveRate + previousTrue) / 2;
            previousFalse = falsePositiveRate;
            previousTrue = truePositiveRate;
        });
        // 1e-12 allows for the trapezoid sum gathering rounding error in a different order from
        // the area's own computation.
        QVERIFY2(close(aucOf(scores).auc, area, 1e-12), qPrintable(differs("auc", aucOf(scores).auc, area)));
    }
}

void TestRocScores::tablesWithoutOrdinaryAnswers_data()
{
    QTest::addColumn<std::vector<double>>("positives");
    QTest::addColumn<std::vector<double>>("negatives");
    QTest::addColumn<ScoreDirection>("direction");
    QTest::addColumn<double>("auc");
    QTest::addColumn<double>("se"); // NaN: absent
    QTest::addColumn<QString>("note"); // a part of the note expected, or empty for none

    // NaN in the se column marks a standard error and interval that should be absent.
    const double absent = std::numeric_limits<double>::quiet_NaN();
    const auto higher = ScoreDirection::HigherIsPositive;
    const auto lower = ScoreDirection::LowerIsPositive;
    QTest::newRow("perfect separation") << std::vector<double>{5, 6, 7} << std::vector<double>{1, 2, 3} << higher << 1.0
                                        << 0.0 << "so the area is 1 and its DeLong standard error 0";
    QTest::newRow("perfect separation, lower is positive")
        << std::vector<double>{1, 2, 3} << std::vector<double>{5, 6, 7} << lower << 1.0 << 0.0
        << "interval shrinks to a point";
    // With higher-is-positive, every positive scoring below every negative gives an area of 0, and
    // the note names the option that would reverse the direction.
    QTest::newRow("reversed separation") << std::vector<double>{1, 2, 3} << std::vector<double>{5, 6, 7} << higher
                                         << 0.0 << 0.0 << "give --lower-is-positive";
    QTest::newRow("reversed separation, lower is positive")
        << std::vector<double>{5, 6, 7} << std::vector<double>{1, 2, 3} << lower << 0.0 << 0.0
        << "leave out --lower-is-positive";
    // All scores tie: every pair counts one half, giving an area of 0.5 with a standard error of
    // 0.
    QTest::newRow("all scores equal") << std::vector<double>{4, 4, 4} << std::vector<double>{4, 4} << higher << 0.5
                                      << 0.0 << "does not tell the classes apart";
    // Placements 0, 1/3, 1/6 and 1/2, 0, 0: Var = (1/36)/3 + (1/12)/3 = 1/27.
    QTest::newRow("below one half") << std::vector<double>{1, 3, 2} << std::vector<double>{2, 4, 5} << higher << 1.5 / 9
                                    << std::sqrt(1.0 / 27) << "The area is below 0.5";
    // With a single case in one class there is no DeLong variance, so the standard error and
    // interval are absent but the area is still given.
    QTest::newRow("one case with the condition") << std::vector<double>{3} << std::vector<double>{1, 2, 4, 5} << higher
                                                 << 0.5 << absent << "There is only one case with the condition";
    QTest::newRow("one case without the condition")
        << std::vector<double>{1, 2, 4, 5} << std::vector<double>{3} << higher << 0.5 << absent
        << "There is only one case without the condition";
    QTest::newRow("one case of each") << std::vector<double>{3} << std::vector<double>{3} << higher << 0.5 << absent
                                      << "cannot be estimated";
    // Placements 1/4, 3/4 in both classes: Var = (1/8)/2 + (1/8)/2.
    QTest::newRow("ties only across classes")
        << std::vector<double>{1, 2} << std::vector<double>{1, 2} << higher << 0.5 << std::sqrt(0.125) << QString();
}

void TestRocScores::tablesWithoutOrdinaryAnswers()
{
    QFETCH(std::vector<double>, positives);
    QFETCH(std::vector<double>, negatives);
    QFETCH(ScoreDirection, direction);
    QFETCH(double, auc);
    QFETCH(double, se);
    QFETCH(QString, note);
    const AucEstimate estimate = aucOf(rankedOrFail(positives, negatives, direction));
    QVERIFY(allFinite(estimate));
    QVERIFY(close(estimate.auc, auc));
    // A standard error and an interval are expected together, both present or both absent.
    QCOMPARE(estimate.se.has_value(), !std::isnan(se));
    QCOMPARE(estimate.ci.has_value(), !std::isnan(se));
    if (estimate.se) {
        QVERIFY2(close(*estimate.se, se), qPrintable(differs("se", *estimate.se, se)));
        // The interval must contain the area and stay within [0, 1], including the zero-width
        // intervals at 0 and 1.
        QVERIFY(estimate.ci->low <= estimate.auc && estimate.auc <= estimate.ci->high);
        QVERIFY(estimate.ci->low >= 0 && estimate.ci->high <= 1);
    }
    QString notes;
    // Notes are joined with newlines so that one substring check covers all of them.
    for (const std::string& text : estimate.notes)
        notes += QString::fromStdString(text) + "\n";
    // An empty expectation requires no notes at all, not just the absence of a particular one.
    if (note.isEmpty())
        QVERIFY2(notes.isEmpty(), qPrintable(notes));
    else
        QVERIFY2(notes.contains(note), qPrintable(notes));
}

void TestRocScores::inputProblems()
{
    const auto problemOf = [](const std::vector<double>& positives, const std::vector<double>& negatives) {
        auto outcome = rankScores(positives, negatives, ScoreDirection::HigherIsPositive);
        const auto* problem = std::get_if<RocProblem>(&outcome);
        return problem ? QString::fromStdString(problem->message) : QString();
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Cases are numbered from 1, those with the condition first: in {1, NaN} and {0}, the NaN is
    // case 2.
    QCOMPARE(problemOf({1, nan}, {0}), "The score of case 2 is not a number; every score must be a finite number.");
    // Here the positive 1 is case 1 and the negatives 0 and −∞ are cases 2 and 3, so the infinity
    // is case 3.
    QCOMPARE(problemOf({1}, {0, -infinity}), "The score of case 3 is infinite; every score must be a finite number.");
    QCOMPARE(problemOf({}, {0, 1}),
        "There are no cases with the condition; an ROC analysis needs at least one case "
        "with the condition and one without.");
    QCOMPARE(problemOf({0, 1}, {}),
        "There are no cases without the condition; an ROC analysis needs at least one "
        "case with the condition and one without.");

    // The refused case is left out, and the builder goes on.
    RankedScoresBuilder builder;
    QVERIFY(!builder.add(true, 2));
    // add returns a problem, which tests as true, for a refused score and nothing for an accepted
    // one.
    QVERIFY(builder.add(false, nan));
    QVERIFY(!builder.add(false, 1));
    // Only the two accepted cases count, and finish still succeeds without the refused one.
    QCOMPARE(builder.added(), std::uint64_t{2});
    QVERIFY(std::holds_alternative<RankedScores>(builder.finish()));

    const RankedScores scores = rankedOrFail({2, 3}, {1, 2}, ScoreDirection::HigherIsPositive);
    // The level must be a number strictly between 0 and 1; both ends, NaN and a negative value are
    // all refused with the same advice.
    for (const double confidence : {0.0, 1.0, nan, -0.5}) {
        auto outcome = empiricalAuc(scores, confidence);
        QVERIFY(std::holds_alternative<RocProblem>(outcome));
        QVERIFY(std::get<RocProblem>(outcome).message.find("use a level such as 0.95") != std::string::npos);
    }
}

void TestRocScores::pairedInputProblems()
{
    const auto higher = ScoreDirection::HigherIsPositive;
    const RankedScores three = rankedOrFail({3, 4, 5}, {1, 2}, higher);
    // Both sets have five cases in total, but split 3/2 and 2/3, so the class counts differ and
    // the comparison is refused.
    const RankedScores two = rankedOrFail({3, 4}, {1, 2, 5}, higher);
    auto outcome = comparePaired(three, two, 0.95);
    QVERIFY(std::holds_alternative<RocProblem>(outcome));
    QCOMPARE(QString::fromStdString(std::get<RocProblem>(outcome).message),
        "The two scores must be measured on the same cases, but the first has 3 with the condition and 2 without "
        "and the second 2 with the condition and 3 without.");

    // The same counts, but case 2 (numbered from 1) changes class between the columns.
    RankedScoresBuilder first(higher);
    RankedScoresBuilder second(higher);
    // The scores are 0, 1, 2, 3 under both columns. Each column has two cases of each class, but
    // cases 2 and 3 swap classes; the message is expected to name case 2.
    const bool firstClasses[] = {true, true, false, false};
    const bool secondClasses[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!first.add(firstClasses[i], i));
        QVERIFY(!second.add(secondClasses[i], i));
    }
    auto a = first.finish();
    auto b = second.finish();
    outcome = comparePaired(std::get<RankedScores>(a), std::get<RankedScores>(b), 0.95);
    QVERIFY(std::holds_alternative<RocProblem>(outcome));
    QVERIFY(std::get<RocProblem>(outcome).message.starts_with("Case 2 has the condition under one score"));

    // One case with the condition: no standard error, and no test.
    const RankedScores one = rankedOrFail({3}, {1, 2}, higher);
    const RankedScores other = rankedOrFail({2}, {1, 3}, higher);
    outcome = comparePaired(one, other, 0.95);
    const auto& single = std::get<PairedComparison>(outcome);
    // With one case with the condition there is no standard error, so the z, p and interval that
    // depend on it are all absent.
    QVERIFY(!single.se && !single.z && !single.p && !single.ci);
    QCOMPARE(single.difference, 1.0 - 0.5);
    QVERIFY(!single.notes.empty());

    // The same score twice: a difference of 0 with no spread, and no test.
    outcome = comparePaired(three, three, 0.95);
    const auto& same = std::get<PairedComparison>(outcome);
    QCOMPARE(same.difference, 0.0);
    QVERIFY(same.se && *same.se == 0 && !same.z && !same.p);
    QVERIFY(!same.notes.empty());
}

void TestRocScores::cutoffRowsGoThroughAnalyse()
{
    // Every row holds what analyse() finds for that cut-off's four counts, so
    // the table and the 2×2 analysis can never disagree.
    const auto& [poor, good] = asah_.split("ndka");
    const RankedScores scores = rankedOrFail(poor, good, ScoreDirection::LowerIsPositive);
    CutoffSettings settings;
    settings.options.interval = IntervalMethod::Exact;
    settings.options.confidence = 0.9;
    settings.baseRate = 0.2;
    std::uint64_t visited = 0;
    double previousThreshold = -std::numeric_limits<double>::infinity();
    // The visitor runs once per row; on success the result holds the number of rows visited.
    auto outcome = visitCutoffs(scores, settings, [&](const CutoffRow& row) {
        ++visited;
        const Cutoff& cutoff = row.cutoff;
        // Under lower-is-positive the strictest threshold is the lowest score, so thresholds rise
        // from row to row.
        QVERIFY(cutoff.threshold > previousThreshold); // lower is positive: the strictest is the lowest
        previousThreshold = cutoff.threshold;
        QCOMPARE(cutoff.truePositives + cutoff.falseNegatives, std::uint64_t{41});
        QCOMPARE(cutoff.falsePositives + cutoff.trueNegatives, std::uint64_t{72});
        // The reference analysis builds a 2×2 table from the four counts converted to doubles,
        // with the same base rate and options as the cut-off table.
        const auto expected = analyse(
            CaseInput{Counts{static_cast<double>(cutoff.truePositives), static_cast<double>(cutoff.falseNegatives),
                          static_cast<double>(cutoff.falsePositives), static_cast<double>(cutoff.trueNegatives)},
                0.2},
            settings.options);
        QStringList ours;
        QStringList theirs;
        // Builds a visitor that writes each field as key=value: optional numbers and intervals
        // with 17 digits or "absent", and fields of any other type as the key alone.
        const auto collect = [](QStringList& into) {
            return [&into](std::string_view key, const auto& value) {
                using T = std::remove_cv_t<std::remove_reference_t<decltype(value)>>;
                QString text = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())) + "=";
                if constexpr (std::is_same_v<T, std::optional<double>>)
                    text += value ? QString::number(*value, 'g', 17) : "absent";
                else if constexpr (std::is_same_v<T, std::optional<Interval>>)
                    text += value ? QString::number(value->low, 'g', 17) + "," + QString::number(value->high, 'g', 17)
                                  : "absent";
                into << text;
            };
        };
        visitResultFields(row.measures, collect(ours));
        visitResultFields(std::get<AnalysisResult>(expected), collect(theirs));
        // The lists are compared in order, so the field names, their order and every printed value
        // must all agree.
        QCOMPARE(ours, theirs);
        QCOMPARE(row.measures.notes, std::get<AnalysisResult>(expected).notes);
        QCOMPARE(row.youdenJ, row.measures.sensitivity + row.measures.specificity - 1);
    });
    QCOMPARE(std::get<std::uint64_t>(outcome), visited);
    // forEachCutoff returns the number of distinct thresholds, which must equal the number of rows
    // visitCutoffs produced.
    std::uint64_t distinct = forEachCutoff(scores, [](const Cutoff&) {});
    QCOMPARE(visited, distinct);
}

void TestRocScores::renderedTableMatchesTheVisitOnAnyNumberOfThreads()
{
    // Enough distinct scores for several blocks of work, with ties.
    std::mt19937 generator(7);
    std::normal_distribution<double> normal;
    std::vector<double> classes[2];
    // 3000 cases with the condition are shifted up by 1 and 6000 are not; rounding to four
    // decimals creates ties.
    for (int i = 0; i < 9000; ++i)
        classes[i % 3 == 0 ? 0 : 1].push_back(std::round((normal(generator) + (i % 3 == 0 ? 1 : 0)) * 1e4) / 1e4);
    const RankedScores scores = rankedOrFail(classes[0], classes[1], ScoreDirection::HigherIsPositive);
    CutoffSettings settings;
    settings.baseRate = 0.1;
    // std::to_string prints six decimals, and an absent PPV is printed as −1, so every row yields
    // text even without a value.
    const auto line = [](const CutoffRow& row, std::string& out) {
        out += std::to_string(row.cutoff.threshold) + "," + std::to_string(row.cutoff.truePositives) + "," +
            std::to_string(row.cutoff.falsePositives) + "," + std::to_string(row.measures.ppv.value_or(-1)) + "\n";
    };

    std::string sequential;
    visitCutoffs(scores, settings, [&](const CutoffRow& row) { line(row, sequential); });
    // More than 4000 rows ensures that the work is split into several blocks.
    QVERIFY(std::count(sequential.begin(), sequential.end(), '\n') > 4000);
    // For each thread count, the pieces written must join into exactly the sequential text, so
    // blocks reach the writer in threshold order whichever thread finishes first.
    for (const unsigned threads : {1U, 2U, 3U, 8U}) {
        std::string rendered;
        auto outcome = renderCutoffs(scores, settings, threads, line, [&](std::string_view text) { rendered += text; });
        QCOMPARE(std::get<std::uint64_t>(outcome),
            static_cast<std::uint64_t>(std::count(sequential.begin(), sequential.end(), '\n')));
        QVERIFY2(rendered == sequential, qPrintable(QStringLiteral("%1 threads").arg(threads)));
    }
}

void TestRocScores::aWriteThatFailsLetsTheThreadsGo()
{
    // About thirty blocks, more than the threads may render ahead of the
    // writing, so that they wait for room when the first write fails (a full
    // disk, say): the failure must reach the caller, not leave it waiting on
    // them for ever.
    std::vector<double> positives;
    std::vector<double> negatives;
    // 60000 distinct scores alternating between the classes give 60000 cut-offs, one per score.
    for (int i = 0; i < 60000; ++i)
        (i % 2 == 0 ? positives : negatives).push_back(i);
    const RankedScores scores = rankedOrFail(positives, negatives, ScoreDirection::HigherIsPositive);
    for (const unsigned threads : {2U, 3U}) {
        int writes = 0;
        bool failed = false;
        try {
            // Each row renders as a single character; the writer throws on its first call.
            renderCutoffs(
                scores, CutoffSettings{}, threads, [](const CutoffRow&, std::string& text) { text += 'x'; },
                [&](std::string_view) {
                    ++writes;
                    throw std::runtime_error("No space left on device");
                });
        } catch (const std::runtime_error&) {
            failed = true;
        }
        QVERIFY2(failed, qPrintable(QStringLiteral("%1 threads").arg(threads)));
        // Exactly one write: after the failure no further block is written, and the exception is
        // what reaches the caller.
        QCOMPARE(writes, 1);
    }
}

void TestRocScores::settingsThatAnalyseRefusesAreAProblem()
{
    const RankedScores scores = rankedOrFail({2, 3}, {1, 2}, ScoreDirection::HigherIsPositive);
    CutoffSettings settings;
    // A base rate outside [0, 1] is refused before any row is visited.
    settings.baseRate = 1.5;
    int rows = 0;
    auto outcome = visitCutoffs(scores, settings, [&](const CutoffRow&) { ++rows; });
    QVERIFY(std::holds_alternative<RocProblem>(outcome));
    QCOMPARE(QString::fromStdString(std::get<RocProblem>(outcome).message), "base rate: 1.5 is not between 0 and 1.");
    // The base rate is cleared so that the level of 2 is the only setting left to be refused.
    settings.baseRate.reset();
    settings.options.confidence = 2;
    outcome = renderCutoffs(
        scores, settings, 2, [&](const CutoffRow&, std::string&) { ++rows; }, [](std::string_view) {});
    QVERIFY(std::holds_alternative<RocProblem>(outcome));
    // Across both calls, neither the visitor nor the line renderer ran.
    QCOMPARE(rows, 0);
}

void TestRocScores::cutoffCsvHoldsEveryRow_data()
{
    QTest::addColumn<std::optional<double>>("baseRate");
    QTest::addColumn<unsigned>("threads");
    QTest::newRow("without a base rate") << std::optional<double>() << 1U;
    QTest::newRow("with a base rate, on two threads") << std::optional<double>(0.3) << 2U;
}

void TestRocScores::cutoffCsvHoldsEveryRow()
{
    QFETCH(std::optional<double>, baseRate);
    QFETCH(unsigned, threads);
    // Eight cases with the condition and ten without, whose union holds twelve distinct scores
    // from 0.9 down to 0.05: one row for each.
    const RankedScores scores = rankedOrFail({0.9, 0.8, 0.8, 0.7, 0.55, 0.55, 0.4, 0.3},
        {0.8, 0.6, 0.55, 0.5, 0.4, 0.4, 0.35, 0.2, 0.1, 0.05}, ScoreDirection::HigherIsPositive);
    CutoffSettings settings;
    settings.baseRate = baseRate;
    std::ostringstream out;
    auto written = writeCutoffCsv(scores, settings, threads, out);
    QCOMPARE(std::get<std::uint64_t>(written), std::uint64_t{12});

    // Splitting on CR LF leaves an empty last element because the final line also ends in CR LF.
    QStringList lines = QString::fromStdString(out.str()).split("\r\n");
    QCOMPARE(lines.takeLast(), QString()); // every line ends in CR LF
    QString header = "direction,threshold,true_positives,false_negatives,false_positives,true_negatives,"
                     "sensitivity,sensitivity_ci_low,sensitivity_ci_high,specificity,specificity_ci_low,"
                     "specificity_ci_high,lr_positive,lr_negative,youden_j";
    if (baseRate)
        header += ",ppv,npv";
    QCOMPARE(lines.takeFirst(), header);
    QCOMPARE(lines.size(), 12);
    // Every row says which end of the scale its threshold calls positive.
    for (QString& line : lines) {
        QVERIFY2(line.startsWith("higher,"), qPrintable(line));
        // Removes "higher," (seven characters), so the field indices below start at the threshold.
        line.remove(0, 7);
    }
    // The strictest threshold has no false positives: LR+ is infinite and its field empty.
    QVERIFY2(lines[0].startsWith("0.9,1,7,0,10,0.125,"), qPrintable(lines[0]));
    // After the direction is removed, field 11 is LR+. With specificity 1 it is 0.125/0, which is
    // infinite.
    QCOMPARE(lines[0].split(',')[11], QString());

    // Each field reads back as exactly the value the row holds.
    qsizetype index = 0;
    visitCutoffs(scores, settings, [&](const CutoffRow& row) {
        const QStringList fields = lines[index++].split(',');
        // Fourteen fields without a base rate; sixteen with the extra PPV and NPV columns.
        QCOMPARE(fields.size(), baseRate ? 16 : 14);
        const AnalysisResult& m = row.measures;
        const std::optional<double> expected[] = {row.cutoff.threshold, static_cast<double>(row.cutoff.truePositives),
            static_cast<double>(row.cutoff.falseNegatives), static_cast<double>(row.cutoff.falsePositives),
            static_cast<double>(row.cutoff.trueNegatives), m.sensitivity, m.sensitivityCi->low, m.sensitivityCi->high,
            m.specificity, m.specificityCi->low, m.specificityCi->high, m.lrPositive, m.lrNegative, row.youdenJ, m.ppv,
            m.npv};
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const std::optional<double>& want = expected[i];
            // An infinite ratio is an empty field, as an absent one.
            QCOMPARE(fields[i].isEmpty(), !want.has_value() || std::isinf(*want));
            if (want && !std::isinf(*want))
                QCOMPARE(fields[i].toDouble(), *want);
        }
    });

    // A negative base rate is refused before anything is written, not even the header.
    settings.baseRate = -0.1;
    std::ostringstream refused;
    written = writeCutoffCsv(scores, settings, threads, refused);
    QVERIFY(std::holds_alternative<RocProblem>(written));
    QVERIFY(refused.str().empty());
}

namespace {

// Compares bit patterns rather than values, so −0.0 differs from 0.0 and a NaN matches only the
// same NaN, which == would not allow.
bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool sameBits(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() == b.has_value() && (!a || sameBits(*a, *b));
}

bool sameBits(const std::optional<Interval>& a, const std::optional<Interval>& b)
{
    return a.has_value() == b.has_value() && (!a || (sameBits(a->low, b->low) && sameBits(a->high, b->high)));
}

} // namespace

void TestRocScores::tableRowsAreAnalysesOwnToTheBit_data()
{
    QTest::addColumn<IntervalMethod>("interval");
    QTest::addColumn<double>("confidence");
    QTest::addColumn<std::optional<double>>("baseRate");
    QTest::newRow("Wilson, 95 %") << IntervalMethod::Wilson << 0.95 << std::optional<double>();
    QTest::newRow("Wilson, base rate 0.3") << IntervalMethod::Wilson << 0.95 << std::optional<double>(0.3);
    QTest::newRow("exact, 90 %, base rate 0.01") << IntervalMethod::Exact << 0.9 << std::optional<double>(0.01);
    // A base rate of 0 or 1 puts PPV and NPV at their edge cases.
    QTest::newRow("base rate 0") << IntervalMethod::Wilson << 0.95 << std::optional<double>(0.0);
    QTest::newRow("base rate 1") << IntervalMethod::Exact << 0.5 << std::optional<double>(1.0);
    // The level's extremes: a vanishingly small one, and the largest double below 1.
    QTest::newRow("smallest confidence") << IntervalMethod::Wilson << 1e-300 << std::optional<double>(0.5);
    QTest::newRow("largest confidence") << IntervalMethod::Wilson << 0.9999999999999999 << std::optional<double>(0.5);
}

void TestRocScores::tableRowsAreAnalysesOwnToTheBit()
{
    // The table's rows skip what analyse() finds but the table never
    // prints; what it prints must be analyse()'s own numbers, bit for bit,
    // at every threshold: the ends where a count is 0 included.
    QFETCH(IntervalMethod, interval);
    QFETCH(double, confidence);
    QFETCH(std::optional<double>, baseRate);
    std::mt19937 generator(11);
    std::normal_distribution<double> normal;
    std::vector<double> classes[2];
    // 3000 cases, every fourth (750) with the condition and shifted by 0.8, rounded to steps of
    // 1/300 so that scores tie.
    for (int i = 0; i < 3000; ++i)
        classes[i % 4 == 0 ? 0 : 1].push_back(std::round((normal(generator) + (i % 4 == 0 ? 0.8 : 0)) * 300) / 300);
    const RankedScores scores = rankedOrFail(classes[0], classes[1], ScoreDirection::HigherIsPositive);
    CutoffSettings settings;
    settings.options.interval = interval;
    settings.options.confidence = confidence;
    settings.baseRate = baseRate;

    std::string full;
    std::uint64_t rows = 0;
    visitCutoffs(scores, settings, [&](const CutoffRow& row) {
        // The lean row is built from the four counts and the z for the level alone; the wanted row
        // comes from the full analyse() result for the same counts.
        const CutoffTableRow lean = cutoffTableRow(row.cutoff, settings, twoSidedZ(confidence));
        const CutoffTableRow wanted = cutoffTableRow(row);
        const bool same = sameBits(lean.sensitivity, wanted.sensitivity) &&
            sameBits(lean.specificity, wanted.specificity) && sameBits(lean.sensitivityCi, wanted.sensitivityCi) &&
            sameBits(lean.specificityCi, wanted.specificityCi) && sameBits(lean.lrPositive, wanted.lrPositive) &&
            sameBits(lean.lrNegative, wanted.lrNegative) && sameBits(lean.youdenJ, wanted.youdenJ) &&
            sameBits(lean.ppv, wanted.ppv) && sameBits(lean.npv, wanted.npv);
        if (!same)
            QFAIL(qPrintable(QStringLiteral("threshold %1 (%2, %3, %4, %5) differs from analyse()")
                                 .arg(row.cutoff.threshold)
                                 .arg(row.cutoff.truePositives)
                                 .arg(row.cutoff.falseNegatives)
                                 .arg(row.cutoff.falsePositives)
                                 .arg(row.cutoff.trueNegatives)));
        // The direction column is added here because appendCutoffCsvRow writes only the fields
        // after it.
        full += "higher,";
        appendCutoffCsvRow(full, row, baseRate.has_value());
        ++rows;
    });
    // More than 500 rows ensures that many thresholds, including both ends, were compared.
    QVERIFY(rows > 500);
    // And the file written from the lean rows is the file of the full ones.
    std::ostringstream written;
    QCOMPARE(std::get<std::uint64_t>(writeCutoffCsv(scores, settings, 2, written)), rows);
    // The written file must match the header line plus the rows appended from the full results,
    // byte for byte.
    QVERIFY(written.str() == "direction," + cutoffCsvHeader(baseRate.has_value()) + "\r\n" + full);
}

void TestRocScores::tablesOfTwoScoresInOneFile()
{
    // Each with its own direction, which each row records.
    const RankedScores first = asah_.ranked("s100b", ScoreDirection::HigherIsPositive);
    const RankedScores second = asah_.ranked("ndka", ScoreDirection::LowerIsPositive);
    const CutoffSettings settings;
    std::ostringstream one;
    std::ostringstream other;
    const auto firstRows = std::get<std::uint64_t>(writeCutoffCsv(first, settings, 1, one));
    const auto secondRows = std::get<std::uint64_t>(writeCutoffCsv(second, settings, 1, other));

    // Each row led by its score's name, quoted where the name needs it; the first table, then the second.
    const LabelledScores tables[] = {{"s100b", &first}, {"ndka, ng/ml", &second}};
    std::ostringstream both;
    // The combined file holds every row of both single-score files.
    QCOMPARE(std::get<std::uint64_t>(writeCutoffCsv(tables, settings, 2, both)), firstRows + secondRows);
    QStringList lines = QString::fromStdString(both.str()).split("\r\n");
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.takeFirst(), "score,direction," + QString::fromStdString(cutoffCsvHeader(false)));
    QStringList expected;
    // Each single-score file, less its header and trailing empty element, is prefixed with its
    // label to form the expected combined rows, the first score's rows first.
    for (const auto& [label, text] : {std::pair{QString("s100b,"), one.str()}, {"\"ndka, ng/ml\",", other.str()}}) {
        QStringList rows = QString::fromStdString(text).split("\r\n");
        rows.removeFirst();
        rows.removeLast();
        for (const QString& row : rows)
            expected << label + row;
    }
    QCOMPARE(lines, expected);
    // Each row keeps its own score's direction: higher for s100b and lower for ndka.
    QVERIFY(lines.first().startsWith("s100b,higher,") && lines.last().startsWith("\"ndka, ng/ml\",lower,"));
}

void TestRocScores::readersShareRankedScoresAcrossThreads()
{
    const RankedScores first = asah_.ranked("wfns", ScoreDirection::HigherIsPositive);
    const RankedScores second = asah_.ranked("s100b", ScoreDirection::HigherIsPositive);
    const auto expected = std::get<PairedComparison>(comparePaired(first, second, 0.95));
    std::vector<double> found(8);
    {
        // Eight threads share the two const RankedScores; each jthread joins when the vector goes
        // out of scope at the closing brace, before the results are read.
        std::vector<std::jthread> readers;
        readers.reserve(found.size());
        for (double& se : found)
            readers.emplace_back([&] {
                for (int round = 0; round < 50; ++round)
                    se = std::get<PairedComparison>(comparePaired(first, second, 0.95)).se.value_or(-1);
            });
    }
    for (const double se : found)
        QCOMPARE(se, *expected.se);
}

// Without threads (the WebAssembly page) every column is ranked on the
// calling thread, to the same areas and intervals.
void TestRocScores::oneThreadRanksAFileAlike()
{
    std::mt19937 random(11);
    // Scores 0 to 40, so with 4000 cases many values tie.
    std::uniform_int_distribution<int> score(0, 40); // ties in plenty
    std::string csv = "truth,first,second,third,fourth\n";
    for (int i = 0; i < 4000; ++i) {
        // About one case in three has the condition.
        const bool positive = random() % 3 == 0;
        csv += positive ? "yes" : "no";
        for (int column = 0; column < 4; ++column)
            csv += "," + std::to_string(score(random) + (positive ? 5 * column : 0));
        csv += "\n";
    }
    ScoreFileSettings settings;
    settings.truth = "truth";
    settings.scores = {"first", "second", "third", "fourth"};
    // Each read uses a fresh stream over the same text. std::get throws if readScoreFile returns a
    // problem.
    const auto read = [&] {
        std::istringstream in(csv);
        return std::get<ScoreFile>(readScoreFile(in, settings));
    };
    const ScoreFile threaded = read();
    limitWorkerThreads(1);
    const ScoreFile single = read();
    // The limit is lifted again, so later tests run with the default number of worker threads.
    limitWorkerThreads(std::nullopt);
    QCOMPARE(single.scores.size(), std::size_t(4));
    for (std::size_t column = 0; column < single.scores.size(); ++column) {
        const auto one = std::get<AucEstimate>(empiricalAuc(single.scores[column], 0.95));
        const auto many = std::get<AucEstimate>(empiricalAuc(threaded.scores[column], 0.95));
        // Exact equality: ranking on one thread must give the same areas and standard errors, not
        // merely close ones.
        QCOMPARE(one.auc, many.auc);
        QCOMPARE(one.se, many.se);
        QCOMPARE(single.scores[column].positives(), threaded.scores[column].positives());
    }
}

// Runs every private slot, in declaration order, without creating a QApplication.
QTEST_APPLESS_MAIN(TestRocScores)
#include "test_roc_scores.moc"
