// The analysis against published worked examples, its input problems and
// its notes. Every figure to the last digit is checked against mpmath in
// test_analysis_reference; here each published figure is checked to the
// digits its source prints.
#include "analysis/two_by_two/analyse.h"
#include "analysis/two_by_two/case_reading.h"
#include "analysis/two_by_two/result_fields.h"
#include "tests/analysis/case_texts.h"

#include <QTest>

#include <clocale>
#include <cmath>

using namespace varnelle::analysis;

Q_DECLARE_METATYPE(varnelle::analysis::Field)

namespace {

using case_texts::counts;
using case_texts::rates;

Options options(Correction correction = Correction::None, IntervalMethod method = IntervalMethod::Wilson)
{
    Options o;
    o.correction = correction;
    o.interval = method;
    return o;
}

// The analysis of texts, or the problem's message.
std::variant<AnalysisResult, InputProblem> run(const CaseTexts& texts, const Options& o)
{
    const auto input = readCase(texts);
    if (const auto* problem = std::get_if<InputProblem>(&input))
        return *problem;
    return analyse(std::get<CaseInput>(input), o);
}

// A field of a result by its export name: a value, or an interval's end as "name[0]" / "name[1]".
std::optional<double> fieldValue(const AnalysisResult& result, const QString& name)
{
    std::optional<double> found;
    visitResultFields(result, [&](std::string_view key, const auto& value) {
        using T = std::remove_cv_t<std::remove_reference_t<decltype(value)>>;
        const QString k = QString::fromUtf8(key.data(), static_cast<int>(key.size()));
        if constexpr (std::is_same_v<T, std::optional<double>>) {
            if (k == name)
                found = value;
        } else if constexpr (std::is_same_v<T, std::optional<Interval>>) {
            if (value && name == k + "[0]")
                found = value->low;
            if (value && name == k + "[1]")
                found = value->high;
        }
    });
    return found;
}

QString notesOf(const AnalysisResult& result)
{
    QStringList notes;
    for (const std::string& note : result.notes)
        notes << QString::fromStdString(note);
    return notes.join('\n');
}

} // namespace

class TestAnalysis : public QObject {
    Q_OBJECT

private slots:
    void publishedExamples_data();
    void publishedExamples();
    void inputProblems_data();
    void inputProblems();
    void absentMeasuresAndTheirNotes_data();
    void absentMeasuresAndTheirNotes();
    void everyIntervalHoldsItsEstimate();
    void naturalFrequenciesAlwaysAddUpToAThousand();
    void ratesWithTrialsMatchTheSameCounts();
    void numbersFollowThePointRuleInACommaLocale();
};

void TestAnalysis::publishedExamples_data()
{
    QTest::addColumn<CaseTexts>("texts");
    QTest::addColumn<Options>("opts");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("published");
    QTest::addColumn<int>("decimals");

    const Options exact = options(Correction::None, IntervalMethod::Exact);
    // Newcombe RG (1998), Two-sided confidence intervals for the single
    // proportion, Stat Med 17:857-872, Table I: methods 3 (Wilson score) and 5 (exact).
    const CaseTexts newcombeA = counts("81", "182", "15", "133"); // 81/263; specificity 133/148
    const CaseTexts newcombeB = counts("0", "20", "28", "1"); // 0/20; specificity 1/29
    QTest::newRow("Newcombe 81/263 Wilson low") << newcombeA << options() << "sensitivity_ci[0]" << 0.2553 << 4;
    QTest::newRow("Newcombe 81/263 Wilson high") << newcombeA << options() << "sensitivity_ci[1]" << 0.3662 << 4;
    QTest::newRow("Newcombe 81/263 exact low") << newcombeA << exact << "sensitivity_ci[0]" << 0.2527 << 4;
    QTest::newRow("Newcombe 81/263 exact high") << newcombeA << exact << "sensitivity_ci[1]" << 0.3676 << 4;
    const CaseTexts newcombe15 = counts("15", "133", "1", "1"); // 15/148 as sensitivity
    QTest::newRow("Newcombe 15/148 Wilson low") << newcombe15 << options() << "sensitivity_ci[0]" << 0.0624 << 4;
    QTest::newRow("Newcombe 15/148 Wilson high") << newcombe15 << options() << "sensitivity_ci[1]" << 0.1605 << 4;
    QTest::newRow("Newcombe 15/148 exact low") << newcombe15 << exact << "sensitivity_ci[0]" << 0.0578 << 4;
    QTest::newRow("Newcombe 15/148 exact high") << newcombe15 << exact << "sensitivity_ci[1]" << 0.1617 << 4;
    QTest::newRow("Newcombe 0/20 Wilson low") << newcombeB << options() << "sensitivity_ci[0]" << 0.0 << 4;
    QTest::newRow("Newcombe 0/20 Wilson high") << newcombeB << options() << "sensitivity_ci[1]" << 0.1611 << 4;
    QTest::newRow("Newcombe 0/20 exact high") << newcombeB << exact << "sensitivity_ci[1]" << 0.1684 << 4;
    QTest::newRow("Newcombe 1/29 Wilson low") << newcombeB << options() << "specificity_ci[0]" << 0.0061 << 4;
    QTest::newRow("Newcombe 1/29 Wilson high") << newcombeB << options() << "specificity_ci[1]" << 0.1718 << 4;
    QTest::newRow("Newcombe 1/29 exact low") << newcombeB << exact << "specificity_ci[0]" << 0.0009 << 4;
    QTest::newRow("Newcombe 1/29 exact high") << newcombeB << exact << "specificity_ci[1]" << 0.1776 << 4;

    // Altman DG, Bland JM (1994), Diagnostic tests 1 and 2, BMJ 308:1552 and
    // 309:102: liver scan against pathology, 231 true positives, 32 false
    // negatives, 27 false positives, 54 true negatives; prevalence 263/344.
    const CaseTexts liver = counts("231", "32", "27", "54", "0.7645348837209303");
    QTest::newRow("Altman-Bland sensitivity") << liver << options() << "sensitivity" << 0.88 << 2;
    QTest::newRow("Altman-Bland specificity") << liver << options() << "specificity" << 0.67 << 2;
    QTest::newRow("Altman-Bland PPV") << liver << options() << "ppv" << 0.90 << 2;
    QTest::newRow("Altman-Bland NPV") << liver << options() << "npv" << 0.63 << 2;
    // Wixted J and Lee K, Signal detection theory (UCSD notes): no false
    // alarms among 40 lures becomes 1/(2 x 40) = 0.0125.
    QTest::newRow("Wixted-Lee 1/(2N)") << counts("30", "10", "0", "40") << options(Correction::Half)
                                       << "false_alarm_rate" << 0.0125 << 4;
    // Hautus MJ (1995), Behav Res Methods 27:46: 20 of 20 becomes 20.5/21.
    QTest::newRow("Hautus log-linear") << counts("20", "0", "3", "17") << options(Correction::LogLinear) << "hit_rate"
                                       << 20.5 / 21 << 15;
    // Schneider W, Short notes on the theory of signal detection: hit rate
    // .70, false alarm rate .10 give d' = 1.8 and beta = 1.98.
    QTest::newRow("Schneider d'") << rates("0.70", "0.10") << options() << "d_prime" << 1.8 << 1;
    QTest::newRow("Schneider beta") << rates("0.70", "0.10") << options() << "beta" << 1.98 << 2;
    // Any standard normal table: z(0.975) = 1.96, so a 95 % interval is d' +- 1.96 SE.
    QTest::newRow("normal table") << rates("0.975", "0.5") << options() << "d_prime" << 1.96 << 2;
}

void TestAnalysis::publishedExamples()
{
    QFETCH(CaseTexts, texts);
    QFETCH(Options, opts);
    QFETCH(QString, field);
    QFETCH(double, published);
    QFETCH(int, decimals);
    const auto outcome = run(texts, opts);
    QVERIFY(std::holds_alternative<AnalysisResult>(outcome));
    const std::optional<double> value = fieldValue(std::get<AnalysisResult>(outcome), field);
    QVERIFY2(value, qPrintable(field + " is absent"));
    // The source rounds to `decimals` places: the value must round to it.
    const double halfUnit = 0.5 * std::pow(10.0, -decimals);
    QVERIFY2(std::abs(*value - published) <= halfUnit + 1e-15,
        qPrintable(QStringLiteral("%1 = %2, published %3").arg(field).arg(*value, 0, 'g', 17).arg(published)));
}

void TestAnalysis::inputProblems_data()
{
    QTest::addColumn<CaseTexts>("texts");
    QTest::addColumn<Options>("opts");
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("message");

    const Options none = options();
    QTest::newRow("not a number") << counts("abc", "2", "1", "7") << none << Field::Hits
                                  << R"(hits: "abc" is not a number.)";
    QTest::newRow("comma decimal") << rates("0,5", "0.1") << none << Field::HitRate
                                   << R"(hit rate: "0,5" is not a number; use a point: 0.5.)";
    QTest::newRow("percent count") << counts("9", "45%", "1", "7") << none << Field::Misses
                                   << R"(misses: "45%" is a percent, but a count is a whole number of trials.)";
    QTest::newRow("control characters are not echoed")
        << counts("9", "\x1b[31m", "1", "7") << none << Field::Misses << R"(misses: "?[31m" is not a number.)";
    QTest::newRow("negative count") << counts("9", "-2", "1", "7") << none << Field::Misses
                                    << "misses: -2 is not a whole number of 0 or more.";
    QTest::newRow("fractional count") << counts("9", "2", "1.5", "7") << none << Field::FalseAlarms
                                      << "false alarms: 1.5 is not a whole number of 0 or more.";
    QTest::newRow("beyond a double") << rates("1e400", "0.1") << none << Field::HitRate
                                     << "hit rate: the number is too large; give a proportion from 0 to 1, such as "
                                        "0.42.";
    QTest::newRow("count beyond a double") << counts("1e400", "2", "1", "7") << none << Field::Hits
                                           << "hits: the number is too large; counts go up to 10^15.";
    QTest::newRow("huge count") << counts("9", "2", "1", "1e300") << none << Field::CorrectRejections
                                << "correct rejections: 1e+300 is more than the largest count taken, 10^15.";
    QTest::newRow("missing count") << counts("9", "", "1", "7") << none << Field::Misses << "misses: missing.";
    QTest::newRow("no signal trials") << counts("0", "0", "1", "7") << none << Field::Hits
                                      << "Hits and misses are both 0, so there are no signal trials.";
    QTest::newRow("no noise trials") << counts("1", "0", "0", "0") << none << Field::FalseAlarms
                                     << "False alarms and correct rejections are both 0, so there are no noise trials.";
    QTest::newRow("rate above 1") << rates("1.2", "0.1") << none << Field::HitRate
                                  << "hit rate: 1.2 is not between 0 and 1.";
    QTest::newRow("negative rate") << rates("0.5", "-0.1") << none << Field::FalseAlarmRate
                                   << "false alarm rate: -0.1 is not between 0 and 1.";
    QTest::newRow("one trial count") << rates("0.5", "0.1", "20") << none << Field::NoiseTrials
                                     << "noise trials: missing; give both the signal and the noise trials, or neither.";
    QTest::newRow("zero trials") << rates("0.5", "0.1", "0", "10") << none << Field::SignalTrials
                                 << "signal trials: 0 is not a whole number of 1 or more.";
    QTest::newRow("correction without trials")
        << rates("1", "0.1") << options(Correction::LogLinear) << Field::Correction
        << "correction: loglinear needs the numbers of trials; give the signal "
           "and noise trials, or counts.";
    CaseTexts mixed = counts("9", "2", "1", "7");
    mixed.hitRate = "0.5";
    QTest::newRow("counts and rates") << mixed << none << Field::Whole << "Give counts or rates, not both.";
    QTest::newRow("nothing") << CaseTexts{} << none << Field::Whole
                             << "Give counts (hits, misses, false alarms, correct rejections) or rates (hit rate, "
                                "false alarm rate).";
    QTest::newRow("base rate above 1") << counts("9", "2", "1", "7", "1.5") << none << Field::BaseRate
                                       << "base rate: 1.5 is not between 0 and 1.";
    Options sure = none;
    sure.confidence = 1;
    QTest::newRow("confidence of 1") << counts("9", "2", "1", "7") << sure << Field::Confidence
                                     << "confidence: 1 is not between 0 and 1; use a level such as 0.95.";
    sure.confidence = 95;
    QTest::newRow("confidence as a percent") << counts("9", "2", "1", "7") << sure << Field::Confidence
                                             << "confidence: 95 is not between 0 and 1; for 95 % give 0.95.";
    sure.confidence = 0;
    QTest::newRow("confidence of 0") << counts("9", "2", "1", "7") << sure << Field::Confidence
                                     << "confidence: 0 is not between 0 and 1; use a level such as 0.95.";
}

void TestAnalysis::inputProblems()
{
    QFETCH(CaseTexts, texts);
    QFETCH(Options, opts);
    QFETCH(Field, field);
    QFETCH(QString, message);
    const auto outcome = run(texts, opts);
    const auto* problem = std::get_if<InputProblem>(&outcome);
    QVERIFY2(problem, "the input is refused");
    QCOMPARE(QString::fromStdString(problem->message), message);
    QCOMPARE(problem->field, field);
}

void TestAnalysis::absentMeasuresAndTheirNotes_data()
{
    QTest::addColumn<CaseTexts>("texts");
    QTest::addColumn<Options>("opts");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QStringList>("notes");

    const QString noBaseRate = "Without a base rate there are no predictive values or natural frequencies; give the "
                               "base rate of the condition to see PPV, NPV and the outcomes for 1,000 people.";
    QTest::newRow("hit rate of 1")
        << counts("20", "0", "3", "17") << options()
        << QStringList{"d_prime", "d_prime_se", "d_prime_ci", "c", "c_ci", "beta", "ln_beta", "ppv"}
        << QStringList{"The hit rate is 1 (20 of 20), so d′ is infinite and c, β and ln β are absent too; choose a "
                       "correction, loglinear or half, to estimate it.",
               "There are no misses, so LR− is 0; its interval starts at 0 and its upper end adds 0.5 to each of "
               "the four counts.",
               noBaseRate};
    QTest::newRow("hit rate of 1, rates only")
        << rates("1", "0.2") << options() << QStringList{"d_prime", "sensitivity_ci", "lr_positive_ci"}
        << QStringList{"The hit rate is 1, so d′ is infinite and c, β and ln β are absent too; give the numbers of "
                       "trials and choose a correction, loglinear or half, to estimate it.",
               "Without the numbers of trials there are no standard errors or intervals; give the signal and noise "
               "trials, or counts."};
    QTest::newRow("both rates 1") << counts("5", "0", "5", "0") << options()
                                  << QStringList{"d_prime", "a_prime", "b_double_prime", "lr_negative"}
                                  << QStringList{"The hit rate is 1 (5 of 5) and the false alarm rate is 1 (5 of 5), "
                                                 "so d′ is undefined and c, β and ln β are absent too; choose a "
                                                 "correction, loglinear or half, to estimate it.",
                                         "A′ and B″ are undefined when both rates are 0 or both are 1; choose a "
                                         "correction, loglinear or half, to estimate it.",
                                         "Sensitivity is 1 and specificity is 0, so LR− is undefined (0/0)."};
    QTest::newRow("perfect, corrected")
        << counts("20", "0", "0", "10") << options(Correction::Half) << QStringList{}
        << QStringList{"1/(2N) correction (Macmillan and Kaplan 1985): for d′, c, β, A′ and B″ a hit or false alarm "
                       "rate of 0 becomes 1/(2N) and one of 1 becomes 1 − 1/(2N); other rates are used as they are.",
               "The hit rate of 1 becomes 1 − 1/(2 × 20) = 0.975 and the false alarm rate of 0 becomes 1/(2 × 10) = "
               "0.05.",
               "Specificity is 1 (no false alarms), so LR+ is infinite; its interval, with 0.5 added to each of the "
               "four counts, has only a lower end."};
    QTest::newRow("log-linear") << counts("9", "2", "1", "7") << options(Correction::LogLinear) << QStringList{}
                                << QStringList{"Log-linear correction (Hautus 1995): d′, c, β, A′ and B″ use the hit "
                                               "rate (hits + 0.5)/(signal trials + 1) and the false alarm rate (false "
                                               "alarms + 0.5)/(noise trials + 1)."};
    QTest::newRow("no hits") << counts("0", "20", "5", "15", "0.5") << options() << QStringList{}
                             << QStringList{"There are no hits, so LR+ is 0; its interval starts at 0 and its "
                                            "upper end adds 0.5 to each of the four counts.",
                                    "Sensitivity is 0, so the PPV and NPV intervals add 0.5 to each of the four "
                                    "counts."};
    QTest::newRow("no one tests positive")
        << counts("0", "20", "0", "15", "0.5") << options() << QStringList{"ppv", "ppv_ci", "lr_positive"}
        << QStringList{"No one would test positive at a base rate of 0.5 with these rates, so PPV is undefined.",
               "Sensitivity is 0 and specificity is 1, so LR+ is undefined (0/0)."};
    QTest::newRow("fraction of a hit") << rates("0.333", "0.1", "20", "10") << options() << QStringList{}
                                       << QStringList{"The hit rate 0.333 of 20 signal trials is 6.66 hits, not a "
                                                      "whole number; the intervals use it as it is."};
}

void TestAnalysis::absentMeasuresAndTheirNotes()
{
    QFETCH(CaseTexts, texts);
    QFETCH(Options, opts);
    QFETCH(QStringList, absent);
    QFETCH(QStringList, notes);
    const auto outcome = run(texts, opts);
    QVERIFY(std::holds_alternative<AnalysisResult>(outcome));
    const auto& result = std::get<AnalysisResult>(outcome);
    for (const QString& field : absent) {
        const QString name = field.endsWith("_ci") ? field + "[0]" : field;
        QVERIFY2(!fieldValue(result, name), qPrintable(field + " should be absent"));
    }
    const QString all = notesOf(result);
    for (const QString& note : notes)
        QVERIFY2(all.split('\n').contains(note), qPrintable("missing note: " + note + "\nnotes:\n" + all));
}

void TestAnalysis::everyIntervalHoldsItsEstimate()
{
    // Every small table, zero cells included, at base rates from 0 to 1 and
    // confidences up to the largest below 1: each interval is finite but for
    // an open upper end, which only an infinite estimate has, and holds its
    // estimate; an estimate of 0 closes its interval at 0.
    int intervals = 0;
    for (int cell = 0; cell < 4 * 4 * 4 * 4; ++cell)
        for (const char* baseRate : {"0", "0.001", "0.3", "1"})
            for (const double confidence : {0.5, 0.95, 0.9999999999999999})
                for (const IntervalMethod method : {IntervalMethod::Wilson, IntervalMethod::Exact}) {
                    const auto count = [&](int shift) { return std::to_string((cell >> shift) & 3); };
                    Options o = options(Correction::None, method);
                    o.confidence = confidence;
                    const auto outcome = run(counts(count(0).c_str(), count(2).c_str(), count(4).c_str(),
                                                 count(6).c_str(), std::string(baseRate)),
                        o);
                    const auto* result = std::get_if<AnalysisResult>(&outcome);
                    if (!result)
                        continue; // no signal or no noise trials
                    const QString table =
                        QStringLiteral("%1 %2 %3 %4 at %5, %6")
                            .arg(QString::fromStdString(count(0)), QString::fromStdString(count(2)),
                                QString::fromStdString(count(4)), QString::fromStdString(count(6)), baseRate)
                            .arg(confidence, 0, 'g', 17);
                    for (const MeasureRow& row : measureRows(*result)) {
                        if (!row.interval)
                            continue;
                        ++intervals;
                        const QString where = QString::fromUtf8(row.name.data(), int(row.name.size())) + " of " + table;
                        QVERIFY2(row.value, qPrintable(where + ": an interval without its estimate"));
                        const Interval ci = *row.interval;
                        QVERIFY2(std::isfinite(ci.low) && !std::isnan(ci.high), qPrintable(where));
                        QVERIFY2(ci.low <= *row.value && *row.value <= ci.high,
                            qPrintable(QStringLiteral("%1: %2 outside [%3, %4]")
                                           .arg(where)
                                           .arg(*row.value)
                                           .arg(ci.low)
                                           .arg(ci.high)));
                        QVERIFY2(std::isfinite(ci.high) || std::isinf(*row.value),
                            qPrintable(where + ": open above with a finite estimate"));
                        if (*row.value == 0 && row.name != "d′" && row.name != "c" && row.name != "Youden's J")
                            QVERIFY2(ci.low == 0, qPrintable(where + ": an estimate of 0 not closing its interval"));
                    }
                }
    QVERIFY(intervals > 10000);
}

void TestAnalysis::naturalFrequenciesAlwaysAddUpToAThousand()
{
    // Largest remainder must leave no one out and count no one twice, for
    // every base rate and table, including the awkward thirds.
    const char* baseRates[] = {"0", "0.001", "0.32", "1/3", "0.5", "0.999", "1"};
    for (int hits = 0; hits <= 7; ++hits)
        for (int falseAlarms = 0; falseAlarms <= 7; ++falseAlarms)
            for (const char* baseRateText : baseRates) {
                const std::string base =
                    std::string(baseRateText) == "1/3" ? "0.3333333333333333" : std::string(baseRateText);
                const auto outcome =
                    run(counts(std::to_string(hits).c_str(), std::to_string(7 - hits).c_str(),
                            std::to_string(falseAlarms).c_str(), std::to_string(7 - falseAlarms).c_str(), base),
                        options());
                QVERIFY(std::holds_alternative<AnalysisResult>(outcome));
                const auto& people = std::get<AnalysisResult>(outcome).per1000;
                QVERIFY(people);
                QCOMPARE(
                    people->truePositives + people->falsePositives + people->falseNegatives + people->trueNegatives,
                    1000L);
                QVERIFY(people->truePositives >= 0 && people->trueNegatives >= 0);
            }
}

void TestAnalysis::ratesWithTrialsMatchTheSameCounts()
{
    // 0.42 of 50 is 21 hits to within rounding; the analysis must not see 20.999...
    const auto fromRates =
        run(rates("0.42", "0.11", "50", "100"), options(Correction::LogLinear, IntervalMethod::Exact));
    const auto fromCounts = run(counts("21", "29", "11", "89"), options(Correction::LogLinear, IntervalMethod::Exact));
    QVERIFY(std::holds_alternative<AnalysisResult>(fromRates));
    QVERIFY(std::holds_alternative<AnalysisResult>(fromCounts));
    const auto& a = std::get<AnalysisResult>(fromRates);
    const auto& b = std::get<AnalysisResult>(fromCounts);
    for (const QString field : {"d_prime", "d_prime_ci[0]", "sensitivity_ci[1]", "lr_positive_ci[0]"})
        QCOMPARE(fieldValue(a, field), fieldValue(b, field));
}

void TestAnalysis::numbersFollowThePointRuleInACommaLocale()
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        QSKIP("the de_DE.UTF-8 locale is not installed");
    const auto outcome = run(rates("0.5", "0.25", "8", "8"), options());
    const auto comma = run(rates("0,5", "0.25"), options());
    std::setlocale(LC_ALL, saved.c_str());
    QVERIFY(std::holds_alternative<AnalysisResult>(outcome));
    QCOMPARE(std::get<AnalysisResult>(outcome).rawHitRate, 0.5);
    QVERIFY(std::holds_alternative<InputProblem>(comma));
}

QTEST_APPLESS_MAIN(TestAnalysis)
#include "test_analysis.moc"
