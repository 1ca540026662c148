// The shortest round-trip text of a double, written by the program's own
// fast path, must be byte for byte what std::to_chars writes: for random bit
// patterns (every exponent, subnormals, huge and tiny), random rates, powers
// of ten at both edges of each notation, and whole numbers past 2^53. A
// percent reads as the very double of the decimal it stands for, and a count
// prints as a count.
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/number_reading.h"
#include "analysis/numbers/report_text.h"

#include <QtTest>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

using varnelle::analysis::countText;
using varnelle::analysis::readNumberText;
using varnelle::analysis::shortestText;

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
    void percentsReadAsTheirDecimals();
    void countsPrintWhole();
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
        const auto got = readNumberText(c.typed, {c.decimalComma ? varnelle::analysis::DecimalMark::Comma : varnelle::analysis::DecimalMark::PointAsTyped, true});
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
