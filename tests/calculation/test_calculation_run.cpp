// From the entries to a message or a report, to the last character.
#include "calculation/calculation_run.h"

#include <QTest>

#include <clocale>
#include <string>
#include <variant>

using varnelle::InputError;
using varnelle::Report;
using varnelle::runCalculation;

namespace {

constexpr int unticked = 0;
constexpr int ticked = 1;
constexpr int greyed = 2;

const char* const allWhiteBoxes = "You must enter data into all the white boxes.";
const char* const hitAndFalseAlarm = "You must enter data into the white boxes for hit rate and for false alarm.";
const char* const belowOne = "All rates must be less than one.";
const char* const notANumber = "Each rate must be a number, such as 0.42.";
const char* const zeroOrMore = "All rates must be zero or more.";
const char* const aboveZero = "The hit rate and the false alarm rate must both be greater than zero.";
const char* const noPositives =
    "No positive results are possible with these rates, so the predictive value is undefined.";

QStringList reportLines(const varnelle::RunOutcome& outcome)
{
    const Report* report = std::get_if<Report>(&outcome);
    if (!report)
        return {QStringLiteral("<input error: %1>").arg(QString::fromStdString(std::get<InputError>(outcome).prompt))};
    QString text = QString::fromStdString(report->text);
    if (!text.endsWith(QLatin1String("\r\n")))
        return {QStringLiteral("<report does not end in CR LF>")};
    text.chop(2);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const QString& line : lines)
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
            return {QStringLiteral("<stray line break>")};
    return lines;
}

QString promptOf(const varnelle::RunOutcome& outcome)
{
    if (const InputError* error = std::get_if<InputError>(&outcome)) {
        if (error->title != "Input Error")
            return QStringLiteral("<wrong title %1>").arg(QString::fromStdString(error->title));
        return QString::fromStdString(error->prompt);
    }
    return {};
}

const std::string positivePrefix = "* The probability that you really DO have the disease, given that the result of "
                                   "testing was POSITIVE, is approximately ";

} // namespace

class TestCalculationRun : public QObject {
    Q_OBJECT

private slots:
    void baseRateReportInFull();
    void dPrimeReportInFull();
    void baseRateFigures_data();
    void baseRateFigures();
    void dPrimeFigures_data();
    void dPrimeFigures();
    void inputErrors_data();
    void inputErrors();
    void readsAndPrintsThePointUnderACommaLocale();
};

void TestCalculationRun::baseRateReportInFull()
{
    const auto outcome = runCalculation(ticked, "0.42", "0.11", "0.32");
    QVERIFY(std::holds_alternative<Report>(outcome));
    QCOMPARE(std::get<Report>(outcome).text,
        std::string("Working ...\r\n"
                    "Hit Rate = HR; False Alarm Rate = FA; Base Rate = BR\r\n"
                    "Formula = (HR * BR) / ((HR * BR) + (FA * (1 - BR)))\r\n"
                    "d Prime = (0.42 * 0.32) / ((0.42 * 0.32) + ( 0.11 * 0.68))\r\n"
                    "\r\n"
                    "Result ...\r\n"
                    "\r\n"
                    "d Prime = 0.6424474187\r\n"
                    "\r\n"
                    "Therefore, (assuming that these stats are looking at a disease):\r\n"
                    "\r\n"
                    "* Approximately 35.76% of identified cases are actually non-cases;\r\n"
                    "\r\n") +
            positivePrefix +
            "64.24%;\r\n"
            "\r\n"
            "* 89 % of people are accurately indicated to NOT have the disease.\r\n");
}

void TestCalculationRun::dPrimeReportInFull()
{
    const auto outcome = runCalculation(unticked, "0.42", "0.11", "");
    QVERIFY(std::holds_alternative<Report>(outcome));
    QCOMPARE(std::get<Report>(outcome).text,
        std::string("Working ...\r\n"
                    "\r\n"
                    "\r\n"
                    "Hit Rate = HR; False Alarm Rate = FA.\r\n"
                    "\r\n"
                    "Formula = Z(HR) - Z(FA)\r\n"
                    "Where Z = inverse of the cumulative Gaussian distribution (i.e., inverse normal function).\r\n"
                    "\r\n"
                    "d Prime = (-0.201893479141851) - (-1.22652812003661)\r\n"
                    "\r\n"
                    "d Prime = 1.0246346409\r\n"));
}

// clang-format off
void TestCalculationRun::baseRateFigures_data()
{
    QTest::addColumn<QString>("hitRate");
    QTest::addColumn<QString>("falseAlarm");
    QTest::addColumn<QString>("baseRate");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("ppv");
    QTest::addColumn<QString>("nonCase");
    QTest::addColumn<QString>("positive");
    QTest::addColumn<QString>("trueNegative");

    QTest::newRow("worked example, typed without leading zeros")
        << ".42" << ".11" << ".32" << "(0.42 * 0.32) / ((0.42 * 0.32) + ( 0.11 * 0.68))" << "0.6424474187" << "35.76"
        << "64.24" << "89";
    QTest::newRow("base rate zero") << "0.42" << "0.11" << "0" << "(0.42 * 0) / ((0.42 * 0) + ( 0.11 * 1))" << "0"
                                    << "100" << "0" << "89";
    QTest::newRow("false alarm zero") << "0.42" << "0" << "0.32" << "(0.42 * 0.32) / ((0.42 * 0.32) + ( 0 * 0.68))"
                                      << "1" << "0" << "100" << "100";
    QTest::newRow("hit rate zero") << "0" << "0.11" << "0.32" << "(0 * 0.32) / ((0 * 0.32) + ( 0.11 * 0.68))" << "0"
                                   << "100" << "0" << "89";
    QTest::newRow("trailing zeros and trailing point")
        << "0.50" << "0.50" << "0.5" << "(0.5 * 0.5) / ((0.5 * 0.5) + ( 0.5 * 0.5))" << "0.5" << "50" << "50" << "50";
    QTest::newRow("many decimals in the false alarm rate")
        << "0.9" << "0.123456789" << "0.1" << "(0.9 * 0.1) / ((0.9 * 0.1) + ( 0.123456789 * 0.9))" << "0.4475138144"
        << "55.25" << "44.75" << "87.6543211";
    QTest::newRow("tiny rates print in exponent form")
        << "0.00001" << "0.000002" << "0.5" << "(1E-05 * 0.5) / ((1E-05 * 0.5) + ( 2E-06 * 0.5))" << "0.8333333333"
        << "16.67" << "83.33" << "99.9998";
    QTest::newRow("percentage ending in zero") << "0.357" << "0.643" << "0.5"
                                               << "(0.357 * 0.5) / ((0.357 * 0.5) + ( 0.643 * 0.5))" << "0.357"
                                               << "64.3" << "35.7" << "35.7";
}
// clang-format on

void TestCalculationRun::baseRateFigures()
{
    QFETCH(QString, hitRate);
    QFETCH(QString, falseAlarm);
    QFETCH(QString, baseRate);
    QFETCH(QString, formula);
    QFETCH(QString, ppv);
    QFETCH(QString, nonCase);
    QFETCH(QString, positive);
    QFETCH(QString, trueNegative);

    const QStringList lines =
        reportLines(runCalculation(ticked, hitRate.toStdString(), falseAlarm.toStdString(), baseRate.toStdString()));
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines[0], QStringLiteral("Working ..."));
    QCOMPARE(lines[3], QStringLiteral("d Prime = ") + formula);
    QCOMPARE(lines[7], QStringLiteral("d Prime = ") + ppv);
    QCOMPARE(lines[11], QStringLiteral("* Approximately %1% of identified cases are actually non-cases;").arg(nonCase));
    QCOMPARE(lines[13], QString::fromStdString(positivePrefix) + positive + QStringLiteral("%;"));
    QCOMPARE(lines[15],
        QStringLiteral("* %1 % of people are accurately indicated to NOT have the disease.").arg(trueNegative));
}

// clang-format off
void TestCalculationRun::dPrimeFigures_data()
{
    QTest::addColumn<int>("checkBox");
    QTest::addColumn<QString>("hitRate");
    QTest::addColumn<QString>("falseAlarm");
    QTest::addColumn<QString>("baseRate");
    QTest::addColumn<QString>("quantiles");
    QTest::addColumn<QString>("dPrime");

    QTest::newRow("worked example") << unticked << "0.42" << "0.11" << "" << "(-0.201893479141851) - (-1.22652812003661)"
                                    << "1.0246346409";
    QTest::newRow("negative d'") << unticked << "0.11" << "0.42" << "" << "(-1.22652812003661) - (-0.201893479141851)"
                                 << "-1.0246346409";
    QTest::newRow("equal rates") << unticked << "0.3" << "0.3" << "" << "(-0.524400512708041) - (-0.524400512708041)"
                                 << "0";
    QTest::newRow("base rate text ignored") << unticked << "0.42" << "0.11" << "5"
                                            << "(-0.201893479141851) - (-1.22652812003661)" << "1.0246346409";
    QTest::newRow("greyed box means d' mode") << greyed << "0.42" << "0.11" << ""
                                              << "(-0.201893479141851) - (-1.22652812003661)" << "1.0246346409";
    QTest::newRow("upper and median") << unticked << "0.975" << ".5" << "" << "(1.95996398454005) - (0)"
                                      << "1.9599639845";
    QTest::newRow("just below one") << unticked << "0.999" << "0.001" << "" << "(3.09023230616781) - (-3.09023230616781)"
                                    << "6.1804646123";
    QTest::newRow("tiny rate") << unticked << "0.5" << "0.00001" << "" << "(0) - (-4.26489079392282)"
                               << "4.2648907939";
}
// clang-format on

void TestCalculationRun::dPrimeFigures()
{
    QFETCH(int, checkBox);
    QFETCH(QString, hitRate);
    QFETCH(QString, falseAlarm);
    QFETCH(QString, baseRate);
    QFETCH(QString, quantiles);
    QFETCH(QString, dPrime);

    const QStringList lines =
        reportLines(runCalculation(checkBox, hitRate.toStdString(), falseAlarm.toStdString(), baseRate.toStdString()));
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines[0], QStringLiteral("Working ..."));
    QCOMPARE(lines[8], QStringLiteral("d Prime = ") + quantiles);
    QCOMPARE(lines[10], QStringLiteral("d Prime = ") + dPrime);
}

// clang-format off
void TestCalculationRun::inputErrors_data()
{
    QTest::addColumn<int>("checkBox");
    QTest::addColumn<QString>("hitRate");
    QTest::addColumn<QString>("falseAlarm");
    QTest::addColumn<QString>("baseRate");
    QTest::addColumn<QString>("prompt");

    // The checks in the order the run makes them; each row shows one
    // winning over those after it.
    QTest::newRow("base rate empty") << ticked << "0.42" << "0.11" << "" << allWhiteBoxes;
    QTest::newRow("hit rate empty, others bad") << ticked << "" << "x" << "5" << allWhiteBoxes;
    QTest::newRow("d': hit rate empty") << unticked << "" << "0.11" << "0.32" << hitAndFalseAlarm;
    QTest::newRow("d': false alarm empty") << unticked << "0.42" << "" << "" << hitAndFalseAlarm;
    QTest::newRow("greyed: false alarm empty") << greyed << "0.42" << "" << "0.32" << hitAndFalseAlarm;
    QTest::newRow("spaces are not empty") << unticked << " " << "0.11" << "" << notANumber;
    QTest::newRow("lone point") << unticked << "." << "0.11" << "" << notANumber;
    QTest::newRow("letter before a big rate") << ticked << "5" << "a" << "0.3" << notANumber;
    QTest::newRow("comma decimal") << unticked << "0,42" << "0.11" << "" << notANumber;
    QTest::newRow("one") << unticked << "1" << "0.11" << "" << belowOne;
    QTest::newRow("one point zero") << ticked << "0.42" << "0.11" << "1.0" << belowOne;
    QTest::newRow("above one") << unticked << "0.42" << "42" << "" << belowOne;
    QTest::newRow("below one wins over negative") << ticked << "-0.5" << "1" << "0.3" << belowOne;
    QTest::newRow("huge") << unticked << "1E400" << "0.11" << "" << belowOne;
    QTest::newRow("negative hit rate") << unticked << "-0.42" << "0.11" << "" << zeroOrMore;
    QTest::newRow("negative base rate") << ticked << "0.42" << "0.11" << "-0.32" << zeroOrMore;
    QTest::newRow("negative wins over zero") << unticked << "-0.1" << "0" << "" << zeroOrMore;
    QTest::newRow("d': hit rate zero") << unticked << "0" << "0.11" << "" << aboveZero;
    QTest::newRow("d': false alarm zero") << unticked << "0.42" << "0." << "" << aboveZero;
    QTest::newRow("d': negative zero") << unticked << "0.42" << "-0" << "" << aboveZero;
    QTest::newRow("d': underflow to zero") << unticked << "1E-400" << "0.11" << "" << aboveZero;
    QTest::newRow("no positives: FA 0 and BR 0") << ticked << "0.42" << "0" << "0" << noPositives;
    QTest::newRow("no positives: FA 0 and HR 0") << ticked << "0" << "0" << "0.32" << noPositives;
    QTest::newRow("no positives: underflow") << ticked << "1E-200" << "0" << "1E-200" << noPositives;
    QTest::newRow("base rate 0.999 passes") << ticked << "0.42" << "0.11" << "0.999" << "";
    QTest::newRow("d': rates 0.999 pass, base rate unread") << unticked << "0.999" << "0.999" << "x" << "";
    QTest::newRow("base rate mode: zero rates pass") << ticked << "0" << "0.11" << "0" << "";
}
// clang-format on

void TestCalculationRun::inputErrors()
{
    QFETCH(int, checkBox);
    QFETCH(QString, hitRate);
    QFETCH(QString, falseAlarm);
    QFETCH(QString, baseRate);
    QFETCH(QString, prompt);
    QCOMPARE(
        promptOf(runCalculation(checkBox, hitRate.toStdString(), falseAlarm.toStdString(), baseRate.toStdString())),
        prompt);
}

void TestCalculationRun::readsAndPrintsThePointUnderACommaLocale()
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!german)
        QSKIP("no de_DE.UTF-8 locale on this machine (Debian: apt-get install locales-all)");
    char decimalPoint[8];
    std::snprintf(decimalPoint, sizeof decimalPoint, "%.1f", 0.5);
    const auto outcome = runCalculation(ticked, "0.42", "0.11", "0.32");
    const auto dPrime = runCalculation(unticked, "0.42", "0.11", "");
    std::setlocale(LC_ALL, previous.c_str());

    QCOMPARE(decimalPoint, "0,5"); // the locale really writes a comma
    const QStringList lines = reportLines(outcome);
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines[3], QStringLiteral("d Prime = (0.42 * 0.32) / ((0.42 * 0.32) + ( 0.11 * 0.68))"));
    QCOMPARE(lines[7], QStringLiteral("d Prime = 0.6424474187"));
    QCOMPARE(reportLines(dPrime).value(8), QStringLiteral("d Prime = (-0.201893479141851) - (-1.22652812003661)"));
}

QTEST_APPLESS_MAIN(TestCalculationRun)
#include "test_calculation_run.moc"
