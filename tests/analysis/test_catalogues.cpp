// The catalogues every surface reads: each 2×2 measure once, in the order
// of the exports' keys, with everything a table and its help say of it;
// each design once, under every name it answers to, with a psychometric
// function that starts at its chance; and the ROC measures' texts.
#include "analysis/designs/design_analysis.h"
#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/design_entries.h"
#include "analysis/designs/exact_psychometric.h"
#include "analysis/designs/psychometric_function.h"
#include "analysis/designs/psychometric_series.h"
#include "analysis/designs/same_different.h"
#include "analysis/roc/rating_analysis.h"
#include "analysis/roc/roc_measures.h"
#include "analysis/two_by_two/analyse.h"
#include "analysis/two_by_two/measure_catalogue.h"
#include "analysis/two_by_two/result_exports.h"
#include "analysis/two_by_two/result_fields.h"

#include <QTest>

#include <set>

using namespace varnelle::analysis;

Q_DECLARE_METATYPE(DesignEntryTexts)

class TestCatalogues : public QObject {
    Q_OBJECT

private slots:
    void everyMeasureOnceInTheKeysOrder();
    void everyMeasureSaysWhatItIs();
    void blankingTakesOnlyWhatDependsOnTheEntry();
    void everyDesignOnceUnderEveryName();
    void everyDesignStartsAtItsChance();
    void designTitlesAndRows();
    void everyDesignHasItsCurve();
    void everyCurveLooksItsOwn();
    void theCaseSitsOnItsCurve_data();
    void theCaseSitsOnItsCurve();
    void rocMeasuresAreExplained();
};

namespace {

AnalysisResult fullCase()
{
    CaseInput input;
    input.observations = Counts{9, 2, 1, 7};
    input.baseRate = 0.32;
    return std::get<AnalysisResult>(analyse(input, Options{}));
}

std::vector<std::string> fieldKeys(const AnalysisResult& result)
{
    std::vector<std::string> keys;
    visitResultFields(result, [&](std::string_view key, const auto&) { keys.emplace_back(key); });
    return keys;
}

} // namespace

void TestCatalogues::everyMeasureOnceInTheKeysOrder()
{
    // The keys of the JSON and the CSV (which writes an interval as _low and
    // _high), as the manual page tells them: what produced the result, the
    // rates, then each measure of the catalogue with its standard error and
    // interval (a pair's two values before their two intervals), the base
    // rate before the first measure that needs it, the outcomes for 1,000
    // people and the notes.
    std::vector<std::string> documented{
        "correction", "confidence", "interval", "raw_hit_rate", "raw_false_alarm_rate", "hit_rate", "false_alarm_rate"};
    const auto measures = measureCatalogue();
    for (std::size_t i = 0; i < measures.size(); ++i) {
        if (measures[i].needs == MeasureNeeds::BaseRate &&
            std::find(documented.begin(), documented.end(), "base_rate") == documented.end())
            documented.emplace_back("base_rate");
        const bool paired = measures[i].pairedWithNext && i + 1 < measures.size();
        const auto group = paired ? measures.subspan(i, 2) : measures.subspan(i, 1);
        for (const MeasureEntry& measure : group) {
            documented.emplace_back(measure.id);
            if (measure.standardError)
                documented.emplace_back(std::string(measure.id) + "_se");
        }
        for (const MeasureEntry& measure : group)
            if (measure.interval)
                documented.emplace_back(std::string(measure.id) + "_ci");
        i += group.size() - 1;
    }
    documented.insert(documented.end(), {"per_1000", "notes"});
    const AnalysisResult result = fullCase();
    QCOMPARE(fieldKeys(result), documented);
    // Neighbours that stay so, whatever measures come.
    const auto follows = [&](const std::vector<std::string>& keys) {
        return std::search(documented.begin(), documented.end(), keys.begin(), keys.end()) != documented.end();
    };
    QVERIFY(follows({"d_prime", "d_prime_se", "d_prime_ci", "c", "c_se", "c_ci"}));
    QVERIFY(follows({"sensitivity", "specificity", "sensitivity_ci", "specificity_ci"}));
    QVERIFY(follows({"lr_positive", "lr_negative", "lr_positive_ci", "lr_negative_ci"}));
    QVERIFY(follows({"base_rate", "accuracy_at_base_rate", "ppv", "npv", "ppv_ci", "npv_ci", "per_1000", "notes"}));

    // Each measure once, under its own key and name.
    std::set<std::string> ids;
    std::set<std::string> names;
    for (const MeasureEntry& measure : measureCatalogue()) {
        QVERIFY2(ids.insert(std::string(measure.id)).second, measure.id.data());
        QVERIFY2(names.insert(std::string(measure.name)).second, measure.id.data());
        QVERIFY2((measure.always == nullptr) != (measure.maybe == nullptr), measure.id.data());
        QCOMPARE(measureById(measure.id), &measure);
        QCOMPARE(measureByName(measure.name), &measure);
    }
    // Every measure of a full case has its value, and its interval and
    // standard error where it has them: none is left out of the catalogue.
    const std::string json = jsonObject(result);
    for (const MeasureEntry& measure : measureCatalogue()) {
        QVERIFY2(measure.value(result), measure.id.data());
        QCOMPARE(measure.intervalOf(result).has_value(), measure.interval != nullptr);
        QCOMPARE(measure.standardErrorOf(result).has_value(), measure.standardError != nullptr);
        if (measure.interval)
            QVERIFY(json.find("\"" + std::string(intervalKey(measure)) + "\"") != std::string::npos);
    }
    // The table's rows are the catalogue's, with this result's values.
    const auto rows = measureRows(result);
    QCOMPARE(rows.size(), measureCatalogue().size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].measure, &measureCatalogue()[i]);
        QCOMPARE(rows[i].name, measureCatalogue()[i].name);
        QCOMPARE(rows[i].value, measureCatalogue()[i].value(result));
    }
}

void TestCatalogues::everyMeasureSaysWhatItIs()
{
    for (const MeasureEntry& measure : measureCatalogue()) {
        const QString id = QString::fromUtf8(measure.id.data(), static_cast<qsizetype>(measure.id.size()));
        QVERIFY2(!measure.name.empty(), qPrintable(id));
        QVERIFY2(measure.definition.size() > 30, qPrintable(id));
        QVERIFY2(!measure.source.empty(), qPrintable(id));
        // Every interval names its method, the proportions' by the method chosen.
        const std::string wilson = intervalMethodText(measure, IntervalMethod::Wilson);
        const std::string exact = intervalMethodText(measure, IntervalMethod::Exact);
        QCOMPARE(wilson.empty(), measure.interval == nullptr);
        QCOMPARE(wilson != exact, measure.intervalByChoice());
        if (measure.intervalByChoice()) {
            QCOMPARE(wilson, std::string("Wilson score"));
            QCOMPARE(exact, std::string("exact (Clopper–Pearson)"));
        }
    }
    QCOMPARE(intervalMethodText(*measureById("d_prime"), IntervalMethod::Wilson),
        std::string("normal, from the Gourevitch–Galanter standard error"));
    QCOMPARE(intervalMethodText(*measureById("ppv"), IntervalMethod::Exact), std::string("logit"));
}

void TestCatalogues::blankingTakesOnlyWhatDependsOnTheEntry()
{
    AnalysisResult intervals = fullCase();
    blankMeasures(intervals, Blanked::Intervals);
    AnalysisResult corrected = fullCase();
    blankMeasures(corrected, Blanked::Corrected);
    const AnalysisResult full = fullCase();
    for (const MeasureEntry& measure : measureCatalogue()) {
        // Without a confidence level: every estimate, no interval or standard error.
        QCOMPARE(measure.value(intervals), measure.value(full));
        QVERIFY(!measure.intervalOf(intervals));
        QVERIFY(!measure.standardErrorOf(intervals));
        // Without the correction: only what the corrected rates give goes.
        const bool moved = measure.needs == MeasureNeeds::Correction;
        QCOMPARE(measure.value(corrected).has_value(), !moved);
        QCOMPARE(measure.intervalOf(corrected).has_value(), !moved && measure.interval != nullptr);
    }
    // The detection measures are the ones the correction moves.
    for (const char* id : {"d_prime", "c", "beta", "ln_beta", "a_prime", "b_double_prime", "auc_from_d_prime"})
        QCOMPARE(measureById(id)->needs, MeasureNeeds::Correction);
    for (const char* id : {"accuracy_at_base_rate", "ppv", "npv"})
        QCOMPARE(measureById(id)->needs, MeasureNeeds::BaseRate);
}

void TestCatalogues::everyDesignOnceUnderEveryName()
{
    // Same–different is the last value of Design.
    std::set<std::string> names;
    std::size_t designs = 0;
    for (int value = 0; value <= static_cast<int>(Design::SameDifferent); ++value) {
        const auto design = static_cast<Design>(value);
        const DesignEntry& entry = designEntry(design);
        QCOMPARE(entry.design, design);
        ++designs;
        QCOMPARE(designFromName(entry.id)->design, design);
        QVERIFY(names.insert(std::string(entry.id)).second);
        for (const std::string_view spelling : entry.spellings) {
            QCOMPARE(designFromName(spelling)->design, design);
            QVERIFY(names.insert(std::string(spelling)).second);
        }
        // Letter case and spaces do not matter.
        QString upper = QString::fromUtf8(entry.id.data(), static_cast<qsizetype>(entry.id.size())).toUpper();
        QCOMPARE(designFromName((upper + " ").toStdString())->design, design);
        QVERIFY(!entry.title.empty() && !entry.listName.empty() && !entry.task.empty());
        QVERIFY(!entry.function.empty() && !entry.source.empty());
        // A design with one proportion correct has its function; one with two rates, a model.
        QCOMPARE(entry.incorrect != nullptr, !entry.takesModel);
        QCOMPARE(entry.slope != nullptr, !entry.takesModel);
    }
    QCOMPARE(designCatalogue().size(), designs);
    // Listed in the catalogue's order, "2afc, mafc, … or same-different".
    std::string ids;
    for (const DesignEntry& entry : designCatalogue())
        ids += (ids.empty() ? "" : &entry == &designCatalogue().back() ? " or " : ", ") + std::string(entry.id);
    QCOMPARE(designIdList(), ids);
    QVERIFY(ids.starts_with("2afc, mafc, triangle, "));
    // The alternatives may be written into the name of m-AFC.
    QCOMPARE(designFromName("4-AFC")->design, Design::MultipleAfc);
    QCOMPARE(*designFromName("4afc")->alternatives, 4);
    QVERIFY(!designFromName("triangles"));
}

void TestCatalogues::everyDesignStartsAtItsChance()
{
    // At d′ = 0 the observer guesses: Pc is chance (Macmillan and Creelman
    // 2005, ch. 7 and 9); Pc then rises, and its inverse gives d′ back.
    for (const DesignEntry& entry : designCatalogue()) {
        if (entry.takesModel) {
            QCOMPARE(designChance(entry.design, std::nullopt), 0.5);
            continue;
        }
        for (const int m : {2, 4, 7}) {
            if (!entry.takesAlternatives && m != 2)
                continue;
            const double chance = designChance(entry.design, m);
            QVERIFY2(std::abs(exactIncorrect(entry.design, m, 0) - (1 - chance)) < 1e-12, entry.id.data());
            QVERIFY(exactSlope(entry.design, m, 1) > 0);
            const PsychometricFunction function(entry.design, m);
            QCOMPARE(function.chance(), chance);
            const Proportion at = function.at(1.3);
            QVERIFY(at.value > chance);
            QVERIFY2(std::abs(*function.dPrimeFor(at) - 1.3) < 1e-9, entry.id.data());
        }
    }
    QCOMPARE(designChance(Design::MultipleAfc, 4), 0.25);
    QCOMPARE(designChance(Design::Triangle, std::nullopt), 1.0 / 3);
    QCOMPARE(designChance(Design::Tetrad, std::nullopt), 1.0 / 3);
    QCOMPARE(designChance(Design::TwoAfc, std::nullopt), 0.5);
    // A planned design's chance is the analysed one's.
    DesignCase triangle;
    triangle.design = Design::Triangle;
    triangle.correct = 24;
    triangle.trials = 60;
    QCOMPARE(std::get<DesignResult>(analyseDesign(triangle, {})).chance, designChance(Design::Triangle, {}));
}

void TestCatalogues::designTitlesAndRows()
{
    QCOMPARE(designTitle(Design::MultipleAfc, 4), std::string("4-AFC"));
    QCOMPARE(designTitle(Design::MultipleAfc, std::nullopt), std::string("m-AFC"));
    QCOMPARE(designTitle(Design::TwoAfc, 2), std::string("2-AFC"));
    QCOMPARE(designTitle(Design::SameDifferent, std::nullopt, SameDifferentModel::Differencing),
        std::string("same–different, differencing"));
    QCOMPARE(designTitle(Design::Triangle, std::nullopt, SameDifferentModel::Differencing), std::string("triangle"));

    DesignCase sameDifferent;
    sameDifferent.design = Design::SameDifferent;
    sameDifferent.model = SameDifferentModel::IndependentObservation;
    sameDifferent.hits = 40;
    sameDifferent.misses = 10;
    sameDifferent.falseAlarms = 15;
    sameDifferent.correctRejections = 35;
    const DesignResult result = std::get<DesignResult>(analyseDesign(sameDifferent, {}));
    QStringList named;
    for (const DesignResultRow row : designResultRows(Design::SameDifferent)) {
        named << QString::fromUtf8(designResultRowName(row).data());
        QVERIFY(designResultRowValue(row, result));
        QVERIFY(designResultRowText(row, Design::SameDifferent, sameDifferent.model).definition.size() > 20);
    }
    QCOMPARE(named, (QStringList{"d′", "proportion correct", "hit rate", "false alarm rate", "chance"}));
    QCOMPARE(*designResultRowValue(DesignResultRow::HitRate, result), 0.8);
    QVERIFY(QString::fromStdString(designResultRowText(DesignResultRow::DPrime, Design::Triangle, {}).definition)
                .contains("Pc = 2 ∫₀^∞"));
}

void TestCatalogues::everyDesignHasItsCurve()
{
    // One curve for each design of the catalogue, in its order, and one for
    // each model of a design that has them.
    const auto curves = psychometricCurves();
    std::size_t at = 0;
    for (const DesignEntry& entry : designCatalogue()) {
        const std::vector<std::optional<SameDifferentModel>> models = entry.takesModel
            ? std::vector<std::optional<SameDifferentModel>>{SameDifferentModel::IndependentObservation,
                  SameDifferentModel::Differencing}
            : std::vector<std::optional<SameDifferentModel>>{std::nullopt};
        for (const auto& model : models) {
            QVERIFY2(at < curves.size(), entry.id.data());
            QCOMPARE(curves[at].design, entry.design);
            QCOMPARE(curves[at].model, model);
            QCOMPARE(curves[at].look, curveLook(at));
            QCOMPARE(curveTitle(curves[at], 4), designTitle(entry.design, 4, model));
            ++at;
        }
    }
    QCOMPARE(curves.size(), at);

    // Each curve is its design's function from 0 to the axis's end: chance at
    // 0 (Macmillan and Creelman 2005, ch. 7 and 9), rising from there; for a
    // design with a model, the best an observer reaches with as many same as
    // different trials. m-AFC is drawn only for its alternatives.
    for (const PsychometricCurve& curve : curves) {
        const QByteArray name = QByteArray::fromStdString(curveTitle(curve, 4));
        const PointSeries points = curvePoints(curve, 4, 7.0);
        QCOMPARE(points.size(), std::size_t(psychometricSamples));
        QCOMPARE(points.front().x, 0.0);
        QCOMPARE(points.back().x, 7.0);
        QVERIFY2(std::abs(points.front().y - designChance(curve.design, 4)) < 1e-12, name.constData());
        for (std::size_t i = 1; i < points.size(); ++i)
            QVERIFY2(points[i].y >= points[i - 1].y - 1e-15 && points[i].y <= 1, name.constData());
        for (const PicturePoint& at : points) {
            const double pc = curve.model ? sameDifferentBestProportionCorrect(*curve.model, at.x).value
                                          : PsychometricFunction(curve.design, 4).at(at.x).value;
            QVERIFY2(std::abs(at.y - pc) <= 1e-15, name.constData());
        }
        QCOMPARE(curvePoints(curve, std::nullopt, 7.0).empty(), designEntry(curve.design).takesAlternatives);
    }
}

void TestCatalogues::everyCurveLooksItsOwn()
{
    // However many designs there are, no two curves share a look: the colours
    // go round and every place has a dash pattern of its own, solid only for
    // the first.
    constexpr std::size_t places = 500;
    std::set<std::pair<CurveColour, std::vector<double>>> looks;
    std::set<std::vector<double>> dashes;
    for (std::size_t place = 0; place < places; ++place) {
        const CurveLook look = curveLook(place);
        QVERIFY(looks.insert({look.colour, look.dashes}).second);
        QVERIFY2(dashes.insert(look.dashes).second, qPrintable(QString::number(place)));
        QCOMPARE(look.dashes.empty(), place == 0);
        QCOMPARE(look.dashes.size() % 2, std::size_t(0)); // dash, gap, dash, gap
        for (const double length : look.dashes)
            QVERIFY(length >= 1 && length <= 1000);
        // Seven places in a row take seven colours.
        std::set<CurveColour> colours;
        for (std::size_t next = place; next < place + curveColourCount; ++next)
            colours.insert(curveLook(next).colour);
        QCOMPARE(colours.size(), curveColourCount);
    }
    std::set<std::string_view> names;
    std::set<std::uint32_t> rgbs;
    for (std::size_t colour = 0; colour < curveColourCount; ++colour) {
        names.insert(curveColourName(static_cast<CurveColour>(colour)));
        rgbs.insert(curveColourRgb(static_cast<CurveColour>(colour)));
    }
    QCOMPARE(names.size(), curveColourCount);
    QCOMPARE(rgbs.size(), curveColourCount);
    QVERIFY(!rgbs.contains(0xD55E00)); // vermillion is the case's
}

void TestCatalogues::theCaseSitsOnItsCurve_data()
{
    QTest::addColumn<DesignEntryTexts>("texts");
    QTest::addColumn<QString>("caption");
    DesignEntryTexts triangle;
    triangle.design = Design::Triangle;
    triangle.correct = "24";
    triangle.trials = "60";
    QTest::newRow("triangle") << triangle << "triangle: Pc = 0.4000 (24 of 60), chance 0.3333; d′ = ";
    DesignEntryTexts corrected = triangle;
    corrected.correct = "60";
    corrected.correction = "loglinear";
    QTest::newRow("all correct, corrected")
        << corrected << "triangle: Pc = 1.0000 (60 of 60), 0.9918 after the correction, chance 0.3333; d′ = ";
    DesignEntryTexts uncorrected = corrected;
    uncorrected.correction = "none";
    QTest::newRow("all correct, no d′") << uncorrected << "triangle: Pc = 1.0000 (60 of 60), chance 0.3333; no d′";
    DesignEntryTexts below = triangle;
    below.correct = "5";
    QTest::newRow("below chance") << below << "triangle: Pc = 0.0833 (5 of 60), chance 0.3333; d′ = 0.0000";
    DesignEntryTexts sameDifferent;
    sameDifferent.design = Design::SameDifferent;
    sameDifferent.model = SameDifferentModel::Differencing;
    sameDifferent.hits = "40";
    sameDifferent.misses = "10";
    sameDifferent.falseAlarms = "15";
    sameDifferent.correctRejections = "35";
    QTest::newRow("same–different")
        << sameDifferent << "same–different, differencing: H = 0.8000, F = 0.3000, Pc = 0.7500, chance 0.5000; d′ = ";
    DesignEntryTexts percent = triangle;
    percent.correct = "70 %";
    percent.trials.reset();
    QTest::newRow("a percent without trials") << percent << "triangle: Pc = 0.7000, chance 0.3333; d′ = ";
}

void TestCatalogues::theCaseSitsOnItsCurve()
{
    QFETCH(DesignEntryTexts, texts);
    QFETCH(QString, caption);
    const DesignEntryAnalysis entries = analyseDesignEntries(texts);
    QVERIFY(entries.result);
    const DesignResult& result = *entries.result;
    const auto shown = psychometricCase(entries);
    QVERIFY(shown);
    QVERIFY2(QString::fromStdString(shown->caption).startsWith(caption), shown->caption.c_str());
    QVERIFY(!shown->observed || !shown->corrected);
    const double top = psychometricTop(entries);
    QVERIFY(top >= 5 && top == std::ceil(top));
    if (!result.dPrime) {
        QVERIFY(!shown->observed && !shown->corrected && shown->interval.empty());
        return;
    }
    const bool sameDifferent = designEntry(result.design).takesModel;
    const auto point = shown->observed ? shown->observed : shown->corrected;
    QVERIFY(point);
    QCOMPARE(shown->corrected.has_value(), !sameDifferent && result.usedProportion.value != result.proportionCorrect);
    QCOMPARE(point->x, *result.dPrime);
    QCOMPARE(point->y, sameDifferent ? result.proportionCorrect : result.usedProportion.value);
    QVERIFY(top >= *result.dPrime);
    // The interval along the curve from end to end, or across at the point's height.
    QCOMPARE(shown->interval.empty(), !result.dPrimeCi);
    if (!result.dPrimeCi)
        return;
    QVERIFY(top >= result.dPrimeCi->high);
    QCOMPARE(shown->intervalName, std::string("95 % interval of d′"));
    QCOMPARE(shown->interval.front().x, std::max(0.0, result.dPrimeCi->low));
    QCOMPARE(shown->interval.back().x, result.dPrimeCi->high);
    const PsychometricFunction function(result.design, result.alternatives.value_or(2));
    for (const PicturePoint& at : shown->interval) {
        if (sameDifferent)
            QCOMPARE(at.y, result.proportionCorrect);
        else
            QVERIFY(std::abs(function.at(at.x).value - at.y) <= 1e-15);
    }
    QVERIFY(QString::fromStdString(shown->caption).contains("95 % interval "));
}

void TestCatalogues::rocMeasuresAreExplained()
{
    for (const RocMeasureText& text : rocMeasureTexts()) {
        QVERIFY(text.definition.size() > 30 && !text.source.empty());
        QCOMPARE(rocMeasureText(text.name), &text);
    }
    QCOMPARE(rocMeasureText("AUC (empirical), s100b"), &rocMeasureTexts()[0]);
    QVERIFY(!rocMeasureText("AUC"));
    // Hanley and McNeil (1982): every row of the rating table's measures is explained.
    const auto analysis = std::get<RatingAnalysis>(analyseRatings({{3, 2, 2, 11, 33}, {33, 6, 6, 11, 2}}));
    for (const RatingMeasureRow& row : ratingMeasureRows(analysis)) {
        QVERIFY(rocMeasureText(row.name));
        QVERIFY(row.value);
    }
}

QTEST_APPLESS_MAIN(TestCatalogues)
#include "test_catalogues.moc"
