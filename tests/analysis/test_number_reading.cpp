// Numbers as files and people write them: which decimal mark a number's own
// marks tell, how it reads with each mark, Unicode spaces, percents and -0.
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/number_reading.h"

#include <QTest>

using namespace varnelle::analysis;

Q_DECLARE_METATYPE(DecimalMark)

namespace {

// "point", "comma", "ambiguous" or "" for what a number tells.
QString told(const std::string& text)
{
    const MarkTold mark = decimalMarkTold(text);
    if (mark.ambiguous)
        return "ambiguous";
    if (!mark.mark)
        return "";
    return *mark.mark == DecimalMark::Comma ? "comma" : "point";
}

// The value as text, or the message.
QString read(const std::string& text, DecimalMark mark, bool percent = false)
{
    const auto value = readNumberText(text, {mark, percent});
    if (const double* number = std::get_if<double>(&value))
        return QString::fromStdString(shortestText(*number)) + (std::signbit(*number) ? " (negative)" : "");
    return QString::fromStdString(std::get<std::string>(value));
}

} // namespace

class TestNumberReading : public QObject {
    Q_OBJECT

private slots:
    void whatAMarkTells_data();
    void whatAMarkTells();
    void readsWithEachMark_data();
    void readsWithEachMark();
    void valuesGivenTogether();
};

void TestNumberReading::whatAMarkTells_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("mark");
    // Two marks: the last is decimal.
    QTest::newRow("1,234.5") << QByteArray("1,234.5") << "point";
    QTest::newRow("1.234,5") << QByteArray("1.234,5") << "comma";
    // One mark that cannot be grouping: decimal.
    QTest::newRow("0,012") << QByteArray("0,012") << "comma";
    QTest::newRow(",5") << QByteArray(",5") << "comma";
    QTest::newRow("0.5") << QByteArray("0.5") << "point";
    QTest::newRow("1,2345") << QByteArray("1,2345") << "comma";
    QTest::newRow("12,5") << QByteArray("12,5") << "comma";
    QTest::newRow("1234,567") << QByteArray("1234,567") << "comma";
    QTest::newRow("-3,78 %") << QByteArray("-3,78 %") << "comma";
    // One mark twice: grouping, so the other is decimal.
    QTest::newRow("1.234.567") << QByteArray("1.234.567") << "comma";
    QTest::newRow("1,234,567") << QByteArray("1,234,567") << "point";
    // Either reading.
    QTest::newRow("12.000") << QByteArray("12.000") << "ambiguous";
    QTest::newRow("1,234") << QByteArray("1,234") << "ambiguous";
    QTest::newRow("3.788") << QByteArray("3.788") << "ambiguous";
    QTest::newRow("-1.000") << QByteArray("-1.000") << "ambiguous";
    // Nothing to tell.
    QTest::newRow("183") << QByteArray("183") << "";
    QTest::newRow("12 000") << QByteArray("12 000") << "";
    QTest::newRow("a date") << QByteArray("12.03.2024") << "";
    QTest::newRow("a word") << QByteArray("p.1") << "";
}

void TestNumberReading::whatAMarkTells()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, mark);
    QCOMPARE(told(text.toStdString()), mark);
}

void TestNumberReading::readsWithEachMark_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<DecimalMark>("mark");
    QTest::addColumn<QString>("value");
    const DecimalMark point = DecimalMark::Point;
    const DecimalMark comma = DecimalMark::Comma;
    const DecimalMark cell = DecimalMark::FromCell;
    const DecimalMark typed = DecimalMark::PointAsTyped;
    QTest::newRow("grouping point") << QByteArray("12.000") << comma << "12000";
    QTest::newRow("decimal point") << QByteArray("12.000") << point << "12";
    QTest::newRow("grouping comma") << QByteArray("12,000") << point << "12000";
    QTest::newRow("both marks") << QByteArray("1.234.567,25") << comma << "1234567.25";
    QTest::newRow("grouping out of place")
        << QByteArray("12.00") << comma
        << "\"12.00\" is not a number with a decimal comma, the mark this file's numbers use; with a decimal comma, "
           "a point may only stand between groups of three digits, as in 12.000.";
    QTest::newRow("a lone 0 is no group")
        << QByteArray("0,012") << point
        << "\"0,012\" is not a number with a decimal point, the mark this file's numbers use; with a decimal point, "
           "a comma may only stand between groups of three digits, as in 12,000.";
    QTest::newRow("ambiguous alone")
        << QByteArray("1,234") << cell
        << "\"1,234\" could be 1234, with a comma between thousands, or 1.234, with a decimal comma; give "
           "--decimal-mark point or --decimal-mark comma.";
    QTest::newRow("told alone") << QByteArray("0,5") << cell << "0.5";
    // As typed into the program: a point, and a comma told apart in words that never misread it.
    QTest::newRow("typed comma decimal") << QByteArray("0,5") << typed << "\"0,5\" is not a number; use a point: 0.5.";
    QTest::newRow("typed grouping comma")
        << QByteArray("12,000") << typed
        << "\"12,000\" is not a number: it could be 12000, with a comma between thousands, or 12, with a decimal "
           "comma; write 12000 or 12.";
    QTest::newRow("typed point") << QByteArray("1.5") << typed << "1.5";
    // Any Unicode space is a space; a space groups thousands and is never decimal.
    QTest::newRow("no-break space groups") << QByteArray("12\xC2\xA0"
                                                         "000")
                                           << cell << "12000";
    QTest::newRow("narrow no-break space groups") << QByteArray("1\xE2\x80\xAF"
                                                                "234\xE2\x80\xAF"
                                                                "567,5")
                                                  << cell << "1234567.5";
    QTest::newRow("thin space around") << QByteArray("\xE2\x80\x89"
                                                     "42\xE2\x80\x87")
                                       << typed << "42";
    QTest::newRow("space in a wrong place") << QByteArray("1 23") << typed << "\"1 23\" is not a number.";
    // -0 is 0.
    QTest::newRow("-0") << QByteArray("-0") << typed << "0";
    QTest::newRow("-0,0") << QByteArray("-0,0") << comma << "0";
    QTest::newRow("exponent") << QByteArray("1,5E3") << comma << "1500";
}

void TestNumberReading::readsWithEachMark()
{
    QFETCH(QByteArray, text);
    QFETCH(DecimalMark, mark);
    QFETCH(QString, value);
    QCOMPARE(read(text.toStdString(), mark), value);
}

void TestNumberReading::valuesGivenTogether()
{
    // A percent with a no-break space before its sign, as LibreOffice writes one.
    QCOMPARE(read("32\xC2\xA0%", DecimalMark::PointAsTyped, true), QString("0.32"));
    QCOMPARE(
        read("32\xC2\xA0%", DecimalMark::PointAsTyped), QString("\"32 %\" is not a number; give a proportion: 0.32."));
    QCOMPARE(read("12,5 %", DecimalMark::Comma, true), QString("0.125"));

    // Values given together decide together; one that tells decides for the rest.
    QCOMPARE(styleForValues({"1,234", "0.5"}, std::nullopt).decimalMark, DecimalMark::Point);
    QCOMPARE(styleForValues({"1.234", "0,5"}, std::nullopt).decimalMark, DecimalMark::Comma);
    QCOMPARE(styleForValues({"1.234", "7"}, std::nullopt).decimalMark, DecimalMark::AsTyped);
    QCOMPARE(styleForValues({"0,5", "0.1"}, std::nullopt).decimalMark, DecimalMark::AsTyped);
    // On the command line a comma is told apart, and a number that reads two ways refused.
    QCOMPARE(read("1.000", DecimalMark::AsTyped),
        QString("\"1.000\" could be 1000, with a point between thousands, or 1, with a decimal point; give "
                "--decimal-mark point or --decimal-mark comma."));
    QCOMPARE(read("0,8", DecimalMark::AsTyped), QString("\"0,8\" is not a number; use a point: 0.8."));
    QCOMPARE(read("1.5", DecimalMark::AsTyped), QString("1.5"));
    QCOMPARE(styleForValues({"0.5"}, DecimalMark::Comma).decimalMark, DecimalMark::Comma);
    QCOMPARE(decimalMarkNamed(" Comma"), std::optional(DecimalMark::Comma));
    QCOMPARE(decimalMarkNamed("dot"), std::optional<DecimalMark>());
}

QTEST_APPLESS_MAIN(TestNumberReading)
#include "test_number_reading.moc"
