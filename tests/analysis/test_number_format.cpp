// The shortest round-trip text of a double, written by the program's own
// fast path, must be byte for byte what std::to_chars writes: for random bit
// patterns (every exponent, subnormals, huge and tiny), random rates, powers
// of ten at both edges of each notation, and whole numbers past 2^53. A
// percent reads as the very double of the decimal it stands for, and a count
// prints as a count. And the text of a number in a report or a table: one
// rule for rounding, −0, the minus sign of each surface and the absent mark.
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/numbers/report_text.h"

#include <QTest>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

using varnelle::analysis::countText;
using varnelle::analysis::readNumberText;
using varnelle::analysis::shortestText;
namespace analysis = varnelle::analysis;

namespace {

double read(const std::string& text)
{
    double value = -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

class TestNumberFormat : public QObject {
    Q_OBJECT

private slots:
    void sameTextAsTheStandardLibrary();
    void numberInATable_data();
    void numberInATable();
    void percentsReadAsTheirDecimals();
    void countsPrintWhole();
};

void TestNumberFormat::sameTextAsTheStandardLibrary()
{
    QStringList wrong;
    const auto check = [&](double value) {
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

void TestNumberFormat::percentsReadAsTheirDecimals()
{
    // Every percent with up to two places, 0 % to 100 %: "99.9 %" is the
    // double of "0.999", where 99.9 / 100 is 0.9990000000000001.
    const varnelle::analysis::NumberStyle percent{varnelle::analysis::DecimalMark::PointAsTyped, true};
    QStringList wrong;
    for (int hundredths = 0; hundredths <= 10000; ++hundredths) {
        char typed[16];
        std::snprintf(typed, sizeof typed, "%d.%02d %%", hundredths / 100, hundredths % 100);
        char decimal[16];
        std::snprintf(decimal, sizeof decimal, "%d.%04d", hundredths / 10000, hundredths % 10000);
        const auto got = readNumberText(typed, percent);
        if (!std::holds_alternative<double>(got) || std::get<double>(got) != read(decimal))
            wrong << QString::fromLatin1(typed);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(", ")));
    // With an exponent, a sign, a decimal comma and at the ends of the doubles.
    const struct {
        const char* typed;
        bool decimalComma;
        double proportion;
    } cases[] = {{"7e1%", false, 0.7}, {"5E-1 %", false, 0.005}, {"+12.5%", false, 0.125}, {"-0.3%", false, -0.003},
        {"12,5 %", true, 0.125}, {"1e310%", false, 1e308}, {"1e-400%", false, 0}};
    for (const auto& c : cases) {
        const auto got = readNumberText(c.typed,
            {c.decimalComma ? varnelle::analysis::DecimalMark::Comma : varnelle::analysis::DecimalMark::PointAsTyped,
                true});
        QVERIFY2(std::holds_alternative<double>(got), c.typed);
        QVERIFY2(std::get<double>(got) == c.proportion, c.typed);
    }
    // Where a percent is not taken, the message gives the proportion to type.
    const auto refused = readNumberText("99.9%");
    QCOMPARE(QString::fromStdString(std::get<std::string>(refused)),
        QString(R"("99.9%" is not a number; give a proportion: 0.999.)"));
}

void TestNumberFormat::countsPrintWhole()
{
    const struct {
        double count;
        const char* text;
    } cases[] = {{0, "0"}, {1, "1"}, {1e9, "1000000000"}, {1e15, "1000000000000000"},
        {9007199254740991.0, "9007199254740991"}, {749999999999999.2, "749999999999999.2"}, {6.5, "6.5"},
        {1e300, "1e+300"}};
    for (const auto& c : cases)
        QCOMPARE(QString::fromStdString(countText(c.count)), QString(c.text));
    QCOMPARE(QString::fromStdString(varnelle::analysis::counted(1e9, "trial", "trials")), QString("1000000000 trials"));
}

QTEST_APPLESS_MAIN(TestNumberFormat)
#include "test_number_format.moc"
