// Every measure of the analysis against an independent computation at 50
// digits with mpmath from the published formulas
// (data/generate_analysis_reference.py), for a table of cases: every
// correction, both interval methods, zero cells and the intervals closed or
// open at them, rates of 0 and 1, base rates of 0 and 1, rates with and
// without trials, rates near 1 from up to 10^15 trials, and confidences at
// the edges of what a double holds.
#include "analysis/two_by_two/analyse.h"
#include "analysis/two_by_two/case_reading.h"
#include "analysis/two_by_two/result_fields.h"
#include "calculation/number_text.h"
#include "tests/reference_rows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

#include <cmath>
#include <type_traits>

using namespace varnelle::analysis;

namespace {

// Agreement wanted: a few units in the last place of a double.
constexpr double relativeTolerance = 2e-14;
// A value passes when it is within either bound. For an expected 0.5 the relative bound allows a
// difference of up to 1e-14. For an expected 0 only this absolute bound can hold, so the
// difference may be at most 1e-15.
constexpr double absoluteTolerance = 1e-15; // for values that are 0 but for rounding

// Builds a case from one reference row. "counts" gives the four cells in the order the array holds
// them. Otherwise "rates" gives the hit and false alarm rates, and the trial counts are set only
// when "trials" is present, so a rate row without it keeps both empty. "base_rate" is optional
// too; without it the base rate stays at CaseInput's default.
CaseInput inputOf(const QJsonObject& object)
{
    CaseInput input;
    if (object.contains("counts")) {
        const QJsonArray counts = object["counts"].toArray();
        input.observations =
            Counts{counts[0].toDouble(), counts[1].toDouble(), counts[2].toDouble(), counts[3].toDouble()};
    } else {
        const QJsonArray rates = object["rates"].toArray();
        Rates r{reference_rows::number(rates[0]), reference_rows::number(rates[1]), std::nullopt, std::nullopt};
        if (object.contains("trials")) {
            r.signalTrials = object["trials"].toArray()[0].toDouble();
            r.noiseTrials = object["trials"].toArray()[1].toDouble();
        }
        input.observations = r;
    }
    if (object.contains("base_rate"))
        input.baseRate = reference_rows::number(object["base_rate"]);
    return input;
}

// Any option the row leaves out falls back to no correction, Wilson intervals and a confidence of
// 0.95. The result of each name lookup is taken with .value() unchecked, so every name in the
// table must be one the lookups know.
Options optionsOf(const QJsonObject& object)
{
    const QJsonObject options = object["options"].toObject();
    Options result;
    result.correction = correctionFromName(options["correction"].toString("none").toStdString()).value();
    result.interval = intervalMethodFromName(options["interval"].toString("wilson").toStdString()).value();
    // The confidence is text read by the same reader as the other reference numbers, so a value
    // near the edge of what a double holds is parsed the same way on both sides.
    result.confidence = reference_rows::number(options["confidence"].toString("0.95"));
    return result;
}

} // namespace

class TestAnalysisReference : public QObject {
    Q_OBJECT

private slots:
    void everyFieldMatches_data();
    void everyFieldMatches();

private:
    // The largest relative difference seen so far. It lives in the test object, so it carries over
    // from one data row to the next and the figure printed grows across the table.
    double worst_ = 0;
};

void TestAnalysisReference::everyFieldMatches_data()
{
    QTest::addColumn<QJsonObject>("reference");
    // The table is JSON Lines, one case per line, found in the directory named by
    // VARNELLE_TEST_DATA.
    QFile file(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/analysis_reference.jsonl");
    QVERIFY2(file.open(QIODevice::ReadOnly), "the reference table can be opened");
    int cases = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // Blank lines are skipped. A line that does not parse as an object gives an empty object
        // and fails the QVERIFY below.
        if (line.isEmpty())
            continue;
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        QVERIFY(!object.isEmpty());
        QTest::newRow(object["name"].toString().toUtf8().constData()) << object;
        ++cases;
    }
    // A floor on the row count, so that an empty or cut-short table cannot pass with nothing
    // checked.
    QVERIFY(cases >= 20);
}

void TestAnalysisReference::everyFieldMatches()
{
    QFETCH(QJsonObject, reference);
    // Every reference case must analyse without an input problem. When it does not, that problem's
    // message becomes the failure text.
    const AnalysisOutcome outcome = analyse(inputOf(reference), optionsOf(reference));
    const auto* result = std::get_if<AnalysisResult>(&outcome);
    QVERIFY2(result, result ? "" : std::get<InputProblem>(outcome).message.c_str());
    const QJsonObject expect = reference["expect"].toObject();

    QStringList wrong;
    const auto compare = [&](const QString& key, double got, const QJsonValue& want) {
        if (want.toString() == "inf") { // an open end: infinite, never a large number
            if (!(std::isinf(got) && got > 0))
                wrong << QStringLiteral("%1: %2, expected infinity").arg(key).arg(got, 0, 'g', 17);
            return;
        }
        const double expected = reference_rows::number(want);
        const double error = std::abs(got - expected);
        // Only differences above the absolute bound feed the worst ratio, so a reference value of
        // 0 met within rounding does not produce a huge or infinite ratio.
        if (error > absoluteTolerance)
            worst_ = std::max(worst_, error / std::abs(expected));
        // Written as a negated pass test so that a NaN result fails: every comparison with NaN is
        // false.
        if (!(error <= relativeTolerance * std::abs(expected) || error <= absoluteTolerance))
            wrong << QStringLiteral("%1: %2, expected %3").arg(key).arg(got, 0, 'g', 17).arg(want.toString());
    };
    // Every number the result holds has its reference, and every reference its number.
    QStringList unmatched = expect.keys();
    // Walks each field of the result by name. Text and list fields are skipped. Every other field
    // must take its key out of unmatched exactly once, and a result field with no key in the
    // reference is reported.
    visitResultFields(*result, [&](std::string_view name, const auto& value) {
        using T = std::remove_cv_t<std::remove_reference_t<decltype(value)>>;
        const QString key = QString::fromUtf8(name.data(), static_cast<int>(name.size()));
        if constexpr (std::is_same_v<T, std::string_view> || std::is_same_v<T, std::vector<std::string>>) {
            return; // the correction's name and the notes are checked elsewhere
        } else {
            if (!unmatched.removeOne(key)) {
                wrong << QStringLiteral("%1: no reference value").arg(key);
                return;
            }
            const QJsonValue want = expect[key];
            // A null reference means the field must be absent, and a present reference means it
            // must be present. Both absent passes. A mismatch is reported and the value is not
            // compared.
            if (!value || want.isNull()) {
                if (value.has_value() != !want.isNull())
                    wrong << QStringLiteral("%1: %2, expected %3")
                                 .arg(key, value ? "present" : "absent", want.isNull() ? "absent" : "present");
                return;
            }
            if constexpr (std::is_same_v<T, std::optional<double>>) {
                compare(key, *value, want);
            } else if constexpr (std::is_same_v<T, std::optional<Interval>>) {
                compare(key + "[0]", value->low, want.toArray()[0]);
                compare(key + "[1]", value->high, want.toArray()[1]);
            } else {
                // Natural frequencies are whole people, so they are compared exactly as integers.
                // got lists the four counts in the order the loop pairs with naturalFrequencyKeys,
                // so the two orders must agree.
                const QJsonObject people = want.toObject();
                const NaturalFrequencies frequencies = value.value_or(NaturalFrequencies{});
                const long got[] = {frequencies.truePositives, frequencies.falsePositives, frequencies.falseNegatives,
                    frequencies.trueNegatives};
                for (int i = 0; i < 4; ++i) {
                    const QString part = QString::fromUtf8(naturalFrequencyKeys[i].data());
                    if (got[i] != people[part].toInt())
                        wrong << QStringLiteral("%1.%2: %3, expected %4")
                                     .arg(key, part)
                                     .arg(got[i])
                                     .arg(people[part].toInt());
                }
            }
        }
    });
    // Whatever is left in unmatched is a reference value that no result field took.
    for (const QString& key : unmatched)
        wrong << QStringLiteral("%1: a reference value the result does not hold").arg(key);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
    // Printed after each row, so the last line of a run gives the worst agreement over the whole
    // table.
    qInfo("largest relative difference so far: %.3g", worst_);
}

// No application object is created, as the test needs no event loop.
QTEST_APPLESS_MAIN(TestAnalysisReference)
#include "test_analysis_reference.moc"
