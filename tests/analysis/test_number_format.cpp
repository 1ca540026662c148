// The shortest round-trip text of a double, written by the program's own
// fast path, must be byte for byte what std::to_chars writes: for random bit
// patterns (every exponent, subnormals, huge and tiny), random rates, powers
// of ten at both edges of each notation, and whole numbers past 2^53. And
// the text of a number in a report or a table: one rule for rounding, −0,
// the minus sign of each surface and the absent mark.
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/report_text.h"

#include <QtTest>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

using varnelle::analysis::shortestText;
namespace analysis = varnelle::analysis;

class TestNumberFormat : public QObject {
    Q_OBJECT

private slots:
    void sameTextAsTheStandardLibrary();
    void numberInATable_data();
    void numberInATable();
};

void TestNumberFormat::sameTextAsTheStandardLibrary()
{
    long checked = 0;
    QStringList wrong;
    const auto check = [&](double value) {
        ++checked;
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        const std::string expected(buffer, end);
        const std::string got = shortestText(value);
        if (got != expected && wrong.size() < 10)
            wrong << QString::fromStdString(got + " instead of " + expected);
        double back = 0;
        std::from_chars(got.data(), got.data() + got.size(), back);
        if (std::isfinite(value) && !(back == value && std::signbit(back) == std::signbit(value)) && wrong.size() < 10)
            wrong << QString::fromStdString(got + " does not read back");
    };
    std::mt19937_64 random(20261212);
    for (int i = 0; i < 400000; ++i) {
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        check(value);
    }
    std::uniform_real_distribution<double> rate(0, 1);
    for (int i = 0; i < 200000; ++i)
        check(rate(random));
    for (int power = -330; power <= 310; ++power)
        for (const double mantissa : {1.0, 1.5, 9.999, 123456789.0, 5.0})
            for (const double sign : {1.0, -1.0})
                check(sign * mantissa * std::pow(10.0, power));
    for (long i = 0; i < 20000; ++i) {
        check(static_cast<double>(i));
        check(static_cast<double>(i) / 1000);
        check(static_cast<double>(i) * 1e15);
    }
    for (const double edge : {0.0, -0.0, 5e-324, 1.7976931348623157e308, 0.1, 1e22, 1e23, 9007199254740993.0,
             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        check(edge);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    QVERIFY(checked > 600000);
}

void TestNumberFormat::numberInATable_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places"); // -1 for every digit
    QTest::addColumn<QString>("report"); // the report's and every file's hyphen-minus
    QTest::addColumn<QString>("display"); // the tables' and pictures' true minus sign
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("negative") << -0.22 << 4 << "-0.2200"
                              << "−0.2200";
    QTest::newRow("positive") << 0.22 << 4 << "0.2200"
                              << "0.2200";
    // c for a hit rate of 0.50001 against 0.5 is −1.25e-5: zero at four places, unsigned.
    QTest::newRow("rounds to zero from below") << -1.2533e-5 << 4 << "0.0000"
                                               << "0.0000";
    QTest::newRow("minus zero") << -0.0 << 4 << "0.0000"
                                << "0.0000";
    QTest::newRow("minus zero, every digit") << -0.0 << -1 << "0"
                                             << "0";
    QTest::newRow("negative, every digit") << -0.1 << -1 << "-0.1"
                                           << "−0.1";
    // An exact tie goes to the even digit, as printf rounds; a near tie by its binary value.
    QTest::newRow("a tie to even, down") << 0.03125 << 4 << "0.0312"
                                         << "0.0312";
    QTest::newRow("a tie to even, up") << 0.09375 << 4 << "0.0938"
                                       << "0.0938";
    QTest::newRow("a negative tie") << -2.5 << 0 << "-2"
                                    << "−2";
    QTest::newRow("not a tie in binary") << 1.0005 << 3 << "1.000"
                                         << "1.000";
    QTest::newRow("infinity") << infinity << 4 << "∞"
                              << "∞";
    QTest::newRow("minus infinity") << -infinity << 4 << "−∞"
                                    << "−∞";
}

void TestNumberFormat::numberInATable()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(QString, report);
    QFETCH(QString, display);
    const analysis::ReportDigits digits{std::max(places, 0), places < 0, analysis::MinusSign::Hyphen};
    const analysis::ReportDigits shown{std::max(places, 0), places < 0, analysis::MinusSign::True};
    QCOMPARE(QString::fromStdString(analysis::rounded(value, digits)), report);
    QCOMPARE(QString::fromStdString(analysis::rounded(value, shown)), display);
    // An interval and an absent value follow the same rule on each surface.
    const analysis::Interval interval{value, 1};
    QCOMPARE(QString::fromStdString(analysis::intervalText(interval, shown)),
        display + " to " + QString::fromStdString(analysis::rounded(1, shown)));
    QCOMPARE(QString::fromStdString(analysis::roundedOrAbsent(std::nullopt, shown)), QStringLiteral("—"));
    QCOMPARE(QString::fromStdString(analysis::intervalText(std::nullopt, digits)), QStringLiteral("—"));
}

QTEST_APPLESS_MAIN(TestNumberFormat)
#include "test_number_format.moc"
