// Entries as a person types them, read by the library for every surface: a
// percent wherever a proportion is due and never for a count, the hint for
// a percent typed without its sign, and what each entry that cannot be used
// takes away from the results, and nothing more.
#include "analysis/designs/design_entries.h"
#include "analysis/numbers/entry_reading.h"
#include "analysis/roc/rating_entries.h"
#include "analysis/two_by_two/analyse.h"
#include "analysis/two_by_two/case_reading.h"
#include "analysis/two_by_two/entry_analysis.h"
#include "analysis/two_by_two/measure_catalogue.h"
#include "tests/analysis/case_texts.h"

#include <QTest>

#include <cmath>

using namespace varnelle::analysis;

class TestEntries : public QObject {
    Q_OBJECT

private slots:
    void everyEntryReadsAsAPersonTypesIt_data();
    void everyEntryReadsAsAPersonTypesIt();
    void filesAndOptionsTakeTheSamePercents();
    void aBadEntryBlanksOnlyWhatNeedsIt();
    void everyBadCountIsMarked();
    void designEntries();
    void designNotesAreAskedForNotCut();
    void ratingCells();
};

namespace {

enum class Which { Hits, SignalTrials, HitRate, BaseRate, Confidence };

Entry readAs(Which which, const std::optional<std::string>& text)
{
    switch (which) {
    case Which::Hits:
        return readCountEntry(text, "hits", 0);
    case Which::SignalTrials:
        return readCountEntry(text, "signal trials", 1);
    case Which::HitRate:
        return readProportionEntry(text, hitRateEntry);
    case Which::BaseRate:
        return readProportionEntry(text, baseRateEntry);
    case Which::Confidence:
        break;
    }
    return readProportionEntry(text, confidenceEntry);
}

using case_texts::counts;

OptionTexts optionTexts(const char* confidence, const char* correction = "none")
{
    OptionTexts options;
    options.confidence = confidence;
    options.correction = correction;
    return options;
}

const QString nbsp = QString(QChar(0x00A0));

} // namespace

void TestEntries::everyEntryReadsAsAPersonTypesIt_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value"); // NaN: no value
    QTest::addColumn<QString>("message"); // empty: no problem
    QTest::addColumn<QString>("shownAs"); // beside a percent

    const double none = std::nan("");
    const QString percent = ": \"45%\" is a percent, but a count is a whole number of trials.";
    // A count: whole, never a percent, never advised to be a proportion.
    const int hits = int(Which::Hits);
    QTest::newRow("hits 0.32") << hits << "0.32" << none << "hits: 0.32 is not a whole number of 0 or more."
                               << "";
    QTest::newRow("hits 32%") << hits << "32%" << none
                              << "hits: \"32%\" is a percent, but a count is a whole number of trials."
                              << "";
    QTest::newRow("hits 32 nbsp %") << hits << "32" + nbsp + "%" << none
                                    << "hits: \"32" + nbsp +
            "%\" is a percent, but a count is a whole number of trials."
                                    << "";
    QTest::newRow("hits 32") << hits << "32" << 32.0 << ""
                             << "";
    QTest::newRow("hits 45%") << hits << "45%" << none << "hits" + percent << "";
    QTest::newRow("hits empty") << hits << "" << none << "hits: missing."
                                << "";
    QTest::newRow("hits abc") << hits << "abc" << none << "hits: \"abc\" is not a number."
                              << "";
    QTest::newRow("hits -0") << hits << "-0" << 0.0 << ""
                             << "";
    QTest::newRow("hits 1e-3") << hits << "1e-3" << none << "hits: 0.001 is not a whole number of 0 or more."
                               << "";
    const int trials = int(Which::SignalTrials);
    QTest::newRow("trials 32") << trials << "32" << 32.0 << ""
                               << "";
    QTest::newRow("trials 45%") << trials << "45%" << none << "signal trials" + percent << "";
    QTest::newRow("trials -0") << trials << "-0" << none << "signal trials: 0 is not a whole number of 1 or more."
                               << "";
    // A proportion: as a proportion or a percent, the percent shown as read.
    const int hitRate = int(Which::HitRate);
    QTest::newRow("hit rate 0.32") << hitRate << "0.32" << 0.32 << ""
                                   << "";
    QTest::newRow("hit rate 32%") << hitRate << "32%" << 0.32 << ""
                                  << "= 0.32";
    QTest::newRow("hit rate 32 nbsp %") << hitRate << "32" + nbsp + "%" << 0.32 << ""
                                        << "= 0.32";
    QTest::newRow("hit rate 32 %") << hitRate << "32 %" << 0.32 << ""
                                   << "= 0.32";
    QTest::newRow("hit rate 32") << hitRate << "32" << none << "A hit rate is a proportion; did you mean 32 % (0.32)?"
                                 << "";
    QTest::newRow("hit rate 45%") << hitRate << "45%" << 0.45 << ""
                                  << "= 0.45";
    QTest::newRow("hit rate empty") << hitRate << "" << none << "hit rate: missing."
                                    << "";
    QTest::newRow("hit rate abc") << hitRate << "abc" << none << "hit rate: \"abc\" is not a number."
                                  << "";
    QTest::newRow("hit rate -0") << hitRate << "-0" << 0.0 << ""
                                 << "";
    QTest::newRow("hit rate 1e-3") << hitRate << "1e-3" << 0.001 << ""
                                   << "";
    QTest::newRow("hit rate 150%") << hitRate << "150%" << none << "hit rate: 150 % is not between 0 and 100 %."
                                   << "";
    const int baseRate = int(Which::BaseRate);
    QTest::newRow("base rate 32 nbsp %") << baseRate << "32" + nbsp + "%" << 0.32 << ""
                                         << "= 0.32";
    QTest::newRow("base rate 32") << baseRate << "32" << none
                                  << "A base rate is a proportion; did you mean 32 % (0.32)?"
                                  << "";
    QTest::newRow("base rate empty") << baseRate << "" << none << ""
                                     << ""; // no base rate, and nothing wrong
    QTest::newRow("base rate 150") << baseRate << "150" << none << "base rate: 150 is not between 0 and 1."
                                   << "";
    // Numbers as typed, never 100.1 read as a proportion and multiplied back (100.09999999999999),
    // and a percent without its sign read as the decimal it stands for, never 99.9 / 100.
    QTest::newRow("base rate 100.1 %") << baseRate << "100.1 %" << none
                                       << "base rate: 100.1 % is not between 0 and 100 %."
                                       << "";
    QTest::newRow("base rate 99.9") << baseRate << "99.9" << none
                                    << "A base rate is a proportion; did you mean 99.9 % (0.999)?"
                                    << "";
    QTest::newRow("base rate 99.9%") << baseRate << "99.9%" << 0.999 << ""
                                     << "= 0.999";
    // A confidence level: strictly between 0 and 1.
    const int confidence = int(Which::Confidence);
    QTest::newRow("confidence 0.32") << confidence << "0.32" << 0.32 << ""
                                     << "";
    QTest::newRow("confidence 32%") << confidence << "32%" << 0.32 << ""
                                    << "= 0.32";
    QTest::newRow("confidence 32") << confidence << "32" << none
                                   << "A confidence level is a proportion; did you mean 32 % (0.32)?"
                                   << "";
    QTest::newRow("confidence empty") << confidence << "" << none
                                      << "confidence: missing; give a level such as 0.95 or 95 %."
                                      << "";
    QTest::newRow("confidence -0") << confidence << "-0" << none
                                   << "confidence: 0 is not between 0 and 1; use a level such as 0.95."
                                   << "";
    QTest::newRow("confidence 100 %") << confidence << "100 %" << none
                                      << "confidence: 100 % is not between 0 and 100 %; use a level such as 95 %."
                                      << "";
    QTest::newRow("confidence 1e-3") << confidence << "1e-3" << 0.001 << ""
                                     << "";
}

void TestEntries::everyEntryReadsAsAPersonTypesIt()
{
    QFETCH(int, which);
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QString, message);
    QFETCH(QString, shownAs);
    const Entry entry = readAs(static_cast<Which>(which), text.toStdString());
    QCOMPARE(entry.value.has_value(), !std::isnan(value));
    if (entry.value) {
        QCOMPARE(*entry.value, value);
        QVERIFY(!std::signbit(*entry.value)); // "-0" is 0, never written "-0"
    }
    QCOMPARE(QString::fromStdString(entry.problem ? entry.problem->message : std::string()), message);
    QCOMPARE(entry.problem && entry.problem->missing, text.isEmpty() && !message.isEmpty());
    QCOMPARE(QString::fromStdString(entry.readAs), shownAs);
}

void TestEntries::filesAndOptionsTakeTheSamePercents()
{
    // The reader of options and files takes what the entries take.
    CaseTexts percents;
    percents.hitRate = "90%";
    percents.falseAlarmRate = "10 %";
    percents.baseRate = "32" + std::string("\xC2\xA0") + "%";
    CaseTexts proportions;
    proportions.hitRate = "0.9";
    proportions.falseAlarmRate = "0.1";
    proportions.baseRate = "0.32";
    const auto read = std::get<CaseInput>(readCase(percents));
    const auto plain = std::get<CaseInput>(readCase(proportions));
    QCOMPARE(std::get<Rates>(read.observations).hitRate, std::get<Rates>(plain.observations).hitRate);
    QCOMPARE(std::get<Rates>(read.observations).falseAlarmRate, std::get<Rates>(plain.observations).falseAlarmRate);
    QCOMPARE(*read.baseRate, *plain.baseRate);
    OptionTexts level;
    level.confidence = "90 %";
    QCOMPARE(std::get<Options>(readOptions(level)).confidence, 0.9);

    // A count given as a percent is a count's problem, not a proportion's.
    const auto wrong = readCase(counts("9", "45%", "1", "7"));
    QCOMPARE(QString::fromStdString(std::get<InputProblem>(wrong).message),
        QString("misses: \"45%\" is a percent, but a count is a whole number of trials."));
}

void TestEntries::aBadEntryBlanksOnlyWhatNeedsIt()
{
    const EntryAnalysis good = analyseEntries(counts("9", "2", "1", "7", "0.32"), optionTexts("0.95"));
    QVERIFY(good.result && !good.hasProblems());
    const AnalysisResult& full = *good.result;

    // A base rate that cannot be used: only what uses it goes, and no note
    // claims that none was given.
    const EntryAnalysis baseRate = analyseEntries(counts("9", "2", "1", "7", "32"), optionTexts("0.95"));
    QVERIFY(baseRate.result);
    QCOMPARE(baseRate.problems.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(baseRate.problems.at(Field::BaseRate).message),
        QString("A base rate is a proportion; did you mean 32 % (0.32)?"));
    for (const MeasureEntry& measure : measureCatalogue()) {
        const bool uses = measure.needs == MeasureNeeds::BaseRate;
        QCOMPARE(measure.value(*baseRate.result).has_value(), !uses);
        if (const auto interval = measure.intervalOf(full); interval && !uses) {
            QCOMPARE(measure.intervalOf(*baseRate.result)->low, interval->low);
            QCOMPARE(measure.intervalOf(*baseRate.result)->high, interval->high);
        }
    }
    for (const std::string& note : baseRate.result->notes)
        QVERIFY(note.find("Without a base rate") == std::string::npos);

    // A confidence that cannot be used: every estimate, no interval or standard error.
    const EntryAnalysis level = analyseEntries(counts("9", "2", "1", "7", "0.32"), optionTexts("95"));
    QVERIFY(level.result && !level.intervals);
    for (const MeasureEntry& measure : measureCatalogue()) {
        QCOMPARE(measure.value(*level.result), measure.value(full));
        QVERIFY(!measure.intervalOf(*level.result) && !measure.standardErrorOf(*level.result));
    }

    // A correction without the numbers of trials: only what it corrects goes.
    CaseTexts rates;
    rates.kind = CaseTexts::Kind::Rates;
    rates.hitRate = "90%";
    rates.falseAlarmRate = "0.1";
    const EntryAnalysis corrected = analyseEntries(rates, optionTexts("0.95", "loglinear"));
    QVERIFY(corrected.result && !corrected.detection);
    QVERIFY(corrected.problems.at(Field::Correction).missing);
    QCOMPARE(corrected.readAs.at(Field::HitRate), std::string("= 0.9"));
    for (const MeasureEntry& measure : measureCatalogue())
        QCOMPARE(measure.value(*corrected.result).has_value(),
            measure.needs == MeasureNeeds::Counts && measure.id != "accuracy"); // no trials: no accuracy
    QCOMPARE(corrected.result->sensitivity, 0.9);
}

void TestEntries::everyBadCountIsMarked()
{
    const EntryAnalysis entries = analyseEntries(counts("45%", "2.5", "", "7"), optionTexts("0.95"));
    QVERIFY(!entries.result);
    QCOMPARE(entries.problems.size(), std::size_t(3));
    QCOMPARE(QString::fromStdString(entries.problems.at(Field::Hits).message),
        QString("hits: \"45%\" is a percent, but a count is a whole number of trials."));
    QCOMPARE(QString::fromStdString(entries.problems.at(Field::Misses).message),
        QString("misses: 2.5 is not a whole number of 0 or more."));
    QVERIFY(entries.problems.at(Field::FalseAlarms).missing);
    // Counts that are each fine but no table: the analysis says why.
    const EntryAnalysis empty = analyseEntries(counts("0", "0", "1", "7"), optionTexts("0.95"));
    QCOMPARE(QString::fromStdString(empty.problems.at(Field::Hits).message),
        QString("Hits and misses are both 0, so there are no signal trials."));
}

void TestEntries::designEntries()
{
    // A percent correct is the proportion correct, shown as read; the trials may be left out.
    DesignEntryTexts triangle;
    triangle.design = Design::Triangle;
    triangle.correct = "40" + std::string("\xC2\xA0") + "%";
    const DesignEntryAnalysis percent = analyseDesignEntries(triangle);
    QVERIFY2(percent.result && !percent.hasProblems(),
        percent.problems.empty() ? "" : percent.problems.begin()->second.message.c_str());
    QCOMPARE(*percent.input->proportionCorrect, 0.4);
    QVERIFY(!percent.input->trials);
    QCOMPARE(percent.readAs.at(DesignField::Correct), std::string("= 0.4"));
    QCOMPARE(*percent.chance, 1.0 / 3);

    // A proportion typed without its percent is told how to type it.
    triangle.correct = "0.8";
    triangle.trials = "50";
    QCOMPARE(QString::fromStdString(analyseDesignEntries(triangle).problems.at(DesignField::Correct).message),
        QString("correct: 0.8 is not a whole number of trials; for a proportion correct, type the percent: 80 %."));
    // Never 0.07 × 100 = 7.000000000000001, nor 100.1 % read and multiplied back.
    const std::pair<const char*, const char*> typedAsTheyWere[] = {
        {"0.07", "correct: 0.07 is not a whole number of trials; for a proportion correct, type the percent: 7 %."},
        {"100.1 %", "correct: 100.1 % is not between 0 and 100 %."}};
    for (const auto& [typed, message] : typedAsTheyWere) {
        triangle.correct = typed;
        QCOMPARE(QString::fromStdString(analyseDesignEntries(triangle).problems.at(DesignField::Correct).message),
            QString(message));
    }

    // m-AFC: chance waits for the alternatives; the rest, for them and the counts.
    DesignEntryTexts mafc;
    mafc.design = Design::MultipleAfc;
    mafc.correct = "31";
    mafc.trials = "40";
    const DesignEntryAnalysis noAlternatives = analyseDesignEntries(mafc);
    QVERIFY(!noAlternatives.chance && !noAlternatives.result);
    QVERIFY(noAlternatives.problems.at(DesignField::Alternatives).missing);
    mafc.alternatives = "4";
    const DesignEntryAnalysis four = analyseDesignEntries(mafc);
    QCOMPARE(*four.chance, 0.25);
    QCOMPARE(*four.result->alternatives, 4);

    // Same–different: every count is marked on its own.
    DesignEntryTexts sameDifferent;
    sameDifferent.design = Design::SameDifferent;
    sameDifferent.hits = "40";
    sameDifferent.misses = "45%";
    sameDifferent.falseAlarms = "-1";
    const DesignEntryAnalysis marked = analyseDesignEntries(sameDifferent);
    QCOMPARE(QString::fromStdString(marked.problems.at(DesignField::Misses).message),
        QString("misses: \"45%\" is a percent, but a count is a whole number of trials."));
    QVERIFY(marked.problems.at(DesignField::CorrectRejections).missing);
    QCOMPARE(*marked.chance, 0.5);
}

void TestEntries::designNotesAreAskedForNotCut()
{
    // Near chance the Wald interval reaches below 0, and a note says so.
    DesignEntryTexts triangle;
    triangle.design = Design::Triangle;
    triangle.correct = "22";
    triangle.trials = "60";
    const DesignEntryAnalysis full = analyseDesignEntries(triangle);
    QVERIFY(full.result && full.result->dPrimeCi && full.result->dPrimeCi->low < 0);
    const std::string belowZero =
        "The interval's lower end is below 0, which d′ cannot be in this design; read it as 0.";
    QVERIFY(std::find(full.result->notes.begin(), full.result->notes.end(), belowZero) != full.result->notes.end());

    // Without a usable confidence level there is no interval, and no note of one.
    triangle.confidence = "95";
    const DesignEntryAnalysis level = analyseDesignEntries(triangle);
    QVERIFY(level.result && !level.result->dPrimeCi && !level.intervals);
    QCOMPARE(level.result->dPrime, full.result->dPrime);
    QCOMPARE(level.result->dPrimeSe, full.result->dPrimeSe);
    std::vector<std::string> expected = full.result->notes;
    std::erase(expected, belowZero);
    QCOMPARE(level.result->notes, expected);

    // A correction without trials: the proportions and chance, no d′ and no note of one.
    triangle.confidence = "0.95";
    triangle.correct = "100 %";
    triangle.trials.reset();
    triangle.correction = "loglinear";
    const DesignEntryAnalysis corrected = analyseDesignEntries(triangle);
    QVERIFY(corrected.result && !corrected.corrected);
    QVERIFY(!corrected.result->dPrime && corrected.result->notes.empty());
    QCOMPARE(corrected.result->proportionCorrect, 1.0);
    QVERIFY(corrected.problems.count(DesignField::Correction));
}

void TestEntries::ratingCells()
{
    const RatingCells cells = readRatingCells({"3", "2", "", "11", "33"}, {"33", "6", "6.5", "45%", "2"});
    QVERIFY(!cells.table);
    QCOMPARE(QString::fromStdString(cells.problems.at({true, 2}).message),
        QString("signal counts, rating 3 of 5: missing; 0 for a rating never given."));
    QVERIFY(cells.problems.at({true, 2}).missing);
    QCOMPARE(QString::fromStdString(cells.problems.at({false, 2}).message),
        QString("noise counts, rating 3 of 5: 6.5 is not a whole number of 0 or more."));
    QCOMPARE(QString::fromStdString(cells.problems.at({false, 3}).message),
        QString("noise counts, rating 4 of 5: \"45%\" is a percent, but a count is a whole number of trials."));
    const RatingCells whole = readRatingCells({"3", "2", "2", "11", "33"}, {"33", "6", "6", "11", "2"});
    QVERIFY(whole.problems.empty());
    QCOMPARE(whole.table->noise, (std::vector<double>{33, 6, 6, 11, 2}));
}

QTEST_APPLESS_MAIN(TestEntries)
#include "test_entries.moc"
