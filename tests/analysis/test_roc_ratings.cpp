// Rating tables: the empirical ROC and its area, and the binormal
// maximum-likelihood fits (Dorfman and Alf 1969), against published worked
// examples, against R's pROC (data/generate_roc_proc_reference.R) and
// against an independent fit in SciPy and mpmath from the likelihood itself
// (data/generate_roc_reference.py); and the hard tables, whose fits have a
// maximum or have none, against SciPy's search of the same likelihood from
// many starts and its profile over b (data/generate_binormal_limits_reference.py).
#include "analysis/roc/rating_analysis.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

#include <cmath>
#include <limits>
#include <random>
#include <thread>

using namespace varnelle::analysis;

// Tests the rating-table ROC analysis, whose entry point analyseRatings returns either a
// RocProblem or a RatingAnalysis holding the empirical area, the ROC points and optional equal-
// and unequal-variance binormal fits with their comparison. A few helpers do the shared work:
// analysed unwraps a result that must be valid, valueOf reads any reported number by the name used
// in reference files, faultsOf lists broken invariants, and readJson loads reference data from the
// directory named by VARNELLE_TEST_DATA. The data-driven slots check results against a published
// table, JSON references, tables whose fits are missing, invalid inputs, thousands of random
// tables and concurrent calls. This macro registers RatingTable with Qt's metatype system so it
// can be a QTest data column.
Q_DECLARE_METATYPE(varnelle::analysis::RatingTable)

namespace {

// Hanley JA, McNeil BJ (1982), The meaning and use of the area under a
// receiver operating characteristic (ROC) curve, Radiology 143:29, Table 1:
// CT images of 58 normal and 51 abnormal patients, rated from "definitely
// normal" to "definitely abnormal".
const RatingTable hanleyMcNeil{{3, 2, 2, 11, 33}, {33, 6, 6, 11, 2}};

// Calls analyseRatings and stops the whole test run with qFatal if it returns a RocProblem, so
// callers always get a RatingAnalysis. It is meant only for tables that should be valid;
// inputProblems calls analyseRatings directly instead.
RatingAnalysis analysed(const RatingTable& table, double confidence = 0.95)
{
    auto outcome = analyseRatings(table, confidence);
    // get_if gives a null pointer when the outcome holds an analysis, so only a problem reaches
    // qFatal.
    if (auto* problem = std::get_if<RocProblem>(&outcome))
        qFatal("%s", problem->message.c_str());
    return std::move(std::get<RatingAnalysis>(outcome));
}

// Joins the notes with newlines, so a test can look for a phrase in any note with one contains
// call and print every note when the check fails.
QString joinedNotes(const std::vector<std::string>& notes)
{
    QStringList list;
    for (const std::string& note : notes)
        list << QString::fromStdString(note);
    return list.join('\n');
}

// A value of the analysis by the name the command line will give it.
std::optional<double> valueOf(const RatingAnalysis& analysis, const QString& name)
{
    // Maps names such as "az_ci[1]" or "equal g2" to values. A fit that is absent makes all its
    // entries nullopt, and a fit's p is already optional. An unknown name also gives nullopt, so a
    // misspelt name reads as an absent value.
    const AucEstimate& empirical = analysis.empirical;
    const auto& u = analysis.unequalVariance;
    const auto& e = analysis.equalVariance;
    const auto& test = analysis.equalVsUnequal;
    const std::map<QString, std::optional<double>> values = {
        {"auc", empirical.auc},
        {"auc_se", empirical.se},
        {"auc_ci[0]", empirical.ci ? std::optional(empirical.ci->low) : std::nullopt},
        {"auc_ci[1]", empirical.ci ? std::optional(empirical.ci->high) : std::nullopt},
        {"a", u ? std::optional(u->a) : std::nullopt},
        {"b", u ? std::optional(u->b) : std::nullopt},
        {"a_se", u ? std::optional(u->aSe) : std::nullopt},
        {"b_se", u ? std::optional(u->bSe) : std::nullopt},
        {"az", u ? std::optional(u->az) : std::nullopt},
        {"az_se", u ? std::optional(u->azSe) : std::nullopt},
        {"az_ci[0]", u ? std::optional(u->azCi.low) : std::nullopt},
        {"az_ci[1]", u ? std::optional(u->azCi.high) : std::nullopt},
        {"d_a", u ? std::optional(u->dA) : std::nullopt},
        {"d_a_se", u ? std::optional(u->dASe) : std::nullopt},
        {"d_a_ci[0]", u ? std::optional(u->dACi.low) : std::nullopt},
        {"d_a_ci[1]", u ? std::optional(u->dACi.high) : std::nullopt},
        {"unequal log_likelihood", u ? std::optional(u->logLikelihood) : std::nullopt},
        {"unequal g2", u ? std::optional(u->fit.g2) : std::nullopt},
        {"unequal p", u ? u->fit.p : std::nullopt},
        {"d_prime", e ? std::optional(e->dPrime) : std::nullopt},
        {"d_prime_se", e ? std::optional(e->dPrimeSe) : std::nullopt},
        {"d_prime_ci[0]", e ? std::optional(e->dPrimeCi.low) : std::nullopt},
        {"d_prime_ci[1]", e ? std::optional(e->dPrimeCi.high) : std::nullopt},
        {"equal log_likelihood", e ? std::optional(e->logLikelihood) : std::nullopt},
        {"equal g2", e ? std::optional(e->fit.g2) : std::nullopt},
        {"equal p", e ? e->fit.p : std::nullopt},
        {"test g2", test ? std::optional(test->g2) : std::nullopt},
        {"test p", test ? test->p : std::nullopt},
    };
    // Criterion names are numbered from 0 and are not in the map. A name whose index is past the
    // end falls through to the map lookup and gives nullopt.
    for (std::size_t i = 0; u && i < u->criteria.size(); ++i)
        if (name == QStringLiteral("unequal criteria[%1]").arg(i))
            return u->criteria[i];
    for (std::size_t i = 0; e && i < e->criteria.size(); ++i)
        if (name == QStringLiteral("equal criteria[%1]").arg(i))
            return e->criteria[i];
    const auto found = values.find(name);
    return found == values.end() ? std::nullopt : found->second;
}

// Every number is finite, every interval holds its estimate, every p is a
// probability, and the criteria fall from the strictest.
QStringList faultsOf(const RatingAnalysis& analysis)
{
    // Returns one line per broken invariant, and an empty list when all hold. The tests print the
    // list on failure.
    QStringList faults;
    // Flags NaN and both infinities.
    const auto number = [&](const char* what, double value) {
        if (!std::isfinite(value))
            faults << QStringLiteral("%1 is %2").arg(what).arg(value);
    };
    // Both ends are checked for finiteness, and the estimate must lie inside the interval, ends
    // included. Because the test is negated, a NaN end or a NaN estimate also counts as a fault.
    const auto interval = [&](const char* what, const Interval& ci, double estimate) {
        number(what, ci.low);
        number(what, ci.high);
        if (!(ci.low <= estimate && estimate <= ci.high))
            faults << QStringLiteral("%1 [%2, %3] leaves out %4").arg(what).arg(ci.low).arg(ci.high).arg(estimate);
    };
    // An absent p is not a fault. The negated bounds check also catches a NaN p.
    const auto probability = [&](const char* what, const std::optional<double>& p) {
        if (p && !(*p >= 0 && *p <= 1))
            faults << QStringLiteral("%1 is %2").arg(what).arg(*p);
    };
    // Requires the criteria to decrease strictly. Each tied or rising pair adds its own line, so
    // one list can report the same fault several times. An empty or single-criterion list passes.
    const auto falling = [&](const char* what, const std::vector<double>& criteria) {
        for (std::size_t i = 1; i < criteria.size(); ++i)
            if (!(criteria[i] < criteria[i - 1]))
                faults << QStringLiteral("%1 do not fall").arg(what);
    };
    number("auc", analysis.empirical.auc);
    if (analysis.empirical.se)
        number("auc se", *analysis.empirical.se);
    if (analysis.empirical.ci)
        interval("auc ci", *analysis.empirical.ci, analysis.empirical.auc);
    // Each point's false-alarm rate and hit rate must lie in [0, 1].
    for (const RocPoint& point : analysis.points)
        if (!(point.falseAlarmRate >= 0 && point.falseAlarmRate <= 1 && point.hitRate >= 0 && point.hitRate <= 1))
            faults << "a point outside the square";
    if (const auto& u = analysis.unequalVariance) {
        for (const double value : {u->a, u->b, u->aSe, u->bSe, u->az, u->azSe, u->dA, u->dASe, u->fit.g2})
            number("unequal-variance fit", value);
        interval("az ci", u->azCi, u->az);
        interval("d_a ci", u->dACi, u->dA);
        probability("unequal p", u->fit.p);
        falling("unequal criteria", u->criteria);
        // A zROC slope b must be positive, and both standard errors must be positive.
        if (u->b <= 0 || u->aSe <= 0 || u->bSe <= 0)
            faults << "unequal-variance fit out of range";
    }
    if (const auto& e = analysis.equalVariance) {
        for (const double value : {e->dPrime, e->dPrimeSe, e->fit.g2})
            number("equal-variance fit", value);
        interval("d' ci", e->dPrimeCi, e->dPrime);
        probability("equal p", e->fit.p);
        falling("equal criteria", e->criteria);
    }
    if (analysis.equalVsUnequal)
        probability("test p", analysis.equalVsUnequal->p);
    return faults;
}

// The path is VARNELLE_TEST_DATA, then "/", then the file name. An unset variable gives a path at
// the root. A missing file is fatal. Malformed JSON gives an empty object, so its keys read as
// undefined.
QJsonObject readJson(const QString& name)
{
    QFile file(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/" + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(file.fileName()));
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

// QtTest runs each private slot as a test. A slot named with a _data suffix supplies the rows,
// fetched with QFETCH, for the slot of the same name without it.
class TestRocRatings : public QObject {
    Q_OBJECT

private slots:
    void publishedExamples_data();
    void publishedExamples();
    void independentReference_data();
    void independentReference();
    void tablesThatCannotBeFitted_data();
    void tablesThatCannotBeFitted();
    void fitsThatExistAndWhyOthersDoNot_data();
    void fitsThatExistAndWhyOthersDoNot();
    void inputProblems_data();
    void inputProblems();
    void anyTableGivesFiniteNumbersOrNotes();
    void tablesAreAnalysedOnManyThreadsAtOnce();
};

void TestRocRatings::publishedExamples_data()
{
    // Each row gives the name passed to valueOf, the value as printed and the number of decimals
    // it was printed to.
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("published");
    QTest::addColumn<int>("decimals");

    // Hanley and McNeil (1982), Table 1: the trapezoidal area W = 0.893.
    QTest::newRow("Hanley-McNeil area") << "auc" << 0.893 << 3;
    // StataCorp, Stata Base Reference Manual, [R] rocfit, the example fitting
    // Hanley and McNeil's table by maximum likelihood: intercept 1.656782
    // (std. err. .310456), slope 0.713002 (.215882), cut-offs .169768,
    // .463215, .766860 and 1.797938, ROC area .911331 (.029506).
    QTest::newRow("rocfit intercept a") << "a" << 1.656782 << 6;
    QTest::newRow("rocfit se(a)") << "a_se" << 0.310456 << 6;
    QTest::newRow("rocfit slope b") << "b" << 0.713002 << 6;
    QTest::newRow("rocfit se(b)") << "b_se" << 0.215882 << 6;
    // The analysis lists criteria from the strictest, so criteria[0] is the manual's highest
    // cut-off, 4. The indices run opposite to its numbering.
    QTest::newRow("rocfit cut-off 4") << "unequal criteria[0]" << 1.797938 << 6;
    QTest::newRow("rocfit cut-off 3") << "unequal criteria[1]" << 0.766860 << 6;
    QTest::newRow("rocfit cut-off 2") << "unequal criteria[2]" << 0.463215 << 6;
    QTest::newRow("rocfit cut-off 1") << "unequal criteria[3]" << 0.169768 << 6;
    QTest::newRow("rocfit ROC area") << "az" << 0.911331 << 6;
    QTest::newRow("rocfit se(ROC area)") << "az_se" << 0.029506 << 6;
    QTest::newRow("rocfit log likelihood") << "unequal log_likelihood" << -123.64855 << 5;

    // R's pROC on the same ratings as scores: the DeLong interval.
    const QJsonObject proc = readJson("roc_proc_reference.json")["hanley_mcneil"].toObject();
    QTest::newRow("pROC area") << "auc" << proc["auc"].toDouble() << 15;
    QTest::newRow("pROC DeLong se") << "auc_se" << proc["se"].toDouble() << 15;
    QTest::newRow("pROC interval low") << "auc_ci[0]" << proc["ci"].toArray()[0].toDouble() << 15;
    QTest::newRow("pROC interval high") << "auc_ci[1]" << proc["ci"].toArray()[1].toDouble() << 15;
}

void TestRocRatings::publishedExamples()
{
    QFETCH(QString, field);
    QFETCH(double, published);
    QFETCH(int, decimals);
    // Each row analyses the table afresh and reads one named value.
    const std::optional<double> value = valueOf(analysed(hanleyMcNeil), field);
    QVERIFY2(value, qPrintable(field + " is absent"));
    // The source rounds to `decimals` places: the value must round to it.
    const double halfUnit = 0.5 * std::pow(10.0, -decimals);
    QVERIFY2(std::abs(*value - published) <= halfUnit + 4e-16 * std::abs(published),
        qPrintable(QStringLiteral("%1 = %2, published %3").arg(field).arg(*value, 0, 'g', 17).arg(published)));
}

void TestRocRatings::independentReference_data()
{
    QTest::addColumn<QJsonObject>("reference");
    // The file holds one JSON object per line. Only objects of kind "ratings" become rows.
    QFile file(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/roc_reference.jsonl");
    QVERIFY(file.open(QIODevice::ReadOnly));
    int cases = 0;
    while (!file.atEnd()) {
        // A line that does not parse gives an empty object, whose kind is not "ratings", so blank
        // or broken lines are skipped.
        const QJsonObject object = QJsonDocument::fromJson(file.readLine()).object();
        if (object["kind"].toString() == "ratings") {
            QTest::newRow(qPrintable(object["name"].toString())) << object;
            ++cases;
        }
    }
    // At least 8 rows are required, so a short or wrong file fails here instead of running no
    // rows.
    QVERIFY(cases >= 8);
}

void TestRocRatings::independentReference()
{
    QFETCH(QJsonObject, reference);
    // A count may be stored either as a JSON number or as a string of digits. Both become doubles.
    const auto numbers = [](const QJsonArray& array) {
        std::vector<double> values;
        for (const auto& value : array)
            values.push_back(value.isString() ? value.toString().toDouble() : value.toDouble());
        return values;
    };
    const RatingTable table{numbers(reference["signal"].toArray()), numbers(reference["noise"].toArray())};
    // The confidence is read with toString, so it must be stored as a string. A JSON number there
    // would read as 0, which analyseRatings rejects, and analysed would then abort the run.
    const RatingAnalysis analysis = analysed(table, reference["confidence"].toString().toDouble());
    const QJsonObject expect = reference["expect"].toObject();
    // The invariants are checked before any value, so a NaN or an inverted interval shows up as
    // such and not as a mismatch.
    QVERIFY2(faultsOf(analysis).isEmpty(), qPrintable(faultsOf(analysis).join('\n')));

    // categories is the count after empty categories are merged, not the count given.
    QCOMPARE(static_cast<int>(analysis.categories), expect["categories"].toInt());
    const QJsonArray points = expect["points"].toArray();
    QCOMPARE(analysis.points.size(), static_cast<std::size_t>(points.size()));
    for (std::size_t i = 0; i < analysis.points.size(); ++i) {
        const std::vector<double> point = numbers(points[static_cast<qsizetype>(i)].toArray());
        QCOMPARE(analysis.points[i].falseAlarmRate, point[0]);
        QCOMPARE(analysis.points[i].hitRate, point[1]);
    }

    // The area is exact but for rounding; the fits agree as far as a
    // maximum found in double precision can: to about 10⁻¹¹.
    QStringList wrong;
    // A null or undefined expectation means the value must be absent. Expected values are parsed
    // with toString, so they must be strings. The tolerance is relative above magnitude 1 and
    // absolute below it: with 1e-11, an expected 0.9 allows ±1e-11 and an expected 250 allows
    // ±2.5e-9. Mismatches are collected in wrong, so one run reports all of them.
    const auto compare = [&](const QString& name, const QJsonValue& want, double tolerance) {
        const std::optional<double> got = valueOf(analysis, name);
        if (want.isNull() || want.isUndefined()) {
            if (got)
                wrong << name + " is present, expected absent";
            return;
        }
        const double expected = want.toString().toDouble();
        if (!got)
            wrong << name + " is absent";
        else if (!(std::abs(*got - expected) <= tolerance * std::max(1.0, std::abs(expected))))
            wrong << QStringLiteral("%1: %2, expected %3").arg(name).arg(*got, 0, 'g', 17).arg(want.toString());
    };
    // The area is a closed-form count, so it gets the tightest tolerance. Its DeLong standard
    // error and interval get one a little looser.
    compare("auc", expect["auc"], 1e-14);
    compare("auc_se", expect["auc_se"], 1e-13);
    compare("auc_ci[0]", expect["auc_ci"].toArray()[0], 1e-13);
    compare("auc_ci[1]", expect["auc_ci"].toArray()[1], 1e-13);

    constexpr double fitTolerance = 1e-11;
    const QJsonObject equal = expect["equal_variance"].toObject();
    // valueOf uses the d_prime names without a prefix and the model's other names with "equal ",
    // so "g2" becomes "equal g2".
    for (const char* key : {"d_prime", "d_prime_se", "log_likelihood", "g2", "p"})
        compare(
            QString(key).startsWith("d_prime") ? key : QStringLiteral("equal %1").arg(key), equal[key], fitTolerance);
    compare("d_prime_ci[0]", equal["d_prime_ci"].toArray()[0], fitTolerance);
    compare("d_prime_ci[1]", equal["d_prime_ci"].toArray()[1], fitTolerance);
    const QJsonArray equalCriteria = equal["criteria"].toArray();
    // The criteria counts must match first, because the loop only visits the reference's criteria
    // and would miss any extra ones.
    QCOMPARE(analysis.equalVariance->criteria.size(), static_cast<std::size_t>(equalCriteria.size()));
    for (qsizetype i = 0; i < equalCriteria.size(); ++i)
        compare(QStringLiteral("equal criteria[%1]").arg(i), equalCriteria[i], fitTolerance);
    QCOMPARE(analysis.equalVariance->fit.df, equal["df"].toInt());

    // A null unequal_variance in the reference means there must be neither an unequal-variance fit
    // nor a test between the two models.
    if (expect["unequal_variance"].isNull()) {
        QVERIFY(!analysis.unequalVariance && !analysis.equalVsUnequal);
    } else {
        const QJsonObject unequal = expect["unequal_variance"].toObject();
        for (const char* key : {"a", "b", "a_se", "b_se", "az", "az_se", "d_a", "d_a_se"})
            compare(key, unequal[key], fitTolerance);
        for (const char* key : {"log_likelihood", "g2", "p"})
            compare(QStringLiteral("unequal %1").arg(key), unequal[key], fitTolerance);
        for (const char* key : {"az_ci", "d_a_ci"})
            for (int end = 0; end < 2; ++end)
                compare(QStringLiteral("%1[%2]").arg(key).arg(end), unequal[key].toArray()[end], fitTolerance);
        const QJsonArray criteria = unequal["criteria"].toArray();
        QCOMPARE(analysis.unequalVariance->criteria.size(), static_cast<std::size_t>(criteria.size()));
        for (qsizetype i = 0; i < criteria.size(); ++i)
            compare(QStringLiteral("unequal criteria[%1]").arg(i), criteria[i], fitTolerance);
        QCOMPARE(analysis.unequalVariance->fit.df, unequal["df"].toInt());
        const QJsonObject test = expect["equal_vs_unequal"].toObject();
        compare("test g2", test["g2"], fitTolerance);
        compare("test p", test["p"], fitTolerance);
        // The equal-variance model is the unequal one with b fixed at 1, so the likelihood-ratio
        // test has one degree of freedom.
        QCOMPARE(analysis.equalVsUnequal->df, 1);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
}

void TestRocRatings::tablesThatCannotBeFitted_data()
{
    // The note column is a phrase that must appear somewhere in the joined notes, not a whole
    // note.
    QTest::addColumn<RatingTable>("table");
    QTest::addColumn<int>("categories");
    QTest::addColumn<bool>("equalFit");
    QTest::addColumn<bool>("unequalFit");
    QTest::addColumn<QString>("note");

    // Given categories 2 and 5 are empty in both rows, so 7 given categories become 5. The note
    // numbers categories from 1, in the table as given.
    QTest::newRow("empty categories merged")
        << RatingTable{{3, 0, 2, 2, 0, 11, 33}, {33, 0, 6, 6, 0, 11, 2}} << 5 << true << true
        << "Categories 2 and 5 have no trials in either row, so they are merged with the neighbouring categories; "
           "the analysis uses 5 categories.";
    // Only the middle category holds trials. After merging, one category is left and no ROC point.
    QTest::newRow("all trials in one category") << RatingTable{{0, 7, 0}, {0, 9, 0}} << 1 << false << false
                                                << "All trials fall in one category, so there is no ROC curve to fit";
    // Signal ratings fill categories 3 and 4 and noise ratings fill 1 and 2, so every ROC point
    // has a hit rate of 1 or a false-alarm rate of 0.
    QTest::newRow("perfectly separated")
        << RatingTable{{0, 0, 3, 4}, {2, 5, 0, 0}} << 4 << false << false
        << "Every signal trial is rated above every noise trial, so the binormal model has no finite fit";
    // The same separation reversed. Only the note's advice to reverse the order is checked.
    QTest::newRow("separated the other way")
        << RatingTable{{2, 5, 0, 0}, {0, 0, 3, 4}} << 4 << false << false << "give them in the opposite order";
    // Ratings that meet in one category, one row above it and the other
    // below: every point on an edge, and d′ runs to infinity.
    QTest::newRow("every point on an edge")
        << RatingTable{{0, 10, 10}, {10, 10, 0}} << 3 << false << false
        << "The signal and noise ratings meet in category 2 only, every signal trial rated there or above and every "
           "noise trial there or below, so every ROC point lies on an edge of the square";
    // The one signal trial and one noise trial share category 3, and every other noise trial is
    // below it.
    QTest::newRow("one signal trial") << RatingTable{{0, 0, 1}, {3, 2, 1}} << 3 << false << false
                                      << "meet in category 3 only";
    QTest::newRow("meeting in one category the other way")
        << RatingTable{{10, 10, 0}, {0, 10, 10}} << 3 << false << false << "give them in the opposite order";
    // Every point on an edge, but the signal ratings inside the noise
    // ratings' range: the equal-variance fit has a finite maximum.
    QTest::newRow("points on the edges, signal in the middle")
        << RatingTable{{0, 0, 50, 0, 0}, {10, 10, 10, 10, 10}} << 5 << true << false
        << "keeps rising as the zROC slope b grows without bound";
    QTest::newRow("signal in the extreme categories")
        << RatingTable{{10, 0, 0, 0, 90}, {60, 10, 10, 10, 10}} << 5 << true << false
        << "keeps rising as the zROC slope b falls towards 0";
    // Two categories leave one free proportion per row, 2 in all. The unequal-variance fit needs
    // a, b and one criterion, 3 parameters, while the equal-variance fit needs only 2.
    QTest::newRow("two categories") << RatingTable{{12, 28}, {30, 10}} << 2 << true << false
                                    << "too few for the unequal-variance fit";
    // Three categories give 4 free proportions, the same as the unequal-variance fit's a, b and
    // two criteria, so that fit is exact with df 0.
    QTest::newRow("three categories fit exactly")
        << RatingTable{{10, 15, 25}, {30, 12, 8}} << 3 << true << true
        << "the unequal-variance model fits the table exactly (0 degrees of freedom)";
    // Three categories and a noise row with an empty top category: the exact
    // fit would need a criterion at infinity, which a slope towards 0 reaches.
    QTest::newRow("unequal-variance fit runs off")
        << RatingTable{{3, 2, 2}, {6, 1, 0}} << 3 << true << false
        << "The unequal-variance fit has no maximum: its likelihood keeps rising as the zROC slope b falls towards 0";
    // No signal in the two top categories: a slope without bound.
    QTest::newRow("unequal-variance fit runs off, four categories")
        << RatingTable{{12, 5, 0, 0}, {8, 14, 6, 1}} << 4 << true << false
        << "keeps rising as the zROC slope b grows without bound";
    // The rows total 6e14 trials each, below the 10^15 limit that inputProblems shows.
    QTest::newRow("counts near the largest")
        << RatingTable{{1e14, 2e14, 3e14}, {3e14, 2e14, 1e14}} << 3 << true << true << "fits the table exactly";
}

void TestRocRatings::tablesThatCannotBeFitted()
{
    QFETCH(RatingTable, table);
    QFETCH(int, categories);
    QFETCH(bool, equalFit);
    QFETCH(bool, unequalFit);
    QFETCH(QString, note);
    // Every row here is a valid table. A RocProblem would abort the run through analysed.
    const RatingAnalysis analysis = analysed(table);
    QVERIFY2(faultsOf(analysis).isEmpty(), qPrintable(faultsOf(analysis).join('\n')));
    QCOMPARE(static_cast<int>(analysis.categories), categories);
    QCOMPARE(analysis.categoriesGiven, table.signal.size());
    // Each of the categories left after merging, except the last, gives one ROC point.
    QCOMPARE(analysis.points.size(), static_cast<std::size_t>(categories - 1));
    QCOMPARE(analysis.equalVariance.has_value(), equalFit);
    QCOMPARE(analysis.unequalVariance.has_value(), unequalFit);
    // The comparison between the models exists only when both fits do.
    QCOMPARE(analysis.equalVsUnequal.has_value(), equalFit && unequalFit);
    QVERIFY2(joinedNotes(analysis.notes).contains(note), qPrintable(joinedNotes(analysis.notes)));
    // With 0 degrees of freedom an exact fit must report g2 of exactly 0 and no p.
    if (analysis.unequalVariance && analysis.unequalVariance->fit.df == 0)
        QVERIFY(!analysis.unequalVariance->fit.p && analysis.unequalVariance->fit.g2 == 0);
}

void TestRocRatings::fitsThatExistAndWhyOthersDoNot_data()
{
    QTest::addColumn<QJsonObject>("reference");
    // Each case in the file becomes a row named by its "name" field.
    for (const auto& each : readJson("binormal_limits_reference.json")["cases"].toArray()) {
        const QJsonObject object = each.toObject();
        QTest::newRow(qPrintable(object["name"].toString())) << object;
    }
}

void TestRocRatings::fitsThatExistAndWhyOthersDoNot()
{
    // Hard tables against an independent search in SciPy of the same
    // likelihood from many starts, and its profile over b
    // (data/generate_binormal_limits_reference.py): every fit with a finite
    // maximum is reported at that maximum, and a missing one for the reason
    // the profile shows. SciPy's optimisers settle to about six digits.
    QFETCH(QJsonObject, reference);
    // Here counts are read as JSON numbers only, unlike the string-or-number reading in
    // independentReference.
    const auto counts = [&](const char* row) {
        std::vector<double> values;
        for (const auto& value : reference[row].toArray())
            values.push_back(value.toDouble());
        return values;
    };
    const RatingAnalysis analysis = analysed({counts("signal"), counts("noise")});
    const QString notes = joinedNotes(analysis.notes);
    // Relative tolerance above magnitude 1, absolute below it, as in independentReference.
    const auto near = [](double got, double want, double tolerance) {
        return std::abs(got - want) <= tolerance * std::max(1.0, std::abs(want));
    };

    const QJsonValue equal = reference["equal_variance"];
    // A string in place of the equal-variance object means that fit has no maximum. The only
    // explanation accepted is the note that the ratings meet in one category.
    if (equal.isString()) {
        QVERIFY(!analysis.equalVariance);
        QVERIFY2(notes.contains("meet in category"), qPrintable(notes));
    } else {
        QVERIFY2(analysis.equalVariance, qPrintable(notes));
        const EqualVarianceFit& fit = *analysis.equalVariance;
        const QJsonObject want = equal.toObject();
        // The parameters get 1e-5 and the log-likelihood 1e-8: near a maximum the likelihood
        // changes only quadratically with the parameters, so its value settles to more digits than
        // they do.
        QVERIFY2(near(fit.dPrime, want["d_prime"].toDouble(), 1e-5),
            qPrintable(QString("d′ %1, expected %2").arg(fit.dPrime).arg(want["d_prime"].toDouble())));
        QVERIFY(near(fit.logLikelihood, want["log_likelihood"].toDouble(), 1e-8));
        QVERIFY(near(fit.fit.g2, want["g2"].toDouble(), 1e-6));
        QCOMPARE(fit.fit.df, want["df"].toInt());
    }

    const QJsonValue unequal = reference["unequal_variance"];
    // Returns without checking whether an unequal-variance fit is present.
    if (unequal.isNull()) // two categories
        return;
    if (unequal.isString()) {
        QVERIFY(!analysis.unequalVariance);
        const QString reason = unequal.toString();
        // "b_to_0" and "b_to_infinity" each select their own phrase. Any other reason is taken to
        // be ratings meeting in one category.
        const char* const said = reason == "b_to_0" ? "keeps rising as the zROC slope b falls towards 0"
            : reason == "b_to_infinity"             ? "keeps rising as the zROC slope b grows without bound"
                                                    : "meet in category";
        QVERIFY2(notes.contains(said), qPrintable(reason + ": " + notes));
        return;
    }
    QVERIFY2(analysis.unequalVariance, qPrintable(notes));
    const UnequalVarianceFit& fit = *analysis.unequalVariance;
    const QJsonObject want = unequal.toObject();
    // a and b are both held to 1e-4, and one message reports both.
    QVERIFY2(near(fit.a, want["a"].toDouble(), 1e-4) && near(fit.b, want["b"].toDouble(), 1e-4),
        qPrintable(QString("a %1, b %2; expected %3, %4")
                       .arg(fit.a)
                       .arg(fit.b)
                       .arg(want["a"].toDouble())
                       .arg(want["b"].toDouble())));
    QVERIFY(near(fit.logLikelihood, want["log_likelihood"].toDouble(), 1e-8));
    QVERIFY(near(fit.fit.g2, want["g2"].toDouble(), 1e-6));
    QCOMPARE(fit.fit.df, want["df"].toInt());
}

void TestRocRatings::inputProblems_data()
{
    QTest::addColumn<RatingTable>("table");
    QTest::addColumn<double>("confidence");
    QTest::addColumn<QString>("message");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each message is compared whole, so its wording and its category numbers, counted from 1,
    // must match exactly.
    QTest::newRow("negative count") << RatingTable{{1, -2, 3}, {3, 2, 1}} << 0.95
                                    << "The signal count of category 2 is -2; counts must be whole numbers of 0 or "
                                       "more.";
    QTest::newRow("fractional count") << RatingTable{{1, 2, 3}, {3, 2.5, 1}} << 0.95
                                      << "The noise count of category 2 is 2.5; counts must be whole numbers of 0 "
                                         "or more.";
    QTest::newRow("unreadable count") << RatingTable{{1, 2, nan}, {3, 2, 1}} << 0.95
                                      << "The signal count of category 3 is not a number; counts must be whole "
                                         "numbers of 0 or more.";
    // An infinite count is reported as exceeding the 10^15 limit, while a NaN is reported as not a
    // number.
    QTest::newRow("infinite count") << RatingTable{{1, 2, 3}, {std::numeric_limits<double>::infinity(), 2, 1}} << 0.95
                                    << "The noise count of category 1 is inf, more than the largest count taken, "
                                       "10^15.";
    QTest::newRow("one category") << RatingTable{{5}, {4}} << 0.95
                                  << "A rating table needs at least two categories; this one has 1.";
    // A default RatingTable has empty rows.
    QTest::newRow("no categories") << RatingTable{} << 0.95
                                   << "A rating table needs at least two categories; this one has 0.";
    QTest::newRow("rows of different lengths")
        << RatingTable{{1, 2, 3}, {3, 2}} << 0.95
        << "The signal row has 3 categories and the noise row 2; give both rows the same categories.";
    QTest::newRow("no signal trials") << RatingTable{{0, 0}, {3, 4}} << 0.95
                                      << "There are no signal trials (every signal count is 0); an ROC analysis "
                                         "needs trials of both kinds.";
    QTest::newRow("no noise trials") << RatingTable{{1, 4}, {0, 0}} << 0.95
                                     << "There are no noise trials (every noise count is 0); an ROC analysis needs "
                                        "trials of both kinds.";
    // Hanley and McNeil's table is itself valid, so only the confidence level of 1 can cause this
    // problem.
    QTest::newRow("confidence of 1") << hanleyMcNeil << 1.0
                                     << "The confidence level 1 is not between 0 and 1; use a level such as 0.95.";
}

void TestRocRatings::inputProblems()
{
    QFETCH(RatingTable, table);
    QFETCH(double, confidence);
    QFETCH(QString, message);
    // analyseRatings is called directly because analysed would abort the run on the expected
    // problem.
    const auto outcome = analyseRatings(table, confidence);
    QVERIFY(std::holds_alternative<RocProblem>(outcome));
    QCOMPARE(QString::fromStdString(std::get<RocProblem>(outcome).message), message);
}

void TestRocRatings::anyTableGivesFiniteNumbersOrNotes()
{
    // Small, sparse and lopsided tables: every number finite, every interval
    // around its estimate, and a missing fit always explained.
    std::mt19937 generator(20261216);
    for (int trial = 0; trial < 3000; ++trial) {
        // Each table has 2 to 8 categories.
        const int categories = 2 + static_cast<int>(generator() % 7);
        // Every third table draws counts from 0 to 3, giving sparse tables. The others draw from 0
        // to 40.
        std::uniform_int_distribution<int> count(0, trial % 3 == 0 ? 3 : 40);
        RatingTable table;
        for (int k = 0; k < categories; ++k) {
            // Signal counts are tripled in the upper half of the categories and noise counts in
            // the lower half. With 5 categories, signal is tripled for k = 3 and 4, and noise for
            // k = 0, 1 and 2.
            table.signal.push_back(count(generator) * (2 * k >= categories ? 3 : 1));
            table.noise.push_back(count(generator) * (2 * k < categories ? 3 : 1));
        }
        const auto outcome = analyseRatings(table);
        // The generated counts are whole, not negative and in rows of equal length with at least
        // two categories, under the default confidence. So a row with no trials is the only
        // possible problem.
        if (std::holds_alternative<RocProblem>(outcome))
            continue; // a row without trials
        const auto& analysis = std::get<RatingAnalysis>(outcome);
        QVERIFY2(faultsOf(analysis).isEmpty(), qPrintable(faultsOf(analysis).join('\n')));
        // Only checks that some note exists when a fit is missing, not that the note gives that
        // fit's reason.
        if (analysis.categories >= 2 && !analysis.equalVariance)
            QVERIFY(!analysis.notes.empty());
        if (analysis.categories >= 3 && !analysis.unequalVariance)
            QVERIFY(!analysis.notes.empty());
    }
}

void TestRocRatings::tablesAreAnalysedOnManyThreadsAtOnce()
{
    std::mt19937 generator(11);
    std::vector<RatingTable> tables(400);
    for (RatingTable& table : tables)
        for (int k = 0; k < 6; ++k) {
            // Every count is at least 1, so no category is merged and no row is empty, and
            // analysed never aborts. Signal counts range up to 5+5k and noise counts up to 30−5k,
            // which is still 5 at k = 5.
            table.signal.push_back(static_cast<double>(1 + generator() % (5 + 5 * k)));
            table.noise.push_back(static_cast<double>(1 + generator() % (30 - 5 * k)));
        }
    // Reduces each analysis to its az, or −1 when there is no unequal-variance fit, so the two
    // runs can be compared as plain vectors.
    const auto summary = [](const RatingTable& table) {
        const RatingAnalysis analysis = analysed(table);
        return analysis.unequalVariance ? analysis.unequalVariance->az : -1.0;
    };
    std::vector<double> sequential;
    sequential.reserve(tables.size());
    for (const RatingTable& table : tables)
        sequential.push_back(summary(table));
    // The vector is sized in advance so each worker writes only to its own indices: worker w takes
    // w, w+4, w+8 and so on.
    std::vector<double> parallel(tables.size());
    {
        // The jthreads join when this block ends, so every entry of parallel has been written
        // before the comparison.
        std::vector<std::jthread> workers;
        workers.reserve(4);
        for (std::size_t worker = 0; worker < 4; ++worker)
            workers.emplace_back([&, worker] {
                for (std::size_t i = worker; i < tables.size(); i += 4)
                    parallel[i] = summary(tables[i]);
            });
    }
    // Any difference from the sequential results would reveal state shared between concurrent
    // analyses.
    QCOMPARE(parallel, sequential);
}

// Builds main without creating a QApplication, since these tests need no event loop.
QTEST_APPLESS_MAIN(TestRocRatings)
#include "test_roc_ratings.moc"
