// The normal quantile against a 60-digit reference computed with mpmath
// (data/generate_normal_quantile_reference.py).
#include "calculation/normal_quantile.h"
#include "calculation/number_text.h"

#include <QTest>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

double fromHex(const std::string& text)
{
    double value = 0.0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        ++first;
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::hex);
    if (ec != std::errc() || end != last)
        return std::numeric_limits<double>::quiet_NaN();
    return negative ? -value : value;
}

// Distance in units in the last place between two finite doubles of one sign.
double ulpsApart(double a, double b)
{
    if (a == b)
        return 0.0;
    const double spacing = std::nextafter(std::fabs(b), std::numeric_limits<double>::infinity()) - std::fabs(b);
    return std::fabs(a - b) / spacing;
}

} // namespace

class TestNormalQuantile : public QObject {
    Q_OBJECT

private slots:
    void matchesTheHighPrecisionReference();
    void knownValues_data();
    void knownValues();
    void edgesOfTheDomain();
};

void TestNormalQuantile::matchesTheHighPrecisionReference()
{
    const QByteArray dataDir = qgetenv("VARNELLE_TEST_DATA");
    QVERIFY2(!dataDir.isEmpty(), "VARNELLE_TEST_DATA names the folder with the reference table");
    std::ifstream table(dataDir.toStdString() + "/normal_quantile_reference.txt");
    QVERIFY2(table, "the reference table can be opened");

    const varnelle::MathProbability& probability = varnelle::mathProbability();
    int points = 0;
    int exact = 0;
    int printedDifferently = 0; // fifteen-digit printouts unlike the true value's
    double worst = 0.0;
    std::string p, expected, digits;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line.front() == '#')
            continue;
        std::istringstream fields(line);
        QVERIFY(fields >> p >> expected >> digits);
        const double probabilityValue = fromHex(p);
        const double reference = fromHex(expected);
        QVERIFY2(std::isfinite(probabilityValue) && std::isfinite(reference), line.c_str());
        const double z = probability.NormalInverse(probabilityValue, 0, 1);
        ++points;
        if (z == reference)
            ++exact;
        if (varnelle::formatNumber(z) != varnelle::formatNumber(reference))
            ++printedDifferently;
        const double apart = ulpsApart(z, reference);
        QVERIFY2(apart <= 1.0,
            qPrintable(QStringLiteral("%1: got %2, %3 ulp away")
                           .arg(QString::fromStdString(line))
                           .arg(z, 0, 'g', 17)
                           .arg(apart)));
        worst = std::max(worst, apart);
    }
    QVERIFY(points > 13000);
    const double share = static_cast<double>(exact) / points;
    qInfo("normal quantile: %d of %d points correctly rounded (%.3f%%), worst %.0f ulp; "
          "%d printed differently to fifteen digits",
        exact, points, 100.0 * share, worst, printedDifferently);
    QVERIFY2(share >= 0.999, "at least 99.9% of the points are correctly rounded");
    QCOMPARE(printedDifferently, 0); // the report's fifteen digits are always the true value's
}

// clang-format off
void TestNormalQuantile::knownValues_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("deviation");
    QTest::addColumn<double>("z");

    QTest::newRow("median") << 0.5 << 0.0 << 1.0 << 0.0;
    QTest::newRow("hit rate 0.42") << 0.42 << 0.0 << 1.0 << -0.2018934791418509;
    QTest::newRow("false alarm 0.11") << 0.11 << 0.0 << 1.0 << -1.2265281200366098;
    QTest::newRow("upper 0.975") << 0.975 << 0.0 << 1.0 << 1.959963984540054;
    QTest::newRow("scaled and shifted") << 0.975 << 10.0 << 2.0 << 13.919927969080108;
}
// clang-format on

void TestNormalQuantile::knownValues()
{
    QFETCH(double, p);
    QFETCH(double, mean);
    QFETCH(double, deviation);
    QFETCH(double, z);
    QCOMPARE(varnelle::mathProbability().NormalInverse(p, mean, deviation), z);
}

void TestNormalQuantile::edgesOfTheDomain()
{
    const varnelle::MathProbability& probability = varnelle::mathProbability();
    const double infinity = std::numeric_limits<double>::infinity();
    QCOMPARE(probability.NormalInverse(0.0), -infinity);
    QCOMPARE(probability.NormalInverse(1.0), infinity);
    QVERIFY(std::isnan(probability.NormalInverse(-0.1)));
    QVERIFY(std::isnan(probability.NormalInverse(1.5)));
    QVERIFY(std::isnan(probability.NormalInverse(-infinity)));
    QVERIFY(std::isnan(probability.NormalInverse(std::numeric_limits<double>::quiet_NaN())));
    QVERIFY(std::isnan(probability.NormalInverse(0.5, 0.0, 0.0)));
    QVERIFY(std::isnan(probability.NormalInverse(0.5, 0.0, -1.0)));
    QVERIFY(std::isfinite(probability.NormalInverse(std::numeric_limits<double>::denorm_min())));
}

QTEST_APPLESS_MAIN(TestNormalQuantile)
#include "test_normal_quantile.moc"
