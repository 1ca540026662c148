// The catalogues every surface reads: each 2×2 measure once, in the order
// of the exports' keys, with everything a table and its help say of it;
// each design once, under every name it answers to, with a psychometric
// function that starts at its chance; and the ROC measures' texts.
#include "analysis/designs/design_analysis.h"
#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/exact_psychometric.h"
#include "analysis/designs/psychometric_function.h"
#include "analysis/roc/rating_analysis.h"
#include "analysis/roc/roc_measures.h"
#include "analysis/two_by_two/analyse.h"
#include "analysis/two_by_two/measure_catalogue.h"
#include "analysis/two_by_two/result_exports.h"
#include "analysis/two_by_two/result_fields.h"

#include <QTest>

#include <set>

using namespace varnelle::analysis;

class TestCatalogues : public QObject {
    Q_OBJECT

private slots:
    void everyMeasureOnceInTheKeysOrder();
    void everyMeasureSaysWhatItIs();
    void blankingTakesOnlyWhatDependsOnTheEntry();
    void everyDesignOnceUnderEveryName();
    void everyDesignStartsAtItsChance();
    void designTitlesAndRows();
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
    // The keys of the JSON and the CSV, as the manual page lists them: the
    // catalogue must give them byte for byte in this order.
    const std::vector<std::string> documented{"correction", "confidence", "interval", "raw_hit_rate",
        "raw_false_alarm_rate", "hit_rate", "false_alarm_rate", "d_prime", "d_prime_se", "d_prime_ci", "c", "c_se",
        "c_ci", "beta", "ln_beta", "a_prime", "b_double_prime", "auc_from_d_prime", "auc_from_d_prime_ci",
        "sensitivity", "specificity", "sensitivity_ci", "specificity_ci", "youden_j", "youden_j_ci", "accuracy",
        "accuracy_ci", "lr_positive", "lr_negative", "lr_positive_ci", "lr_negative_ci", "diagnostic_odds_ratio",
        "diagnostic_odds_ratio_ci", "base_rate", "accuracy_at_base_rate", "ppv", "npv", "ppv_ci", "npv_ci", "per_1000",
        "notes"};
    const AnalysisResult result = fullCase();
    QCOMPARE(fieldKeys(result), documented);

    // Each measure once, its estimate's key among them in the catalogue's order.
    std::vector<std::string> ids;
    std::set<std::string> names;
    std::set<const void*> fields;
    for (const MeasureEntry& measure : measureCatalogue()) {
        ids.emplace_back(measure.id);
        QVERIFY2(names.insert(std::string(measure.name)).second, measure.id.data());
        QVERIFY2((measure.always == nullptr) != (measure.maybe == nullptr), measure.id.data());
        QCOMPARE(measureById(measure.id), &measure);
        QCOMPARE(measureByName(measure.name), &measure);
    }
    std::vector<std::string> estimates;
    for (const std::string& key : documented)
        if (std::find(ids.begin(), ids.end(), key) != ids.end())
            estimates.push_back(key);
    QCOMPARE(estimates, ids);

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
    QCOMPARE(designIdList(), std::string("2afc, mafc, triangle, duo-trio, tetrad, abx or same-different"));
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
