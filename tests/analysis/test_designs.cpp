// d′ of the forced-choice and discrimination designs and the comparison of
// d′ values: every figure against an independent computation at 40 digits
// with mpmath from the published formulas (data/generate_designs_reference.py),
// a spread of cases against R's psyphy (data/generate_designs_psyphy.R), the
// inverse against the function, the standard errors against a numerical
// derivative, the tables against the quadrature they replace, and the input
// problems and notes a user sees.
#include "analysis/designs/d_prime_comparison.h"
#include "analysis/designs/design_analysis.h"
#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/design_reading.h"
#include "analysis/designs/design_result_fields.h"
#include "analysis/designs/estimate_entries.h"
#include "analysis/designs/exact_psychometric.h"
#include "analysis/designs/psychometric_function.h"
#include "analysis/designs/psychometric_table.h"
#include "analysis/designs/same_different.h"
#include "analysis/two_by_two/analyse.h"
#include "analysis/two_by_two/case_reading.h"
#include "calculation/number_text.h"
#include "tests/reference_rows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

using namespace varnelle::analysis;

Q_DECLARE_METATYPE(varnelle::analysis::DesignField)
Q_DECLARE_METATYPE(varnelle::analysis::Design)
Q_DECLARE_METATYPE(varnelle::analysis::SameDifferentModel)
Q_DECLARE_METATYPE(varnelle::analysis::Correction)
Q_DECLARE_METATYPE(varnelle::analysis::DesignTexts)
Q_DECLARE_METATYPE(varnelle::analysis::DesignCase)

namespace {

// Within a few units in the last place, or, for values that are 0 but for
// rounding, within an absolute margin.
bool closeWithin(double got, double expected, double relative, double absolute = 1e-300)
{
    const double error = std::abs(got - expected);
    return error <= relative * std::abs(expected) || error <= absolute;
}

QList<QJsonObject> referenceLines(const QString& kind)
{
    QList<QJsonObject> lines;
    QFile file(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/designs_reference.jsonl");
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object["kind"].toString() == kind)
            lines << object;
    }
    return lines;
}

Design designOf(const QJsonObject& object)
{
    return designFromName(object["design"].toString().toStdString()).value().design;
}

std::optional<double> alternativesOf(const QJsonObject& object)
{
    if (object["alternatives"].isDouble())
        return object["alternatives"].toDouble();
    return std::nullopt;
}

DesignCase caseOf(const QJsonObject& object)
{
    DesignCase input;
    input.design = designOf(object);
    input.alternatives = alternativesOf(object);
    if (object.contains("model"))
        input.model = modelFromName(object["model"].toString().toStdString());
    if (object.contains("counts")) {
        const QJsonArray counts = object["counts"].toArray();
        input.hits = counts[0].toDouble();
        input.misses = counts[1].toDouble();
        input.falseAlarms = counts[2].toDouble();
        input.correctRejections = counts[3].toDouble();
    } else {
        input.correct = object["correct"].toDouble();
        input.trials = object["trials"].toDouble();
    }
    return input;
}

DesignOptions optionsOf(const QJsonObject& object)
{
    DesignOptions options;
    options.correction = correctionFromName(object["correction"].toString().toStdString()).value();
    options.confidence = reference_rows::number(object["confidence"]);
    return options;
}

DesignResult analysed(const DesignCase& input, const DesignOptions& options = {})
{
    const DesignOutcome outcome = analyseDesign(input, options);
    if (const auto* problem = std::get_if<DesignProblem>(&outcome))
        qFatal("unexpected problem: %s", problem->message.c_str());
    return std::get<DesignResult>(outcome);
}

DesignCase forcedChoice(Design design, double correct, double trials, std::optional<double> alternatives = {})
{
    DesignCase input;
    input.design = design;
    input.correct = correct;
    input.trials = trials;
    input.alternatives = alternatives;
    return input;
}

DesignCase sameDifferent(SameDifferentModel model, double hits, double misses, double falseAlarms, double rejections)
{
    DesignCase input;
    input.design = Design::SameDifferent;
    input.model = model;
    input.hits = hits;
    input.misses = misses;
    input.falseAlarms = falseAlarms;
    input.correctRejections = rejections;
    return input;
}

QString notesOf(const DesignResult& result)
{
    QStringList notes;
    for (const std::string& note : result.notes)
        notes << QString::fromStdString(note);
    return notes.join('\n');
}

// Every forced-choice design of the catalogue, for the tests that go through
// every kind of psychometric function: m-AFC in closed form (m = 2 is
// 2-AFC's), tabulated (3 to 32) and past its tables (40).
struct DesignRow {
    std::string name;
    Design design;
    int alternatives;
};

std::vector<DesignRow> everyForcedChoice()
{
    std::vector<DesignRow> rows;
    for (const DesignEntry& entry : designCatalogue()) {
        if (entry.takesModel)
            continue;
        if (!entry.takesAlternatives) {
            rows.push_back({std::string(entry.title), entry.design, entry.fixedAlternatives.value_or(2)});
            continue;
        }
        for (const int m : {3, 4, 8, 32, 40})
            rows.push_back({designTitle(entry.design, m), entry.design, m});
    }
    return rows;
}

void addDesignRows()
{
    QTest::addColumn<Design>("design");
    QTest::addColumn<int>("alternatives");
    for (const DesignRow& row : everyForcedChoice())
        QTest::newRow(row.name.c_str()) << row.design << row.alternatives;
}

} // namespace

class TestDesigns : public QObject {
    Q_OBJECT

private slots:
    void concurrentCasesMatchOneThread();
    void functionsMatchReference_data();
    void functionsMatchReference();
    void casesMatchReference_data();
    void casesMatchReference();
    void planningMatchesReference_data();
    void planningMatchesReference();
    void comparisonMatchesReference_data();
    void comparisonMatchesReference();
    void agreesWithPsyphy();
    void inverseRoundTrips_data();
    void inverseRoundTrips();
    void standardErrorMatchesNumericalDerivative_data();
    void standardErrorMatchesNumericalDerivative();
    void sameDifferentStandardErrorMatchesNumericalDerivative_data();
    void sameDifferentStandardErrorMatchesNumericalDerivative();
    void tablesAgreeWithQuadratureWithinTheirBound_data();
    void tablesAgreeWithQuadratureWithinTheirBound();
    void inputProblems_data();
    void inputProblems();
    void notesSayWhatHappenedAndWhatToDo_data();
    void notesSayWhatHappenedAndWhatToDo();
    void noResultHoldsANaNOrAnInfinity();
    void namesRoundTrip();
    void resultFieldsCarryEveryExportKey();
    void comparisonProblems();
    void comparisonHoldsAtAnyScale_data();
    void comparisonHoldsAtAnyScale();
    void comparisonWithStandardErrorsFarApart();
    void estimatesAsTyped();

private:
    double worstFunction_ = 0;
    double worstCase_ = 0;
};

// First, so that the tables are made while several threads ask for them.
void TestDesigns::concurrentCasesMatchOneThread()
{
    std::vector<DesignCase> cases;
    for (int trials : {20, 57, 200})
        for (int correct = 0; correct <= trials; correct += 3)
            for (const DesignRow& row : everyForcedChoice())
                if (row.alternatives <= 8 || correct % 30 == 0) // the untabulated 40-AFC costs milliseconds
                    cases.push_back(forcedChoice(row.design, correct, trials,
                        row.design == Design::MultipleAfc ? std::optional<double>(row.alternatives) : std::nullopt));
    for (int hits = 0; hits <= 20; hits += 4)
        for (int falseAlarms = 0; falseAlarms <= 20; falseAlarms += 5)
            for (const auto model : {SameDifferentModel::IndependentObservation, SameDifferentModel::Differencing})
                cases.push_back(sameDifferent(model, hits, 20 - hits, falseAlarms, 20 - falseAlarms));

    DesignOptions options;
    options.correction = Correction::LogLinear;
    std::vector<std::optional<double>> together(cases.size());
    std::vector<std::optional<double>> togetherSe(cases.size());
    std::vector<std::thread> threads;
    constexpr std::size_t threadCount = 4;
    for (std::size_t t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            for (std::size_t i = t; i < cases.size(); i += threadCount) {
                const DesignResult result = std::get<DesignResult>(analyseDesign(cases[i], options));
                together[i] = result.dPrime;
                togetherSe[i] = result.dPrimeSe;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const DesignResult alone = analysed(cases[i], options);
        QCOMPARE(together[i], alone.dPrime);
        QCOMPARE(togetherSe[i], alone.dPrimeSe);
    }
}

void TestDesigns::functionsMatchReference_data()
{
    QTest::addColumn<QJsonObject>("reference");
    const auto lines = referenceLines("function");
    QVERIFY2(lines.size() >= 100, "the reference table can be read");
    for (const QJsonObject& line : lines)
        QTest::newRow(line["name"].toString().toUtf8().constData()) << line;
}

// Pc, 1 − Pc and the slope at d′ on a grid that crosses the tables' pieces and
// goes past their ends, for every design.
void TestDesigns::functionsMatchReference()
{
    QFETCH(QJsonObject, reference);
    const PsychometricFunction function(designOf(reference), static_cast<int>(alternativesOf(reference).value_or(2)));
    const double d = reference_rows::number(reference["d_prime"]);
    const QJsonObject expect = reference["expect"].toObject();
    const Proportion at = function.at(d);
    const double slope = function.slope(d);
    const double wantIncorrect = reference_rows::number(expect["incorrect"]);
    const double wantSlope = reference_rows::number(expect["slope"]);
    // 1 − Pc keeps its relative precision however small it is, but for the
    // conditioning of Φ's tail: rounding d′/√2 by one unit moves 1 − Pc by
    // about d′²/2 units. Pc = 1 − (1 − Pc) is held to the rounding of 1.
    const double tolerance = 1e-14 + 4e-16 * d * d;
    QVERIFY2(closeWithin(at.complement, wantIncorrect, tolerance), qPrintable(QString::number(at.complement, 'g', 17)));
    QVERIFY2(closeWithin(at.value, reference_rows::number(expect["proportion_correct"]), 1e-15, 4e-16),
        qPrintable(QString::number(at.value, 'g', 17)));
    // At d′ = 0 the slope of the even designs is 0; elsewhere relative.
    QVERIFY2(closeWithin(slope, wantSlope, 1e-13, 1e-16), qPrintable(QString::number(slope, 'g', 17)));
    worstFunction_ = std::max(worstFunction_, std::abs(at.complement - wantIncorrect) / wantIncorrect);
    qInfo("largest relative difference in 1 − Pc so far: %.3g", worstFunction_);
}

void TestDesigns::casesMatchReference_data()
{
    QTest::addColumn<QJsonObject>("reference");
    const auto lines = referenceLines("case");
    QVERIFY2(lines.size() >= 40, "the reference table can be read");
    for (const QJsonObject& line : lines)
        QTest::newRow(line["name"].toString().toUtf8().constData()) << line;
}

// d′, its standard error and interval for cases at, below and above chance,
// at 1 with and without each correction, and with up to 10^15 trials.
void TestDesigns::casesMatchReference()
{
    QFETCH(QJsonObject, reference);
    const DesignResult result = analysed(caseOf(reference), optionsOf(reference));
    const QJsonObject expect = reference["expect"].toObject();
    QStringList wrong;
    const auto compare = [&](const char* key, std::optional<double> got, const QJsonValue& want, double relative) {
        if (got.has_value() == want.isNull()) {
            wrong << QStringLiteral("%1: %2, expected %3")
                         .arg(key, got ? "present" : "absent", want.isNull() ? "absent" : "present");
            return;
        }
        if (!got)
            return;
        const double expected = reference_rows::number(want);
        if (!closeWithin(*got, expected, relative, 1e-300))
            wrong << QStringLiteral("%1: %2, expected %3").arg(key).arg(*got, 0, 'g', 17).arg(want.toString());
        if (expected != 0)
            worstCase_ = std::max(worstCase_, std::abs(*got - expected) / std::abs(expected));
    };
    compare("proportion_correct", result.proportionCorrect, expect["proportion_correct"], 1e-15);
    compare("chance", result.chance, expect["chance"], 1e-15);
    compare("d_prime", result.dPrime, expect["d_prime"], 1e-12);
    compare("d_prime_se", result.dPrimeSe, expect["d_prime_se"], 1e-11);
    const QJsonValue ci = expect["d_prime_ci"];
    compare("d_prime_ci[0]", result.dPrimeCi ? std::optional(result.dPrimeCi->low) : std::nullopt,
        ci.isNull() ? ci : ci.toArray()[0], 1e-11);
    compare("d_prime_ci[1]", result.dPrimeCi ? std::optional(result.dPrimeCi->high) : std::nullopt,
        ci.isNull() ? ci : ci.toArray()[1], 1e-11);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n") + "\n" + notesOf(result)));
    qInfo("largest relative difference so far: %.3g", worstCase_);
}

void TestDesigns::planningMatchesReference_data()
{
    QTest::addColumn<QJsonObject>("reference");
    for (const QJsonObject& line : referenceLines("plan"))
        QTest::newRow(line["name"].toString().toUtf8().constData()) << line;
}

// The proportion correct each design gives at a chosen d′; for same–different
// the best over the criterion, which the generator finds by maximising.
void TestDesigns::planningMatchesReference()
{
    QFETCH(QJsonObject, reference);
    std::optional<SameDifferentModel> model;
    if (reference["model"].isString())
        model = modelFromName(reference["model"].toString().toStdString());
    const auto planned = plannedProportionCorrect(
        designOf(reference), alternativesOf(reference), model, reference_rows::number(reference["d_prime"]));
    QVERIFY(std::holds_alternative<Proportion>(planned));
    const Proportion pc = std::get<Proportion>(planned);
    const double want = reference_rows::number(reference["expect"].toObject()["proportion_correct"]);
    QVERIFY2(closeWithin(pc.value, want, 1e-14), qPrintable(QString::number(pc.value, 'g', 17)));
    QVERIFY(closeWithin(pc.value + pc.complement, 1, 1e-15));
}

void TestDesigns::comparisonMatchesReference_data()
{
    QTest::addColumn<QJsonObject>("reference");
    for (const QJsonObject& line : referenceLines("compare"))
        QTest::newRow(line["name"].toString().toUtf8().constData()) << line;
}

// Marascuilo's χ² with its p, the weighted mean and every pair's difference.
void TestDesigns::comparisonMatchesReference()
{
    QFETCH(QJsonObject, reference);
    std::vector<DPrimeEstimate> estimates;
    const QJsonArray given = reference["estimates"].toArray();
    for (const QJsonValue value : given) {
        const QJsonObject e = value.toObject();
        estimates.push_back({e["label"].toString().toStdString(), reference_rows::number(e["d_prime"]),
            reference_rows::number(e["se"])});
    }
    const auto outcome = compareDPrimes(estimates, reference_rows::number(reference["confidence"]));
    QVERIFY(std::holds_alternative<DPrimeComparison>(outcome));
    const auto& c = std::get<DPrimeComparison>(outcome);
    const QJsonObject expect = reference["expect"].toObject();
    QVERIFY(closeWithin(c.chiSquare, reference_rows::number(expect["chi_square"]), 1e-13, 1e-15));
    QCOMPARE(c.df, expect["df"].toInt());
    QVERIFY(closeWithin(c.p, reference_rows::number(expect["p"]), 1e-13));
    QVERIFY(closeWithin(c.weightedMean, reference_rows::number(expect["weighted_mean"]), 1e-14));
    QVERIFY(closeWithin(c.weightedMeanSe, reference_rows::number(expect["weighted_mean_se"]), 1e-14));
    const QJsonArray pairs = expect["pairs"].toArray();
    QCOMPARE(c.pairs.size(), static_cast<std::size_t>(pairs.size()));
    for (std::size_t i = 0; i < c.pairs.size(); ++i) {
        const QJsonObject want = pairs[static_cast<int>(i)].toObject();
        QCOMPARE(c.pairs[i].first, static_cast<std::size_t>(want["first"].toInt()));
        QCOMPARE(c.pairs[i].second, static_cast<std::size_t>(want["second"].toInt()));
        QCOMPARE(c.pairs[i].firstLabel, estimates[c.pairs[i].first].label);
        QVERIFY(closeWithin(c.pairs[i].difference, reference_rows::number(want["difference"]), 1e-14, 1e-15));
        QVERIFY(closeWithin(c.pairs[i].standardError, reference_rows::number(want["se"]), 1e-14));
        QVERIFY(closeWithin(c.pairs[i].ci.low, reference_rows::number(want["ci"].toArray()[0]), 1e-13, 1e-15));
        QVERIFY(closeWithin(c.pairs[i].ci.high, reference_rows::number(want["ci"].toArray()[1]), 1e-13, 1e-15));
    }
}

// psyphy finds d′ with uniroot at its default tolerance, .Machine$double.eps^0.25
// (about 1.2e-4, on an interval of width 10 or 20), so the two agree to a few
// times that and no further: for 2-AFC, whose d′ = √2 z(Pc) is closed, psyphy is
// the one that is off.
void TestDesigns::agreesWithPsyphy()
{
    QFile file(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/designs_psyphy.csv");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList header = QString::fromUtf8(file.readLine()).trimmed().remove('"').split(',');
    int rows = 0;
    double worst = 0;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().remove('"').split(',');
        QCOMPARE(fields.size(), header.size());
        const auto field = [&](const char* name) { return fields[header.indexOf(name)]; };
        const auto value = [&](const char* name) -> std::optional<double> {
            if (field(name).isEmpty())
                return std::nullopt;
            return field(name).toDouble();
        };
        DesignCase input;
        input.design = designFromName(field("design").toStdString()).value().design;
        input.alternatives = value("alternatives");
        if (!field("model").isEmpty())
            input.model = modelFromName(field("model").toStdString());
        input.correct = value("correct");
        input.trials = value("trials");
        input.hits = value("hits");
        input.misses = value("misses");
        input.falseAlarms = value("false_alarms");
        input.correctRejections = value("correct_rejections");
        const DesignResult result = analysed(input);
        QVERIFY(result.dPrime);
        const double difference = std::abs(*result.dPrime - field("psyphy_d_prime").toDouble());
        QVERIFY2(
            difference < 1e-3, qPrintable(fields.join(',') + QString(" against %1").arg(*result.dPrime, 0, 'g', 17)));
        worst = std::max(worst, difference);
        ++rows;
    }
    QVERIFY(rows >= 100);
    qInfo("%d cases; largest difference from psyphy: %.3g", rows, worst);
}

void TestDesigns::inverseRoundTrips_data()
{
    addDesignRows();
}

// d′ → Pc → d′ over the whole range, through the tables and past them. Very
// close to chance the even designs (triangle, duo-trio, tetrad, ABX) lose
// digits that no computation in doubles keeps, since Pc − chance grows as
// d′², so the sweep starts at d′ = 0.1.
void TestDesigns::inverseRoundTrips()
{
    QFETCH(Design, design);
    QFETCH(int, alternatives);
    const PsychometricFunction function(design, alternatives);
    double worst = 0;
    for (double d = 0.1; d <= 20; d *= 1.07) {
        const Proportion pc = function.at(d);
        if (pc.complement < 1e-300)
            break;
        const auto back = function.dPrimeFor(pc);
        QVERIFY(back);
        worst = std::max(worst, std::abs(*back - d) / d);
        QVERIFY2(std::abs(*back - d) <= 1e-12 * d,
            qPrintable(QString("d′ %1 came back as %2").arg(d, 0, 'g', 17).arg(*back, 0, 'g', 17)));
    }
    qInfo("largest relative difference: %.3g", worst);
    QCOMPARE(function.dPrimeFor({function.chance(), 1 - function.chance()}), std::optional<double>(0.0));
    QCOMPARE(function.dPrimeFor({1, 0}), std::optional<double>());
}

void TestDesigns::standardErrorMatchesNumericalDerivative_data()
{
    addDesignRows();
}

// SE = √(Pc(1 − Pc)/N) / Pc′(d′) against the same with the slope replaced by
// a central difference of the inverse: dd′/dPc ≈ (d′(p + h) − d′(p − h)) / 2h.
void TestDesigns::standardErrorMatchesNumericalDerivative()
{
    QFETCH(Design, design);
    QFETCH(int, alternatives);
    const PsychometricFunction function(design, alternatives);
    const std::optional<double> m = design == Design::MultipleAfc ? std::optional<double>(alternatives) : std::nullopt;
    for (const double share : {0.15, 0.5, 0.85, 0.97}) {
        const double trials = 400;
        const double correct = std::round((function.chance() + share * (1 - function.chance())) * trials);
        const DesignResult result = analysed(forcedChoice(design, correct, trials, m));
        QVERIFY(result.dPrimeSe);
        const double p = correct / trials;
        const double h = 1e-6;
        const double derivative =
            (*function.dPrimeFor({p + h, 1 - p - h}) - *function.dPrimeFor({p - h, 1 - p + h})) / (2 * h);
        const double numerical = std::sqrt(p * (1 - p) / trials) * derivative;
        QVERIFY2(closeWithin(*result.dPrimeSe, numerical, 1e-7),
            qPrintable(
                QString("p %1: %2 against %3").arg(p).arg(*result.dPrimeSe, 0, 'g', 17).arg(numerical, 0, 'g', 17)));
    }
}

void TestDesigns::sameDifferentStandardErrorMatchesNumericalDerivative_data()
{
    QTest::addColumn<SameDifferentModel>("model");
    QTest::addColumn<double>("hitRate");
    QTest::addColumn<double>("falseAlarmRate");
    for (const auto& [name, model] : {std::pair{"independent", SameDifferentModel::IndependentObservation},
             std::pair{"differencing", SameDifferentModel::Differencing}}) {
        QTest::newRow(qPrintable(QString("%1 .75 .25").arg(name))) << model << 0.75 << 0.25;
        QTest::newRow(qPrintable(QString("%1 .9 .4").arg(name))) << model << 0.9 << 0.4;
        QTest::newRow(qPrintable(QString("%1 .24 .04").arg(name))) << model << 0.24 << 0.04;
        QTest::newRow(qPrintable(QString("%1 .995 .3").arg(name))) << model << 0.995 << 0.3;
    }
}

// The delta method on both rates against central differences of d′(H, F).
void TestDesigns::sameDifferentStandardErrorMatchesNumericalDerivative()
{
    QFETCH(SameDifferentModel, model);
    QFETCH(double, hitRate);
    QFETCH(double, falseAlarmRate);
    const double differentTrials = 1000;
    const double sameTrials = 500;
    const double hits = std::round(hitRate * differentTrials);
    const double falseAlarms = std::round(falseAlarmRate * sameTrials);
    const DesignResult result =
        analysed(sameDifferent(model, hits, differentTrials - hits, falseAlarms, sameTrials - falseAlarms));
    QVERIFY(result.dPrimeSe);
    const auto d = [&](double h, double f) { return *sameDifferentDPrime(model, {h, 1 - h}, {f, 1 - f}); };
    const double step = 1e-6;
    const double byHit = (d(hitRate + step, falseAlarmRate) - d(hitRate - step, falseAlarmRate)) / (2 * step);
    const double byFalseAlarm = (d(hitRate, falseAlarmRate + step) - d(hitRate, falseAlarmRate - step)) / (2 * step);
    const double numerical = std::sqrt(byHit * byHit * hitRate * (1 - hitRate) / differentTrials +
        byFalseAlarm * byFalseAlarm * falseAlarmRate * (1 - falseAlarmRate) / sameTrials);
    QVERIFY2(closeWithin(*result.dPrimeSe, numerical, 1e-6),
        qPrintable(QString("%1 against %2").arg(*result.dPrimeSe, 0, 'g', 17).arg(numerical, 0, 'g', 17)));
}

void TestDesigns::tablesAgreeWithQuadratureWithinTheirBound_data()
{
    QTest::addColumn<Design>("design");
    QTest::addColumn<int>("alternatives");
    for (const DesignEntry& entry : designCatalogue()) {
        if (!entry.tabulated)
            continue;
        const std::vector<int> alternatives = entry.takesAlternatives ? std::vector{3, 8, 32} : std::vector{2};
        for (const int m : alternatives)
            QTest::newRow(designTitle(entry.design, m).c_str()) << entry.design << m;
    }
}

// The tabulated slope and inverse against fresh quadrature at the pieces'
// ends, middles and points between, over the whole table; and the proven
// interpolation bounds the table's comment states.
void TestDesigns::tablesAgreeWithQuadratureWithinTheirBound()
{
    QFETCH(Design, design);
    QFETCH(int, alternatives);
    const PsychometricTable* table = psychometricTable(design, alternatives);
    QVERIFY(table);
    QVERIFY(table->incorrectErrorBound() <= 3e-25);
    QVERIFY(table->slopeErrorBound() <= 2e-24);
    QVERIFY(table->incorrectAtEnd() < PsychometricTable::smallestIncorrect);
    const double step = PsychometricTable::pieceWidth / 8;
    for (double d = step / 3; d < table->end(); d += step) {
        const double exactSlopeHere = exactSlope(design, alternatives, d);
        QVERIFY2(closeWithin(*table->slope(d), exactSlopeHere, 2e-14),
            qPrintable(QString("slope at %1: %2 against %3")
                           .arg(d)
                           .arg(*table->slope(d), 0, 'g', 17)
                           .arg(exactSlopeHere, 0, 'g', 17)));
        // Near 0 the triangle's and tetrad's Pc − chance grows as d′², so there
        // d′ is held to an absolute 1e-12 only.
        const auto inverse = table->dPrimeFor(exactIncorrect(design, alternatives, d));
        QVERIFY2(inverse && closeWithin(*inverse, d, 1e-12, 1e-12), qPrintable(QString("inverse at %1").arg(d)));
    }
    QVERIFY(!table->slope(table->end() + 1));
    QVERIFY(!table->dPrimeFor(table->incorrectAtEnd() / 2));
}

void TestDesigns::inputProblems_data()
{
    QTest::addColumn<DesignTexts>("texts");
    QTest::addColumn<QString>("confidence");
    QTest::addColumn<QString>("correction");
    QTest::addColumn<DesignField>("field");
    QTest::addColumn<QString>("message");

    const auto fc = [](const char* design, const char* correct, const char* trials, const char* m = nullptr) {
        DesignTexts t;
        t.design = design;
        if (correct)
            t.correct = correct;
        if (trials)
            t.trials = trials;
        if (m)
            t.alternatives = m;
        return t;
    };
    const auto sd = [](const char* model, const char* h, const char* m, const char* fa, const char* cr) {
        DesignTexts t;
        t.design = "same-different";
        if (model)
            t.model = model;
        t.hits = h;
        t.misses = m;
        t.falseAlarms = fa;
        t.correctRejections = cr;
        return t;
    };
    const QString ok = "0.95";
    const QString none = "none";
    const QString designs = QString::fromStdString(designIdList());
    QTest::newRow("no design") << DesignTexts{} << ok << none << DesignField::Design
                               << "design: missing; give one of " + designs + ".";
    QTest::newRow("unknown design") << fc("pentad", "3", "10") << ok << none << DesignField::Design
                                    << "design: \"pentad\" is not a design; give one of " + designs + ".";
    QTest::newRow("trials 0") << fc("triangle", "0", "0") << ok << none << DesignField::Trials
                              << "trials: 0 is not a whole number of 1 or more.";
    QTest::newRow("trials not whole") << fc("triangle", "3", "10.5") << ok << none << DesignField::Trials
                                      << "trials: 10.5 is not a whole number of 1 or more.";
    QTest::newRow("trials beyond 10^15") << fc("2afc", "3", "2e15") << ok << none << DesignField::Trials
                                         << "trials: 2000000000000000 is more than the largest count taken, 10^15.";
    QTest::newRow("trials not a number") << fc("2afc", "3", "ten") << ok << none << DesignField::Trials
                                         << "trials: \"ten\" is not a number.";
    QTest::newRow("trials missing") << fc("duo-trio", "3", nullptr) << ok << none << DesignField::Trials
                                    << "trials: missing; give the number of trials with the number correct.";
    QTest::newRow("correct missing") << fc("duo-trio", nullptr, "30") << ok << none << DesignField::Correct
                                     << "correct: missing; give the number correct with the trials.";
    QTest::newRow("correct above trials")
        << fc("tetrad", "41", "40") << ok << none << DesignField::Correct
        << "correct: 41 is more than the 40 trials; give at most as many correct as trials.";
    QTest::newRow("correct negative") << fc("abx", "-1", "40") << ok << none << DesignField::Correct
                                      << "correct: -1 is not a whole number of 0 or more.";
    QTest::newRow("m missing")
        << fc("mafc", "30", "40") << ok << none << DesignField::Alternatives
        << "alternatives: missing; m-AFC needs the number of alternatives, a whole number of 2 or more.";
    QTest::newRow("m of 1") << fc("mafc", "30", "40", "1") << ok << none << DesignField::Alternatives
                            << "alternatives: 1 is not a whole number of 2 or more.";
    QTest::newRow("m not whole") << fc("m-afc", "30", "40", "3.5") << ok << none << DesignField::Alternatives
                                 << "alternatives: 3.5 is not a whole number of 2 or more.";
    QTest::newRow("m too large") << fc("mafc", "30", "40", "1001") << ok << none << DesignField::Alternatives
                                 << "alternatives: 1001 is more than the largest number taken, 1000.";
    QTest::newRow("m for the triangle")
        << fc("triangle", "30", "40", "3") << ok << none << DesignField::Alternatives
        << "alternatives: only m-AFC takes a number of alternatives; leave it out for the triangle design.";
    QTest::newRow("m against the name")
        << fc("4afc", "30", "40", "5") << ok << none << DesignField::Alternatives
        << R"(alternatives: "5" disagrees with the design "4afc"; give one or the other.)";
    DesignTexts modelForTriangle = fc("triangle", "30", "40");
    modelForTriangle.model = "independent";
    QTest::newRow("model for the triangle")
        << modelForTriangle << ok << none << DesignField::Model
        << "model: only same–different has a model; leave it out for the triangle design.";
    QTest::newRow("no model") << sd(nullptr, "30", "10", "10", "30") << ok << none << DesignField::Model
                              << "model: missing; same–different needs a model, independent or differencing.";
    QTest::newRow("unknown model") << sd("likelihood", "30", "10", "10", "30") << ok << none << DesignField::Model
                                   << "model: \"likelihood\" is not one of independent and differencing.";
    DesignTexts hitsForTriangle = fc("triangle", "30", "40");
    hitsForTriangle.hits = "12";
    QTest::newRow("hits for the triangle")
        << hitsForTriangle << ok << none << DesignField::Hits
        << "hits: the triangle design takes correct and trials (or a proportion correct); hits, misses, false alarms "
           "and correct rejections are for same–different.";
    DesignTexts correctForSameDifferent = sd("differencing", "30", "10", "10", "30");
    correctForSameDifferent.correct = "60";
    QTest::newRow("correct for same-different")
        << correctForSameDifferent << ok << none << DesignField::Correct
        << "correct: same–different takes hits, misses, false alarms and correct rejections, not correct and trials.";
    DesignTexts missingRejections = sd("io", "30", "10", "10", "30");
    missingRejections.correctRejections.reset();
    QTest::newRow("a count missing")
        << missingRejections << ok << none << DesignField::CorrectRejections
        << "correct rejections: missing; same–different needs hits, misses, false alarms and correct rejections.";
    QTest::newRow("no different trials") << sd("diff", "0", "0", "10", "30") << ok << none << DesignField::Hits
                                         << "Hits and misses are both 0, so there are no different trials.";
    QTest::newRow("false alarms not whole")
        << sd("diff", "3", "7", "1.5", "30") << ok << none << DesignField::FalseAlarms
        << "false alarms: 1.5 is not a whole number of 0 or more.";
    QTest::newRow("confidence 1") << fc("2afc", "30", "40") << "1" << none << DesignField::Confidence
                                  << "confidence: 1 is not between 0 and 1; use a level such as 0.95.";
    QTest::newRow("confidence 0") << fc("2afc", "30", "40") << "0" << none << DesignField::Confidence
                                  << "confidence: 0 is not between 0 and 1; use a level such as 0.95.";
    QTest::newRow("confidence 95") << fc("2afc", "30", "40") << "95" << none << DesignField::Confidence
                                   << "confidence: 95 is not between 0 and 1; use a level such as 0.95.";
    QTest::newRow("unknown correction") << fc("2afc", "30", "40") << ok << "laplace" << DesignField::Correction
                                        << "correction: \"laplace\" is not a correction; give none, loglinear or half.";
    DesignTexts proportionOnly;
    proportionOnly.design = "triangle";
    proportionOnly.proportionCorrect = "0.6";
    QTest::newRow("correction without trials")
        << proportionOnly << ok << "loglinear" << DesignField::Correction
        << "correction: loglinear needs the number of trials; give correct and trials.";
    DesignTexts proportionAbove1 = proportionOnly;
    proportionAbove1.proportionCorrect = "1.2";
    QTest::newRow("proportion above 1") << proportionAbove1 << ok << none << DesignField::ProportionCorrect
                                        << "proportion correct: 1.2 is not between 0 and 1.";
    QTest::newRow("more correct than a billion trials")
        << fc("2afc", "2000000000", "1000000000") << ok << none << DesignField::Correct
        << "correct: 2000000000 is more than the 1000000000 trials; give at most as many correct as trials.";
    DesignTexts both = fc("triangle", "30", "40");
    both.proportionCorrect = "0.75";
    QTest::newRow("correct and a proportion") << both << ok << none << DesignField::ProportionCorrect
                                              << "Give correct and trials, or a proportion correct, not both.";
}

void TestDesigns::inputProblems()
{
    QFETCH(DesignTexts, texts);
    QFETCH(QString, confidence);
    QFETCH(QString, correction);
    QFETCH(DesignField, field);
    QFETCH(QString, message);
    DesignOptionTexts optionTexts;
    optionTexts.confidence = confidence.toStdString();
    optionTexts.correction = correction.toStdString();
    std::optional<DesignProblem> found;
    const auto options = readDesignOptions(optionTexts);
    const auto input = readDesignCase(texts);
    if (const auto* wrong = std::get_if<DesignProblem>(&options))
        found = *wrong;
    else if (const auto* wrongInput = std::get_if<DesignProblem>(&input))
        found = *wrongInput;
    else {
        const DesignOutcome outcome = analyseDesign(std::get<DesignCase>(input), std::get<DesignOptions>(options));
        if (const auto* problem = std::get_if<DesignProblem>(&outcome))
            found = *problem;
    }
    QVERIFY2(found, "a problem is reported");
    QCOMPARE(found->field, field);
    QCOMPARE(QString::fromStdString(found->message), message);
}

void TestDesigns::notesSayWhatHappenedAndWhatToDo_data()
{
    QTest::addColumn<DesignCase>("input");
    QTest::addColumn<Correction>("correction");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("hasDPrime");

    const Correction none = Correction::None;
    QTest::newRow("proportion 1") << forcedChoice(Design::TwoAfc, 40, 40) << none
                                  << "The proportion correct is 1 (40 of 40), so d′ is infinite; choose a correction, "
                                     "loglinear or half, to estimate it."
                                  << false;
    QTest::newRow("below chance") << forcedChoice(Design::Triangle, 12, 40) << none
                                  << "The proportion correct is 0.3 (12 of 40), below chance (1/3) for the triangle "
                                     "design, so d′ is taken as 0; there is no standard error or interval at that edge."
                                  << true;
    QTest::newRow("at chance") << forcedChoice(Design::MultipleAfc, 25, 100, 4) << none
                               << "The proportion correct is 0.25 (25 of 100), at chance (1/4) for the 4-AFC design, "
                                  "so d′ is taken as 0; there is no standard error or interval at that edge."
                               << true;
    QTest::newRow("log-linear") << forcedChoice(Design::DuoTrio, 40, 40) << Correction::LogLinear
                                << "Log-linear correction (Hautus 1995): d′ uses the proportion correct (correct + "
                                   "0.5)/(trials + 1) = 0.9878048780487805."
                                << true;
    QTest::newRow("half") << forcedChoice(Design::Abx, 40, 40) << Correction::Half
                          << "1/(2N) correction (Macmillan and Kaplan 1985): the proportion correct of 1 becomes 1 − "
                             "1/(2 × 40) = 0.9875 for d′."
                          << true;
    QTest::newRow("half with nothing to move")
        << forcedChoice(Design::Abx, 30, 40) << Correction::Half
        << "1/(2N) correction: no rate is 0 or 1, so d′ uses the rates as they are." << true;
    QTest::newRow("interval below 0")
        << forcedChoice(Design::Tetrad, 16, 40) << none
        << "The interval's lower end is below 0, which d′ cannot be in this design; read it as 0." << true;
    DesignCase proportionOnly;
    proportionOnly.design = Design::Triangle;
    proportionOnly.proportionCorrect = 0.6;
    QTest::newRow("no trials")
        << proportionOnly << none
        << "Without the number of trials there is no standard error or interval; give the trials to see them." << true;
    DesignCase proportionOne = proportionOnly;
    proportionOne.proportionCorrect = 1;
    QTest::newRow("proportion 1 without trials")
        << proportionOne << none
        << "The proportion correct is 1, so d′ is infinite; give the number of trials and choose a correction, "
           "loglinear or half, to estimate it."
        << false;
    QTest::newRow("same-different not above")
        << sameDifferent(SameDifferentModel::Differencing, 8, 12, 10, 10) << none
        << "The hit rate is 0.4 (8 of 20), not above the false alarm rate 0.5, so d′ is taken as 0; there is no "
           "standard error or interval at that edge."
        << true;
    QTest::newRow("same-different hit rate 1")
        << sameDifferent(SameDifferentModel::IndependentObservation, 40, 0, 5, 35) << none
        << "The hit rate is 1 (40 of 40), so d′ is infinite; choose a correction, loglinear or half, to estimate it."
        << false;
    QTest::newRow("same-different no responses of different")
        << sameDifferent(SameDifferentModel::Differencing, 0, 20, 0, 20) << none
        << "The hit rate is 0 (0 of 20) and the false alarm rate is 0 (0 of 20), so d′ is undefined; choose a "
           "correction, loglinear or half, to estimate it."
        << false;
    // Counts print as counts however many there are: never "1e+09".
    QTest::newRow("a billion trials, all correct")
        << forcedChoice(Design::TwoAfc, 1e9, 1e9) << none
        << "The proportion correct is 1 (1000000000 of 1000000000), so d′ is infinite; choose a correction, loglinear "
           "or half, to estimate it."
        << false;
    QTest::newRow("a billion trials, 1/(2N)")
        << forcedChoice(Design::Abx, 1e9, 1e9) << Correction::Half
        << "1/(2N) correction (Macmillan and Kaplan 1985): the proportion correct of 1 becomes 1 − 1/(2 × 1000000000) "
           "= 0.9999999995 for d′."
        << true;
    QTest::newRow("same-different, a billion different trials")
        << sameDifferent(SameDifferentModel::Differencing, 1e9, 0, 5, 35) << none
        << "The hit rate is 1 (1000000000 of 1000000000), so d′ is infinite; choose a correction, loglinear or half, "
           "to estimate it."
        << false;
    DesignCase impliedCount;
    impliedCount.design = Design::Triangle;
    impliedCount.proportionCorrect = 1.5e-10;
    impliedCount.trials = 1e9;
    QTest::newRow("a count implied by a proportion")
        << impliedCount << none
        << "The proportion correct 1.5e-10 of 1000000000 trials is 0.15 correct, not a whole number; d′ and its "
           "standard error use it as it is."
        << true;
    QTest::newRow("same-different log-linear")
        << sameDifferent(SameDifferentModel::Differencing, 40, 0, 5, 35) << Correction::LogLinear
        << "Log-linear correction (Hautus 1995): d′ uses the hit rate (hits + 0.5)/(different trials + 1) = "
           "0.9878048780487805 and the false alarm rate (false alarms + 0.5)/(same trials + 1) = 0.13414634146341464."
        << true;
}

void TestDesigns::notesSayWhatHappenedAndWhatToDo()
{
    QFETCH(DesignCase, input);
    QFETCH(Correction, correction);
    QFETCH(QString, note);
    QFETCH(bool, hasDPrime);
    DesignOptions options;
    options.correction = correction;
    const DesignResult result = analysed(input, options);
    QVERIFY2(notesOf(result).split('\n').contains(note), qPrintable(notesOf(result)));
    QCOMPARE(result.dPrime.has_value(), hasDPrime);
    if (!result.dPrime || *result.dPrime == 0) {
        QVERIFY(!result.dPrimeSe);
        QVERIFY(!result.dPrimeCi);
    }
}

// Every count from 0 to the trials, small and huge trials, every correction
// and design: a result, never a problem, and every number in it finite.
void TestDesigns::noResultHoldsANaNOrAnInfinity()
{
    const auto check = [&](const DesignCase& input, Correction correction) {
        DesignOptions options;
        options.correction = correction;
        const DesignOutcome outcome = analyseDesign(input, options);
        QVERIFY(std::holds_alternative<DesignResult>(outcome));
        visitDesignResultFields(std::get<DesignResult>(outcome), [&](std::string_view key, const auto& value) {
            using T = std::remove_cv_t<std::remove_reference_t<decltype(value)>>;
            if constexpr (std::is_same_v<T, std::optional<double>>) {
                if (value)
                    QVERIFY2(std::isfinite(*value), key.data());
            } else if constexpr (std::is_same_v<T, std::optional<Interval>>) {
                if (value)
                    QVERIFY2(std::isfinite(value->low) && std::isfinite(value->high), key.data());
            }
        });
    };
    for (const Correction correction : {Correction::None, Correction::LogLinear, Correction::Half}) {
        for (const DesignRow& row : everyForcedChoice()) {
            if (row.alternatives > 8)
                continue;
            const std::optional<double> m =
                row.design == Design::MultipleAfc ? std::optional<double>(row.alternatives) : std::nullopt;
            for (const double trials : {1.0, 2.0, 3.0, 7.0})
                for (double correct = 0; correct <= trials; ++correct)
                    check(forcedChoice(row.design, correct, trials, m), correction);
            for (const double correct : {0.0, 1.0, 3.3e14, 5e14, 999999999999999.0, 1e15})
                check(forcedChoice(row.design, correct, 1e15, m), correction);
        }
        for (const auto model : {SameDifferentModel::IndependentObservation, SameDifferentModel::Differencing}) {
            for (double hits = 0; hits <= 3; ++hits)
                for (double falseAlarms = 0; falseAlarms <= 3; ++falseAlarms)
                    check(sameDifferent(model, hits, 3 - hits, falseAlarms, 3 - falseAlarms), correction);
            check(sameDifferent(model, 1e15, 0, 1, 1e15 - 1), correction);
            check(sameDifferent(model, 1e15 - 1, 1, 0, 1e15), correction);
        }
    }
}

void TestDesigns::namesRoundTrip()
{
    for (const DesignEntry& entry : designCatalogue())
        QCOMPARE(designFromName(designName(entry.design))->design, entry.design);
    const std::pair<const char*, Design> spellings[] = {{"ODDITY", Design::Triangle}, {"2-AFC", Design::TwoAfc},
        {"M-AFC", Design::MultipleAfc}, {"DuoTrio", Design::DuoTrio}, {" abx ", Design::Abx},
        {"Same-Different", Design::SameDifferent}};
    for (const auto& [spelling, design] : spellings)
        QCOMPARE(designFromName(spelling)->design, design);
    QCOMPARE(designFromName("4-AFC")->alternatives, std::optional<int>(4));
    QCOMPARE(designFromName("12afc")->alternatives, std::optional<int>(12));
    QVERIFY(!designFromName("1afc"));
    QVERIFY(!designFromName("afc"));
    QVERIFY(!designFromName("yes-no"));
    for (const auto model : {SameDifferentModel::IndependentObservation, SameDifferentModel::Differencing})
        QCOMPARE(modelFromName(modelName(model)), std::optional(model));
    QCOMPARE(modelFromName("IO"), std::optional(SameDifferentModel::IndependentObservation));
    QCOMPARE(modelFromName("Diff"), std::optional(SameDifferentModel::Differencing));
    QVERIFY(!modelFromName("likelihood"));
}

void TestDesigns::resultFieldsCarryEveryExportKey()
{
    const DesignResult result = analysed(forcedChoice(Design::MultipleAfc, 30, 40, 4));
    QStringList keys;
    visitDesignResultFields(result, [&](std::string_view key, const auto&) {
        keys << QString::fromUtf8(key.data(), static_cast<int>(key.size()));
    });
    QCOMPARE(keys,
        QStringList({"design", "alternatives", "model", "correction", "proportion_correct", "chance", "d_prime",
            "d_prime_se", "d_prime_ci", "notes"}));
    DesignOptions options;
    options.correction = Correction::LogLinear;
    const auto yesNo = analyse(
        CaseInput{Counts{30, 10, 8, 32}, std::nullopt}, Options{Correction::None, 0.95, IntervalMethod::Wilson});
    const auto fromYesNo = estimateOf(std::get<AnalysisResult>(yesNo), "yes-no");
    const auto fromDesign = estimateOf(analysed(forcedChoice(Design::TwoAfc, 33, 40), options), "2afc");
    QVERIFY(fromYesNo && fromDesign);
    const auto comparison = compareDPrimes({*fromYesNo, *fromDesign});
    QVERIFY(std::holds_alternative<DPrimeComparison>(comparison));
    QCOMPARE(std::get<DPrimeComparison>(comparison).pairs.at(0).secondLabel, std::string("2afc"));
    QVERIFY(!estimateOf(analysed(forcedChoice(Design::TwoAfc, 40, 40)), "infinite"));
}

void TestDesigns::comparisonProblems()
{
    const auto problem = [](const std::vector<DPrimeEstimate>& estimates, double confidence = 0.95) {
        const auto outcome = compareDPrimes(estimates, confidence);
        const auto* wrong = std::get_if<DesignProblem>(&outcome);
        return wrong ? QString::fromStdString(wrong->message) : QString();
    };
    QCOMPARE(problem({{"A", 1, 0.2}}),
        QString("estimates: 1 given; comparing needs two or more, each a d′ with its standard error."));
    QCOMPARE(problem({{"A", 1, 0.2}, {"B", 1, 0}}),
        QString(
            "standard error of estimate 2 (B): 0 is not a positive number; every estimate needs its standard error."));
    QCOMPARE(problem({{"A", std::nan(""), 0.2}, {"B", 1, 0.1}}),
        QString("d′ of estimate 1 (A): a value that is not a number is not a finite number."));
    QCOMPARE(problem({{"A", 1, 0.2}, {"B", 1, 0.1}}, 1),
        QString("confidence: 1 is not between 0 and 1; use a level such as 0.95."));
}

void TestDesigns::comparisonHoldsAtAnyScale_data()
{
    QTest::addColumn<double>("scale");
    for (const double scale : {1e-200, 1e-160, 1e-100, 1e100, 1e160, 1e200})
        QTest::newRow(qPrintable(QString::number(scale))) << scale;
}

// Marascuilo's (1970) χ² = Σ ((dᵢ − d̄)/SEᵢ)², d̄ = Σ wᵢdᵢ / Σ wᵢ, wᵢ = 1/SEᵢ²:
// every d′ and SE multiplied by one factor leaves χ² and p as they were and
// multiplies d̄ and its SE by it, though 1/SE² itself would overflow or vanish.
void TestDesigns::comparisonHoldsAtAnyScale()
{
    QFETCH(double, scale);
    const std::vector<DPrimeEstimate> given{{"quiet", 1.2, 0.21}, {"loud", 1.9, 0.25}, {"noise", 0.8, 0.19}};
    std::vector<DPrimeEstimate> scaled = given;
    for (DPrimeEstimate& e : scaled) {
        e.dPrime *= scale;
        e.standardError *= scale;
    }
    const auto plain = std::get<DPrimeComparison>(compareDPrimes(given));
    const auto outcome = compareDPrimes(scaled);
    QVERIFY2(std::holds_alternative<DPrimeComparison>(outcome),
        std::holds_alternative<DesignProblem>(outcome) ? std::get<DesignProblem>(outcome).message.c_str() : "");
    const auto& c = std::get<DPrimeComparison>(outcome);
    QVERIFY(closeWithin(c.chiSquare, plain.chiSquare, 1e-12));
    QVERIFY(closeWithin(c.p, plain.p, 1e-12));
    QVERIFY(closeWithin(c.weightedMean / scale, plain.weightedMean, 1e-12));
    QVERIFY(closeWithin(c.weightedMeanSe / scale, plain.weightedMeanSe, 1e-12));
    QCOMPARE(c.pairs.size(), plain.pairs.size());
    for (std::size_t i = 0; i < c.pairs.size(); ++i)
        QVERIFY(closeWithin(c.pairs[i].ci.high / scale, plain.pairs[i].ci.high, 1e-12));
}

void TestDesigns::comparisonWithStandardErrorsFarApart()
{
    // Standard errors 10^200 apart: the precise estimate is the mean, and the
    // other lies one of its standard errors away, so χ² = 1 and p =
    // P(χ²₁ > 1) = erfc(1/√2).
    const auto apart = compareDPrimes({{"rough", 1, 1}, {"precise", 2, 1e-200}});
    QVERIFY(std::holds_alternative<DPrimeComparison>(apart));
    QCOMPARE(std::get<DPrimeComparison>(apart).weightedMean, 2.0);
    QCOMPARE(std::get<DPrimeComparison>(apart).chiSquare, 1.0);
    QVERIFY(closeWithin(std::get<DPrimeComparison>(apart).p, std::erfc(1 / std::sqrt(2.0)), 1e-14));

    // d′ that differ by 10^200 of their standard errors: χ² is past any
    // double, and the message says so rather than blame the standard errors' sizes.
    const auto beyond = compareDPrimes({{"A", 1, 1e-200}, {"B", 2, 1e-200}});
    QVERIFY(std::holds_alternative<DesignProblem>(beyond));
    const QString message = QString::fromStdString(std::get<DesignProblem>(beyond).message);
    QVERIFY2(message.startsWith("estimates: a d′ lies 5") &&
            message.contains("standard errors from their weighted "
                             "mean, so χ² is too large to compute") &&
            message.contains("as small as 1e-200") && !message.contains("too far apart"),
        qPrintable(message));
}

// Rows of estimates as typed into a table: each entry's problem by its row
// and entry, blank rows passed over, a missing label named by its row.
void TestDesigns::estimatesAsTyped()
{
    const EstimateEntries read = readEstimateEntries({{" quiet ", "1.2", "0.21"}, {"", "", ""}, {"", "-0.5", "0.3"},
        {"loud", "1,9", "0.25"}, {"noise", "0.8", "0"}, {"x", std::nullopt, "0.2"}, {"y", "1e999", "-1"}});
    QCOMPARE(read.estimates.size(), std::size_t(2));
    QCOMPARE(read.estimates[0].label, std::string("quiet"));
    QCOMPARE(read.estimates[1].label, std::string("3")); // its row's number
    QCOMPARE(read.estimates[1].dPrime, -0.5);
    const auto message = [&read](std::size_t row, EstimateField field) {
        const auto found = read.problems.find({row, field});
        return found == read.problems.end() ? QString() : QString::fromStdString(found->second.message);
    };
    QVERIFY(message(3, EstimateField::DPrime).startsWith("d′ of estimate 4: "));
    QCOMPARE(message(4, EstimateField::StandardError),
        QString("The standard error of estimate 5: 0 is not a positive number; every estimate needs its standard "
                "error."));
    QCOMPARE(message(5, EstimateField::DPrime), QString("d′ of estimate 6 is missing."));
    QVERIFY(read.problems.at({5, EstimateField::DPrime}).missing);
    QVERIFY(!message(6, EstimateField::DPrime).isEmpty());
    QVERIFY(message(6, EstimateField::StandardError).contains("is not a positive number"));
    QCOMPARE(read.problems.size(), std::size_t(5));
    QVERIFY(!read.whole);

    const EstimateEntries twice = readEstimateEntries({{"A", "1", "0.2"}, {"A", "2", "0.3"}});
    QCOMPARE(QString::fromStdString(twice.whole.value_or("")),
        QString("The label \"A\" names two estimates; give each one of its own."));
    QVERIFY(!twice.usable());
}

QTEST_APPLESS_MAIN(TestDesigns)
#include "test_designs.moc"
