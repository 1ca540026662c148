// Printing and reading numbers, and rounding, as the report needs them.
#include "calculation/detection_statistics.h"
#include "calculation/double_chars.h"
#include "calculation/number_text.h"

#include <QTest>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

using varnelle::formatNumber;
using varnelle::parseNumber;

// Each private slot is a Qt Test function; a slot ending in _data fills the table of rows, and the
// slot of the same name without that suffix runs once for each row, reading the columns with
// QFETCH.
class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void formatsLikePercentG15_data();
    void formatsLikePercentG15();
    void roundsHalvesToEven_data();
    void roundsHalvesToEven();
    void readsPlainNumbers_data();
    void readsPlainNumbers();
    void refusesAnythingElse_data();
    void refusesAnythingElse();
    void readsOutOfRangeMagnitudesAsLimits();
    void exactDecimalsReadAsFromChars();
};

// clang-format off
void TestNumberText::formatsLikePercentG15_data()
{
    // Each row pairs a double with the text formatNumber must give. Taken together, the rows pin
    // the %.15G rules: fifteen significant digits with trailing zeros dropped, and an upper-case E
    // with at least two exponent digits once the decimal exponent is below -4 or at least 15.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("two decimals") << 0.42 << "0.42";
    QTest::newRow("whole number") << 89.0 << "89";
    QTest::newRow("trailing zeros dropped") << 35.70 << "35.7";
    QTest::newRow("fifteen digits") << 0.6424474187 << "0.6424474187";
    // The subtraction need not land on the double nearest 0.68, but rounding to fifteen digits
    // still prints 0.68.
    QTest::newRow("one minus 0.32") << 1 - 0.32 << "0.68";
    // Sixteen significant digits are given, and the sixteenth, 9, rounds the fifteenth up:
    // ...1418509 becomes ...141851.
    QTest::newRow("rounded to fifteen") << -0.2018934791418509 << "-0.201893479141851";
    // Negative zero prints with no sign.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("zero") << 0.0 << "0";
    // The rows for 0.0001 and 0.00001 sit on the switch. 1E-4 has exponent -4 and stays fixed;
    // 1E-5 has exponent -5 and takes the exponent form.
    QTest::newRow("small, still fixed") << 0.0001 << "0.0001";
    QTest::newRow("smaller, exponent") << 0.00001 << "1E-05";
    QTest::newRow("exponent with digits") << 1.25e-7 << "1.25E-07";
    // The two-digit minimum only pads shorter exponents, as in 1E-05; three digits are kept whole.
    QTest::newRow("three exponent digits") << 1e-300 << "1E-300";
    QTest::newRow("fifteen whole digits") << 123456789012345.0 << "123456789012345";
    // The value has sixteen digits, so its exponent is 15, which is not below the precision. It is
    // printed with an exponent, and the mantissa is rounded to fifteen digits: ...3456 becomes
    // ...346.
    QTest::newRow("sixteen whole digits") << 1234567890123456.0 << "1.23456789012346E+15";
    QTest::newRow("large") << 1.5e20 << "1.5E+20";
    QTest::newRow("negative percentage") << -12.5 << "-12.5";
    // The smallest subnormal prints fifteen digits of its exact binary value, not the short text
    // that produced it.
    QTest::newRow("subnormal") << 5e-324 << "4.94065645841247E-324";
}
// clang-format on

void TestNumberText::formatsLikePercentG15()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(formatNumber(value)), text);
}

// clang-format off
void TestNumberText::roundsHalvesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("rounded");

    // 0.125 and 0.375 are exact in binary, so each is a true half. Each rounds to the even
    // hundredth: 0.12 down and 0.38 up.
    QTest::newRow("half down to even") << 0.125 << 2 << 0.12;
    QTest::newRow("half up to even") << 0.375 << 2 << 0.38;
    QTest::newRow("percentage") << 35.75525812619503 << 2 << 35.76;
    QTest::newRow("ten places") << 0.6424474187380497 << 10 << 0.6424474187;
    // A negative half also goes to the even neighbour: -2.5 becomes -2, not -3.
    QTest::newRow("negative half to even") << -2.5 << 0 << -2.0;
    QTest::newRow("negative") << -1.02463464091 << 10 << -1.0246346409;
    QTest::newRow("whole") << 100.0 << 2 << 100.0;
    QTest::newRow("tiny becomes zero") << 1e-12 << 10 << 0.0;
    // The literal already reads as 2^53, 9007199254740992, because 2^53 + 1 is not a double. The
    // row checks that a whole number this large comes back unchanged.
    QTest::newRow("large whole number") << 9007199254740993.0 << 2 << 9007199254740992.0;
}
// clang-format on

void TestNumberText::roundsHalvesToEven()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(double, rounded);
    // QCOMPARE compares doubles fuzzily. These rows therefore tell apart neighbours that differ in
    // the last kept place, not in the last bit.
    QCOMPARE(varnelle::Round(value, places), rounded);
}

// clang-format off
void TestNumberText::readsPlainNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("decimal") << "0.42" << 0.42;
    // Either side of the point may be empty, but not both: a lone "." is refused.
    QTest::newRow("no leading zero") << ".42" << 0.42;
    QTest::newRow("trailing point") << "0." << 0.0;
    QTest::newRow("whole") << "42" << 42.0;
    QTest::newRow("trailing zero") << "0.50" << 0.5;
    // Spaces and tabs around the number are skipped, but a line break is refused, as a row below
    // shows.
    QTest::newRow("blanks around") << " \t0.5 \t" << 0.5;
    QTest::newRow("plus sign") << "+0.3" << 0.3;
    QTest::newRow("minus sign") << "-0.3" << -0.3;
    QTest::newRow("blank then sign") << "  -.5" << -0.5;
    QTest::newRow("exponent") << "2E-1" << 0.2;
    QTest::newRow("lower-case exponent") << "5e-3" << 0.005;
    QTest::newRow("signed exponent") << "1.5E+2" << 150.0;
    // The long text must round correctly to the same double as the literal 0.1.
    QTest::newRow("many digits, correctly rounded") << "0.1000000000000000055511151231257827" << 0.1;
}
// clang-format on

void TestNumberText::readsPlainNumbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    const std::optional<double> read = parseNumber(text.toStdString());
    QVERIFY(read.has_value());
    QCOMPARE(*read, value);
}

// clang-format off
void TestNumberText::refusesAnythingElse_data()
{
    // The column is a QByteArray, so rows can carry bytes a QString would alter, such as an
    // embedded NUL or invalid UTF-8.
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("spaces") << QByteArray("   ");
    QTest::newRow("lone point") << QByteArray(".");
    QTest::newRow("lone sign") << QByteArray("-");
    QTest::newRow("two points") << QByteArray("0.4.2");
    QTest::newRow("comma decimal") << QByteArray("1,5");
    QTest::newRow("letter") << QByteArray("0.4a");
    QTest::newRow("word") << QByteArray("abc");
    QTest::newRow("inf") << QByteArray("inf");
    QTest::newRow("infinity") << QByteArray("-Infinity");
    QTest::newRow("nan") << QByteArray("nan");
    QTest::newRow("hexadecimal") << QByteArray("0x1p-2");
    QTest::newRow("line break") << QByteArray("0.5\r\n");
    QTest::newRow("inner space") << QByteArray("0. 5");
    QTest::newRow("two signs") << QByteArray("--0.5");
    QTest::newRow("exponent without digits") << QByteArray("1E");
    QTest::newRow("exponent alone") << QByteArray("E5");
    QTest::newRow("point before exponent only") << QByteArray(".E1");
    // The length 5 is given so that the NUL and the "1" after it are kept; a plain C string would
    // end at the NUL.
    QTest::newRow("embedded NUL") << QByteArray("0.5\0" "1", 5);
    QTest::newRow("non-breaking space") << QByteArray("\xC2\xA0" "0.5");
    QTest::newRow("full-width digit") << QByteArray("\xEF\xBC\x95");
    QTest::newRow("invalid UTF-8") << QByteArray("\xFF\xFE");
}
// clang-format on

void TestNumberText::refusesAnythingElse()
{
    QFETCH(QByteArray, text);
    // The size is passed explicitly, so an embedded NUL stays inside the text handed to
    // parseNumber.
    QVERIFY(!parseNumber(std::string(text.constData(), static_cast<std::size_t>(text.size()))).has_value());
}

void TestNumberText::readsOutOfRangeMagnitudesAsLimits()
{
    // Magnitudes past the double range are not refused. Overflow reads as signed infinity, and
    // underflow reads as zero.
    const double infinity = std::numeric_limits<double>::infinity();
    QCOMPARE(parseNumber("1E400"), std::optional<double>(infinity));
    QCOMPARE(parseNumber("-1E400"), std::optional<double>(-infinity));
    // A 1 followed by 400 zeros has no exponent but still overflows.
    QCOMPARE(parseNumber("1" + std::string(400, '0')), std::optional<double>(infinity));
    QCOMPARE(parseNumber("1E-400"), std::optional<double>(0.0));
    // The 1 after 400 zeros is 1E-401, which underflows to zero.
    QCOMPARE(parseNumber("0." + std::string(400, '0') + "1"), std::optional<double>(0.0));
    const std::optional<double> negativeTiny = parseNumber("-1E-400");
    // Negative zero compares equal to 0.0, so signbit checks that the minus sign survived the
    // underflow.
    QVERIFY(negativeTiny && *negativeTiny == 0.0 && std::signbit(*negativeTiny));
    // Mantissa and exponent combine before the range check: 0.0001E400 is 1E396, still past the
    // largest double.
    QCOMPARE(parseNumber("0.0001E400"), std::optional<double>(infinity));
}

void TestNumberText::exactDecimalsReadAsFromChars()
{
    // The fast path of the WebAssembly build's reading, against the standard
    // library's correctly rounded one: every text it takes gives the same
    // double to the bit, and it takes the texts files hold most.
    std::mt19937_64 random(20261213);
    // The count of texts the fast path took, against all texts tried, is checked at the end.
    int taken = 0;
    int tried = 0;
    // Texts the fast path declines are skipped. Any text it takes must also be read whole by
    // from_chars, and both reads must give the same double.
    const auto check = [&](const std::string& text) {
        ++tried;
        double fast = 0;
        if (!varnelle::double_chars::readExactDecimal(text.data(), text.data() + text.size(), fast))
            return;
        ++taken;
        double exact = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), exact);
        QVERIFY2(ec == std::errc() && end == text.data() + text.size(), text.c_str());
        // Comparing bit patterns catches what a double comparison would miss, such as -0 against 0
        // or a one-ulp difference.
        QVERIFY2(std::bit_cast<std::uint64_t>(fast) == std::bit_cast<std::uint64_t>(exact), text.c_str());
    };
    // These cover the 2^53 boundary and 1e22 and 1e23, either side of the largest power of ten a
    // double holds exactly. They also include malformed texts: if the fast path took one of them,
    // the from_chars end check would fail.
    for (const char* text : {"0", "-0", "0.1", "0.3", ".5", "5.", "1e22", "1e23", "9007199254740991",
             "9007199254740992", "9007199254740993", "0.0000000000000000000001", "1.7976931348623157e308", "4.35",
             "123456789012345678", "1e-22", "1E+5", "2.5e-3", "1e", "1x", ".", "-", "1e+"})
        check(text);
    for (int i = 0; i < 200000; ++i) {
        // One to seventeen digits: most within the fast path, some past it.
        unsigned long long below = 10;
        // The loop runs 0 to 16 times, so below is 10^1 to 10^17. For example, length 2 gives
        // below = 1000, at most three digits.
        for (auto length = random() % 17; length > 0; --length)
            below *= 10;
        std::string text = std::to_string(random() % below);
        // The point may go anywhere from before the first digit to after the last.
        const auto point = static_cast<std::size_t>(random() % (text.size() + 1));
        text.insert(point, ".");
        // About a quarter of the texts get an exponent from -30 to 30.
        if (random() % 4 == 0)
            text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        if (random() % 2 == 0)
            text.insert(0, "-");
        check(text);
    }
    // This guards against a fast path that declines everything, which would pass every bit check
    // untouched.
    QVERIFY2(taken > tried / 2, qPrintable(QStringLiteral("%1 of %2").arg(taken).arg(tried)));
}

// The test runs without any application object.
QTEST_APPLESS_MAIN(TestNumberText)
#include "test_number_text.moc"
