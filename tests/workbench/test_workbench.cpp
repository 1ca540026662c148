// The workbench as a user drives it: real keys into its entries, every figure
// against the analysis library, its pictures read back, its exports parsed
// back, bad entries, batch files, settings, names for assistive technology.
#include "analysis/files/csv_reader.h"
#include "analysis/numbers/normal_distribution.h"
#include "analysis/numbers/number_format.h"
#include "analysis/two_by_two/analyse.h"
#include "analysis/two_by_two/result_exports.h"
#include "analysis/two_by_two/result_fields.h"
#include "calculation/normal_quantile.h"
#include "cli/cli_app.h"
#include "workbench/pictures/picture.h"
#include "workbench/pictures/picture_legend.h"
#include "workbench/window/workbench_window.h"
#include "workbench/yes_no/batch_navigator.h"
#include "workbench/yes_no/icon_array_picture.h"
#include "workbench/yes_no/inputs_panel.h"
#include "workbench/yes_no/predictive_values_picture.h"
#include "workbench/yes_no/results_panel.h"
#include "workbench_test.h"

#include <QAbstractAxis>
#include <QAreaSeries>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QXmlStreamReader>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

using namespace varnelle;
using namespace varnelle::workbench;
using namespace workbench_test;
using analysis::Field;
using workbench_test::settle;

namespace {

struct Case {
    bool counts = true; // NOLINT: aggregate of a test table
    QStringList values; // hits, misses, false alarms, correct rejections; or hit rate, false alarm rate[, trials]
    QString baseRate;
    int correction = 0; // none, log-linear, 1/(2N)
    QString confidence = QStringLiteral("0.95");
    int interval = 0; // Wilson, exact
};

double z(double p)
{
    return mathProbability().NormalInverse(p, 0, 1);
}

} // namespace

Q_DECLARE_METATYPE(Case)

class TestWorkbench : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyFigureEqualsTheLibrary_data();
    void everyFigureEqualsTheLibrary();
    void aBadCountBlanksEverything_data();
    void aBadCountBlanksEverything();
    void aBadOptionalEntryBlanksOnlyWhatNeedsIt_data();
    void aBadOptionalEntryBlanksOnlyWhatNeedsIt();
    void proportionsTakeAPercent_data();
    void proportionsTakeAPercent();
    void firstViewSaysWhatToType();
    void countsStandAsTheTableOfOutcomes();
    void measuresSayWhatTheyAre();
    void tableCopiesAsATable();
    void distributionsReadBack();
    void rocReadsBack();
    void predictiveValuesReadBack();
    void iconArrayGroupsThoseWhoTestPositive();
    void markersAtTheEdgeAreWhole_data();
    void markersAtTheEdgeAreWhole();
    void legendsNameOnlyWhatIsDrawn();
    void rocSpaceIsSquare();
    void lowBaseRatesGetALogarithmicAxis();
    void exportsSayWhatProducedThem();
    void picturesExportForAPaper();
    void anExportIsLaidOutAnewAtItsSize();
    void exportShortcutWorksFromAnEntryAndFollowsTheFilter();
    void fitsSmallScreens();
    void batchFileRowsStepThrough();
    void remembersChoicesNotData();
    void accessibleNamesAndKeyboard();
    void followsADarkPalette();
    void aNumberIsWrittenOneWayOnEverySurface();

private:
    void type(Field field, const QString& text);
    void enter(const Case& c);
    void choose(QComboBox* box, int index);
    analysis::AnalysisResult expected(const Case& c) const;
    // Shows the picture's tab, as a user would; the picture on show follows every keystroke.
    Picture* shown(WorkbenchWindow::PictureIndex index);
    QTableWidget* table() const { return window->results()->measures(); }

    std::unique_ptr<WorkbenchWindow> window;
    QTemporaryDir settingsDir;
};

void TestWorkbench::initTestCase()
{
    QVERIFY(settingsDir.isValid());
    workbench_test::startLikeTheProgram(settingsDir.path(), QStringLiteral("Workbench"));
}

void TestWorkbench::init()
{
    QSettings().clear();
    window = std::make_unique<WorkbenchWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestWorkbench::cleanup()
{
    window.reset();
}

void TestWorkbench::type(Field field, const QString& text)
{
    QLineEdit* entry = window->inputs()->entry(field);
    QVERIFY(entry);
    entry->setFocus();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Backspace);
    QTest::keyClicks(entry, text);
}

Picture* TestWorkbench::shown(WorkbenchWindow::PictureIndex index)
{
    window->pictureTabs()->setCurrentIndex(index);
    return window->picture(index);
}

void TestWorkbench::choose(QComboBox* box, int index)
{
    // By keyboard, as a user without a mouse would.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), index);
}

void TestWorkbench::enter(const Case& c)
{
    auto* kind = window->inputs()->findChild<QComboBox*>();
    QVERIFY(kind && kind->accessibleName() == QLatin1String("data given as"));
    choose(kind, c.counts ? 0 : 1);
    const Field countFields[] = {Field::Hits, Field::Misses, Field::FalseAlarms, Field::CorrectRejections};
    const Field rateFields[] = {Field::HitRate, Field::FalseAlarmRate, Field::SignalTrials, Field::NoiseTrials};
    for (int i = 0; i < 4; ++i)
        type(c.counts ? countFields[i] : rateFields[i], c.values.value(i));
    type(Field::BaseRate, c.baseRate);
    type(Field::Confidence, c.confidence);
    QComboBox* correction = nullptr;
    QComboBox* interval = nullptr;
    for (auto* box : window->inputs()->findChildren<QComboBox*>()) {
        if (box->accessibleName() == QLatin1String("correction"))
            correction = box;
        if (box->accessibleName() == QLatin1String("interval method"))
            interval = box;
    }
    QVERIFY(correction && interval);
    choose(correction, c.correction);
    choose(interval, c.interval);
}

analysis::AnalysisResult TestWorkbench::expected(const Case& c) const
{
    analysis::CaseTexts texts;
    const auto text = [&](int i) -> std::optional<std::string> {
        if (c.values.value(i).isEmpty())
            return std::nullopt;
        return c.values.value(i).toStdString();
    };
    texts.kind = c.counts ? analysis::CaseTexts::Kind::Counts : analysis::CaseTexts::Kind::Rates;
    (c.counts ? texts.hits : texts.hitRate) = text(0);
    (c.counts ? texts.misses : texts.falseAlarmRate) = text(1);
    (c.counts ? texts.falseAlarms : texts.signalTrials) = text(2);
    (c.counts ? texts.correctRejections : texts.noiseTrials) = text(3);
    if (!c.baseRate.isEmpty())
        texts.baseRate = c.baseRate.toStdString();
    analysis::OptionTexts options;
    options.correction =
        std::vector<std::string>{"none", "loglinear", "half"}.at(static_cast<std::size_t>(c.correction));
    options.interval = c.interval ? "exact" : "wilson";
    options.confidence = c.confidence.toStdString();
    const analysis::NumberStyle percent{analysis::DecimalMark::PointAsTyped, true};
    const auto input = analysis::readCase(texts, percent);
    const auto parsed = analysis::readOptions(options, percent);
    const auto outcome = analysis::analyse(std::get<analysis::CaseInput>(input), std::get<analysis::Options>(parsed));
    return std::get<analysis::AnalysisResult>(outcome);
}

void TestWorkbench::everyFigureEqualsTheLibrary_data()
{
    QTest::addColumn<Case>("input");
    QTest::newRow("counts, base rate") << Case{true, {"9", "2", "1", "7"}, "0.32"};
    QTest::newRow("counts, exact, 90%") << Case{true, {"9", "2", "1", "7"}, "", 0, "0.9", 1};
    QTest::newRow("zero cells") << Case{true, {"20", "0", "0", "10"}, "0.2"};
    QTest::newRow("zero cells, log-linear") << Case{true, {"20", "0", "0", "10"}, "0.2", 1};
    QTest::newRow("zero cells, 1/(2N), exact") << Case{true, {"20", "0", "0", "10"}, "", 2, "0.95", 1};
    QTest::newRow("no hits") << Case{true, {"0", "12", "4", "8"}, "0.5"};
    QTest::newRow("base rate 0") << Case{true, {"9", "2", "1", "7"}, "0"};
    QTest::newRow("base rate 1") << Case{true, {"9", "2", "1", "7"}, "1"};
    QTest::newRow("rates") << Case{false, {"0.42", "0.11"}, "0.32"};
    QTest::newRow("rates with trials") << Case{false, {".42", "0.11", "50", "100"}, "0.32", 1};
    QTest::newRow("rates of 1 and 0") << Case{false, {"1", "0"}, ""};
    QTest::newRow("percents") << Case{true, {"9", "2", "1", "7"}, "32 %", 0, "90%"};
}

void TestWorkbench::everyFigureEqualsTheLibrary()
{
    QFETCH(Case, input);
    enter(input);
    const analysis::AnalysisResult want = expected(input);
    QVERIFY(window->current());
    QVERIFY(!window->entries().hasProblems());

    const auto rows = analysis::measureRows(want);
    QCOMPARE(table()->rowCount(), static_cast<int>(rows.size()));
    for (int row = 0; row < table()->rowCount(); ++row) {
        const analysis::MeasureRow& measure = rows[static_cast<std::size_t>(row)];
        QCOMPARE(textOf(table(), row, 0),
            QString::fromUtf8(measure.name.data(), static_cast<qsizetype>(measure.name.size())));
        const QTableWidgetItem* value = table()->item(row, 1);
        if (measure.value) {
            QCOMPARE(value->data(Qt::UserRole).toDouble(), *measure.value); // the very double
            if (std::isinf(*measure.value)) {
                QCOMPARE(value->text(), QStringLiteral("∞"));
            } else {
                // By the library's rule for a table: four places, a true minus sign.
                QCOMPARE(value->text().toStdString(), analysis::rounded(*measure.value, analysis::displayDigits));
                QCOMPARE(
                    value->toolTip().toStdString(), analysis::rounded(*measure.value, analysis::displayFullDigits));
            }
        } else {
            QCOMPARE(value->text(), QStringLiteral("—"));
        }
        const QTableWidgetItem* interval = table()->item(row, 2);
        if (measure.interval) {
            const QVariantList ends = interval->data(Qt::UserRole).toList();
            QCOMPARE(ends.value(0).toDouble(), measure.interval->low);
            QCOMPARE(ends.value(1).toDouble(), measure.interval->high);
            if (measure.interval->openAbove())
                QVERIFY2(interval->text().endsWith(QStringLiteral(" to ∞")), qPrintable(interval->text()));
        } else {
            QCOMPARE(interval->text(), QStringLiteral("—"));
        }
        if (measure.standardError)
            QCOMPARE(table()->item(row, 3)->data(Qt::UserRole).toDouble(), *measure.standardError);
    }
    QTableWidget* rates = window->results()->rates();
    QCOMPARE(rates->item(0, 1)->data(Qt::UserRole).toDouble(), want.rawHitRate);
    QCOMPARE(rates->item(0, 2)->data(Qt::UserRole).toDouble(), want.hitRate);
    QCOMPARE(rates->item(1, 1)->data(Qt::UserRole).toDouble(), want.rawFalseAlarmRate);
    QCOMPARE(rates->item(1, 2)->data(Qt::UserRole).toDouble(), want.falseAlarmRate);
    QStringList notes;
    for (const std::string& note : want.notes)
        notes << QStringLiteral("• ") + QString::fromStdString(note);
    QCOMPARE(window->results()->notes()->text(), notes.join('\n'));
    QCOMPARE(window->results()->labelledNotes()->isVisible(), !notes.isEmpty());
}

void TestWorkbench::aBadCountBlanksEverything_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("letters") << int(Field::Hits) << "abc"
                             << "hits: \"abc\" is not a number.";
    QTest::newRow("comma") << int(Field::Hits) << "9,5"
                           << "hits: \"9,5\" is not a number; use a point: 9.5.";
    QTest::newRow("fraction of a count") << int(Field::Misses) << "2.5"
                                         << "misses: 2.5 is not a whole number of 0 or more.";
    QTest::newRow("huge") << int(Field::CorrectRejections) << "1e400"
                          << "correct rejections: the number is too large; counts go up to 10^15.";
}

void TestWorkbench::aBadCountBlanksEverything()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    enter(Case{true, {"9", "2", "1", "7"}, "0.32"});
    QVERIFY(window->current());
    for (int i = 0; i < 4; ++i)
        window->picture(static_cast<WorkbenchWindow::PictureIndex>(i));

    type(static_cast<Field>(field), text);
    QVERIFY(!window->current());
    QLineEdit* entry = window->inputs()->entry(static_cast<Field>(field));
    QCOMPARE(entry->accessibleDescription(), reason);
    QVERIFY(!entry->actions().isEmpty()); // the mark in the entry
    QLabel* message = window->inputs()->message();
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), reason);
    // No figure is left from the last good input: every one needs the counts.
    for (int row = 0; row < table()->rowCount(); ++row)
        QCOMPARE(textOf(table(), row, 1), QStringLiteral("—"));
    QVERIFY(pointsOf(window->picture(WorkbenchWindow::Distributions), "noise").isEmpty());
    QVERIFY(pointsOf(window->picture(WorkbenchWindow::People), "true negatives").isEmpty());

    // Mended, the mark goes and the figures come back.
    type(static_cast<Field>(field), "4");
    QVERIFY(window->current());
    QCOMPARE(entry->accessibleDescription(), QString());
    QVERIFY(entry->actions().isEmpty());
    QVERIFY(!message->isVisible());
}

void TestWorkbench::aBadOptionalEntryBlanksOnlyWhatNeedsIt_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    const int baseRate = int(Field::BaseRate);
    const int confidence = int(Field::Confidence);
    QTest::newRow("decimal comma") << baseRate << "0,32"
                                   << "base rate: \"0,32\" is not a number; use a point: 0.32.";
    QTest::newRow("a percent without its sign") << baseRate << "32"
                                                << "A base rate is a proportion; did you mean 32 % (0.32)?";
    QTest::newRow("base rate above 1") << baseRate << "150"
                                       << "base rate: 150 is not between 0 and 1.";
    QTest::newRow("percent above 100") << baseRate << "150%"
                                       << "base rate: 150 % is not between 0 and 100 %.";
    // Numbers as typed, never 100.1 read as a proportion and multiplied back (100.09999999999999).
    QTest::newRow("percent just above 100") << baseRate << "100.1 %"
                                            << "base rate: 100.1 % is not between 0 and 100 %.";
    QTest::newRow("a percent without its sign, 99.9") << baseRate << "99.9"
                                                      << "A base rate is a proportion; did you mean 99.9 % (0.999)?";
    QTest::newRow("letters") << baseRate << "x"
                             << "base rate: \"x\" is not a number.";
    QTest::newRow("confidence as a bare percent") << confidence << "95"
                                                  << "A confidence level is a proportion; did you mean 95 % (0.95)?";
    QTest::newRow("confidence of 1") << confidence << "1"
                                     << "confidence: 1 is not between 0 and 1; use a level such as 0.95.";
    QTest::newRow("confidence of 100 %") << confidence << "100 %"
                                         << "confidence: 100 % is not between 0 and 100 %; use a level such as 95 %.";
    QTest::newRow("no confidence") << confidence << ""
                                   << "confidence: missing; give a level such as 0.95 or 95 %.";
}

void TestWorkbench::aBadOptionalEntryBlanksOnlyWhatNeedsIt()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    enter(Case{true, {"9", "2", "1", "7"}, "0.32"});
    const analysis::AnalysisResult good = *window->current();
    shown(WorkbenchWindow::Distributions);

    type(static_cast<Field>(field), text);
    QLineEdit* entry = window->inputs()->entry(static_cast<Field>(field));
    QCOMPARE(entry->accessibleDescription(), reason);
    QCOMPARE(window->inputs()->message()->text(), reason);
    QVERIFY(!entry->actions().isEmpty());
    QVERIFY(window->current()); // what does not need the entry is still there

    const int dPrime = rowOf(table(), QStringLiteral("d′"));
    const int sensitivity = rowOf(table(), QStringLiteral("sensitivity"));
    const int ppv = rowOf(table(), QStringLiteral("PPV"));
    QCOMPARE(table()->item(dPrime, 1)->data(Qt::UserRole).toDouble(), *good.dPrime);
    QCOMPARE(table()->item(sensitivity, 1)->data(Qt::UserRole).toDouble(), good.sensitivity);
    QVERIFY(!pointsOf(window->picture(WorkbenchWindow::Distributions), "noise").isEmpty());
    if (field == int(Field::BaseRate)) {
        // Only what uses the base rate goes; the intervals stay.
        QCOMPARE(textOf(table(), ppv, 1), QStringLiteral("—"));
        QCOMPARE(table()->item(dPrime, 2)->data(Qt::UserRole).toList().value(0).toDouble(), good.dPrimeCi->low);
        QCOMPARE(table()->horizontalHeaderItem(2)->text(), QStringLiteral("95 % interval"));
        // The notes do not claim that no base rate was given.
        QVERIFY(!window->results()->notes()->text().contains(QStringLiteral("Without a base rate")));
        Picture* people = shown(WorkbenchWindow::People);
        QVERIFY(pointsOf(people, "true negatives").isEmpty());
    } else {
        // Every estimate stays; only the intervals and standard errors go.
        QCOMPARE(table()->item(ppv, 1)->data(Qt::UserRole).toDouble(), *good.ppv);
        for (int row = 0; row < table()->rowCount(); ++row) {
            QCOMPARE(textOf(table(), row, 2), QStringLiteral("—"));
            QVERIFY(table()->item(row, 3)->data(Qt::UserRole).isNull());
        }
        QCOMPARE(table()->horizontalHeaderItem(2)->text(), QStringLiteral("Interval"));
        Picture* roc = shown(WorkbenchWindow::Roc);
        QVERIFY(pointsOf(roc, "interval of d′, low").isEmpty());
        QCOMPARE(pointsOf(roc, "same d′").size(), 121);
    }
    // Nothing is written from entries that are not all used as typed.
    QTemporaryDir dir;
    QString problem;
    QVERIFY(!window->exportResults(dir.filePath("r.json"), ResultFormat::Json, &problem));
    QVERIFY2(problem.contains(reason), qPrintable(problem));
}

void TestWorkbench::proportionsTakeAPercent_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("base rate") << int(Field::BaseRate) << "32%" << 0.32;
    QTest::newRow("base rate with a space") << int(Field::BaseRate) << "0.5 %" << 0.005;
    QTest::newRow("confidence") << int(Field::Confidence) << "90 %" << 0.9;
    QTest::newRow("base rate as a proportion") << int(Field::BaseRate) << "0.32" << 0.32;
}

void TestWorkbench::proportionsTakeAPercent()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(double, value);
    enter(Case{true, {"9", "2", "1", "7"}, "0.1"});
    type(static_cast<Field>(field), text);
    QVERIFY(window->current());
    QVERIFY(!window->entries().hasProblems());
    const bool percent = text.contains('%');
    const auto readAs = window->entries().readAs;
    QCOMPARE(readAs.count(static_cast<Field>(field)) == 1, percent);
    if (field == int(Field::BaseRate)) {
        QCOMPARE(*window->current()->input.baseRate, value);
    } else {
        QCOMPARE(window->current()->options.confidence, value);
        QCOMPARE(table()->horizontalHeaderItem(2)->text(), QStringLiteral("90 % interval"));
    }
    // What was read is shown beside the entry.
    bool beside = false;
    for (const QLabel* label : window->inputs()->findChildren<QLabel*>())
        beside = beside || (label->isVisible() && label->text() == QStringLiteral("= %1").arg(value));
    QCOMPARE(beside, percent);
}

void TestWorkbench::firstViewSaysWhatToType()
{
    InputsPanel* inputs = window->inputs();
    // Nothing is marked before the person has been to an entry.
    for (QLineEdit* entry : inputs->findChildren<QLineEdit*>()) {
        QVERIFY2(entry->actions().isEmpty(), qPrintable(entry->accessibleName()));
        QCOMPARE(entry->accessibleDescription(), QString());
        if (entry->isVisible() && entry->text().isEmpty())
            QVERIFY2(!entry->placeholderText().isEmpty(), qPrintable(entry->accessibleName()));
    }
    QVERIFY(inputs->message()->isVisible());
    QVERIFY(inputs->message()->text().startsWith(QStringLiteral("Type the four counts")));
    for (int row = 0; row < table()->rowCount(); ++row)
        QCOMPARE(textOf(table(), row, 1), QStringLiteral("—"));
    QVERIFY(!window->results()->labelledNotes()->isVisible()); // empty notes take no room

    // Typing into one entry marks none of the others, and no entry moves.
    QLineEdit* misses = inputs->entry(Field::Misses);
    QLineEdit* baseRate = inputs->entry(Field::BaseRate);
    const QPoint baseRateAt = baseRate->mapTo(window.get(), QPoint());
    type(Field::Hits, "9");
    QVERIFY(misses->actions().isEmpty());
    QVERIFY(inputs->message()->text().startsWith(QStringLiteral("Type the four counts")));
    // Left empty, an entry is marked.
    misses->setFocus();
    QTest::keyClick(misses, Qt::Key_Tab);
    QCOMPARE(misses->accessibleDescription(), QStringLiteral("misses: missing."));
    QCOMPARE(inputs->message()->text(), QStringLiteral("misses: missing."));
    QVERIFY(inputs->entry(Field::CorrectRejections)->actions().isEmpty());
    type(Field::BaseRate, "abc");
    settle();
    QCOMPARE(baseRate->mapTo(window.get(), QPoint()), baseRateAt);
}

void TestWorkbench::countsStandAsTheTableOfOutcomes()
{
    const auto at = [this](Field field) {
        QLineEdit* entry = window->inputs()->entry(field);
        return entry->mapTo(window.get(), entry->rect().center());
    };
    // What was there in rows, what the test said in columns.
    QVERIFY(std::abs(at(Field::Hits).y() - at(Field::Misses).y()) <= 1);
    QVERIFY(at(Field::Hits).x() < at(Field::Misses).x());
    QVERIFY(std::abs(at(Field::Hits).x() - at(Field::FalseAlarms).x()) <= 1);
    QVERIFY(at(Field::Hits).y() < at(Field::FalseAlarms).y());
    QVERIFY(std::abs(at(Field::FalseAlarms).y() - at(Field::CorrectRejections).y()) <= 1);
    // Each cell named in both vocabularies, by the label that reaches it.
    const std::pair<Field, QString> names[] = {{Field::Hits, "true positives"}, {Field::Misses, "false negatives"},
        {Field::FalseAlarms, "false positives"}, {Field::CorrectRejections, "true negatives"}};
    for (const auto& [field, clinical] : names) {
        QLineEdit* entry = window->inputs()->entry(field);
        QCOMPARE(entry->accessibleName(), QString::fromUtf8(analysis::fieldName(field)));
        bool labelled = false;
        for (const QLabel* label : window->inputs()->findChildren<QLabel*>())
            if (label->buddy() == entry) {
                const QString text = label->text().remove('&');
                labelled = text.contains(clinical) &&
                    text.contains(QString::fromUtf8(analysis::fieldName(field)), Qt::CaseInsensitive);
            }
        QVERIFY2(labelled, qPrintable(clinical));
    }
}

void TestWorkbench::measuresSayWhatTheyAre()
{
    enter(Case{true, {"9", "2", "1", "7"}, "0.32"});
    for (int row = 0; row < table()->rowCount(); ++row) {
        const QTableWidgetItem* name = table()->item(row, 0);
        QVERIFY2(name->toolTip().length() > 30, qPrintable(name->text()));
        QCOMPARE(name->whatsThis(), name->toolTip());
    }
    QCOMPARE(table()->horizontalHeaderItem(2)->text(), QStringLiteral("95 % interval"));
    const std::pair<const char*, const char*> methods[] = {{"d′", "Gourevitch–Galanter"},
        {"sensitivity", "Wilson score"}, {"Youden's J", "Wald"}, {"LR+", "log"}, {"diagnostic odds ratio", "log"},
        {"PPV", "logit"}, {"AUC from d′", "d′'s interval"}};
    for (const auto& [measure, method] : methods) {
        const int row = rowOf(table(), QString::fromUtf8(measure));
        QVERIFY(row >= 0);
        QVERIFY2(table()->item(row, 2)->toolTip().contains(QString::fromUtf8(method)), measure);
    }
    QComboBox* interval = nullptr;
    for (auto* box : window->inputs()->findChildren<QComboBox*>())
        if (box->accessibleName() == QLatin1String("interval method"))
            interval = box;
    QVERIFY(interval);
    choose(interval, 1);
    QVERIFY(table()->item(rowOf(table(), "specificity"), 2)->toolTip().contains("Clopper–Pearson"));

    // F1 opens the page that explains every measure in the same words.
    QTest::keyClick(window->inputs()->entry(Field::Hits), Qt::Key_F1);
    auto* page = window->findChild<QTextBrowser*>(QStringLiteral("helpText"));
    QVERIFY(page);
    QVERIFY(page->isVisible());
    const QString text = page->toPlainText();
    for (int row = 0; row < table()->rowCount(); ++row) {
        QVERIFY2(text.contains(textOf(table(), row, 0)), qPrintable(textOf(table(), row, 0)));
        QVERIFY(text.contains(table()->item(row, 0)->toolTip().section('\n', 0, 0)));
    }
}

void TestWorkbench::tableCopiesAsATable()
{
    enter(Case{true, {"9", "2", "1", "7"}, "0.32"});
    const auto rowCentre = [this](int row) { return table()->visualItemRect(table()->item(row, 0)).center(); };
    table()->setFocus();
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(1));
    QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    const QStringList lines = copied->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("Measure\tValue\t95 % interval\tStandard error"));
    QCOMPARE(
        lines[1].split('\t'), (QStringList{"d′", textOf(table(), 0, 1), textOf(table(), 0, 2), textOf(table(), 0, 3)}));
    QVERIFY(lines[2].startsWith(QStringLiteral("c\t")));
    QVERIFY(copied->hasHtml());
    QVERIFY(copied->html().contains(QStringLiteral("<th>95 % interval</th>")));
    QCOMPARE(copied->html().count(QStringLiteral("<tr>")), 3);

    // With nothing selected, the whole table.
    table()->clearSelection();
    QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->text().count('\n'), table()->rowCount() + 1);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->html().count(QStringLiteral("<tr>")), table()->rowCount() + 1);
}

void TestWorkbench::distributionsReadBack()
{
    enter(Case{true, {"9", "2", "1", "7"}, "", 1});
    const auto& r = *window->current();
    Picture* picture = shown(WorkbenchWindow::Distributions);
    const QList<QPointF> noise = pointsOf(picture, "noise");
    const QList<QPointF> signal = pointsOf(picture, "signal");
    QVERIFY(noise.size() > 100 && signal.size() == noise.size());
    const auto peak = [](const QList<QPointF>& points) {
        return std::max_element(points.begin(), points.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); })->x();
    };
    const double step = noise[1].x() - noise[0].x();
    QVERIFY(std::abs(peak(noise) - 0) <= step);
    QVERIFY(std::abs(peak(signal) - *r.dPrime) <= step);
    for (const QPointF& p : signal)
        QVERIFY(std::abs(p.y() - analysis::normalDensity(p.x() - *r.dPrime)) < 1e-12);

    const QList<QPointF> criterion = pointsOf(picture, "criterion");
    QCOMPARE(criterion.size(), 2);
    QVERIFY(std::abs(criterion[0].x() - -z(r.falseAlarmRate)) < 1e-12); // where F of the noise lies beyond
    const QList<QPointF> hits = pointsOf(picture, "hits");
    QVERIFY(std::abs(hits.first().x() - criterion[0].x()) < 1e-12);
    QVERIFY(std::abs(1 - normalCdf(criterion[0].x() - *r.dPrime) - r.hitRate) < 1e-12);
    QVERIFY(picture->accessibleDescription().contains(QString::number(*r.dPrime, 'f', 4)));
    // The picture writes the numbers it shows.
    QVERIFY(picture->caption().contains(QStringLiteral("d′ = %1").arg(*r.dPrime, 0, 'f', 4)));
    QVERIFY(picture->caption().contains(QStringLiteral("c = %1").arg(*r.c, 0, 'f', 4).replace('-', "−")));
}

void TestWorkbench::rocReadsBack()
{
    enter(Case{true, {"9", "2", "1", "7"}, ""});
    const auto& r = *window->current();
    Picture* picture = shown(WorkbenchWindow::Roc);
    const QList<QPointF> observed = pointsOf(picture, "observed");
    QCOMPARE(observed, (QList<QPointF>{{r.rawFalseAlarmRate, r.rawHitRate}}));
    QVERIFY(pointsOf(picture, "corrected").isEmpty());
    const auto onCurve = [&](const QString& name, const std::function<double(double, double)>& measure, double want) {
        const QList<QPointF> points = pointsOf(picture, name);
        QVERIFY(points.size() > 100);
        int checked = 0;
        for (const QPointF& p : points)
            if (p.x() > 1e-6 && p.x() < 1 - 1e-6 && p.y() > 1e-6 && p.y() < 1 - 1e-6) {
                QVERIFY2(std::abs(measure(z(p.y()), z(p.x())) - want) < 1e-6, qPrintable(name));
                ++checked;
            }
        QVERIFY(checked > 50);
    };
    const auto dPrime = [](double zHit, double zFalseAlarm) { return zHit - zFalseAlarm; };
    const auto bias = [](double zHit, double zFalseAlarm) { return -(zHit + zFalseAlarm) / 2; };
    onCurve("same d′", dPrime, *r.dPrime);
    onCurve("interval of d′, low", dPrime, r.dPrimeCi->low);
    onCurve("interval of d′, high", dPrime, r.dPrimeCi->high);
    onCurve("same c", bias, *r.c);
    QCOMPARE(pointsOf(picture, "chance"), (QList<QPointF>{{0, 0}, {1, 1}}));
    QVERIFY(picture->caption().startsWith(QStringLiteral("H = 0.8182, F = 0.1250")));

    // A correction moves the point the curves go through; the observed one stays.
    enter(Case{true, {"20", "0", "3", "17"}, "", 1});
    const auto& corrected = *window->current();
    QCOMPARE(pointsOf(picture, "observed"), (QList<QPointF>{{0.15, 1.0}}));
    QCOMPARE(pointsOf(picture, "corrected"), (QList<QPointF>{{corrected.falseAlarmRate, corrected.hitRate}}));
    QVERIFY(picture->caption().contains(QStringLiteral("corrected H = %1").arg(corrected.hitRate, 0, 'f', 4)));

    // Changed while another picture is on show, it is brought up to date when its tab is shown.
    shown(WorkbenchWindow::Distributions);
    type(Field::Misses, "5");
    window->pictureTabs()->setCurrentIndex(WorkbenchWindow::Roc);
    QCOMPARE(pointsOf(picture, "observed"), (QList<QPointF>{{0.15, 0.8}}));
}

void TestWorkbench::predictiveValuesReadBack()
{
    enter(Case{true, {"9", "2", "1", "7"}, "0.32"});
    const auto& r = *window->current();
    Picture* picture = shown(WorkbenchWindow::PredictiveValues);
    const QList<QPointF> ppv = pointsOf(picture, "PPV");
    QCOMPARE(ppv.size(), 101);
    analysis::CaseInput input = r.input;
    input.baseRate = 0.5;
    const auto atHalf = std::get<analysis::AnalysisResult>(analysis::analyse(input, r.options));
    QCOMPARE(ppv[50], QPointF(0.5, *atHalf.ppv));
    QCOMPARE(pointsOf(picture, "NPV")[50], QPointF(0.5, *atHalf.npv));
    QCOMPARE(pointsOf(picture, "PPV interval")[50].y(), atHalf.ppvCi->high);
    QCOMPARE(pointsOf(picture, "PPV at the base rate"), (QList<QPointF>{{0.32, *r.ppv}}));
    QCOMPARE(pointsOf(picture, "NPV at the base rate"), (QList<QPointF>{{0.32, *r.npv}}));
    QCOMPARE(pointsOf(picture, "chosen base rate").first().x(), 0.32);
    QVERIFY(picture->caption().contains(QStringLiteral("PPV %1").arg(*r.ppv, 0, 'f', 4)));
    QVERIFY(picture->caption().contains(QStringLiteral("NPV %1").arg(*r.npv, 0, 'f', 4)));

    type(Field::BaseRate, "");
    QVERIFY(pointsOf(picture, "chosen base rate").isEmpty());
    QCOMPARE(pointsOf(picture, "PPV").size(), 101); // the curves need no base rate
}

void TestWorkbench::iconArrayGroupsThoseWhoTestPositive()
{
    enter(Case{true, {"9", "2", "1", "7"}, "0.32"});
    const auto& people = *window->current()->per1000;
    auto* picture = qobject_cast<IconArrayPicture*>(shown(WorkbenchWindow::People));
    QVERIFY(picture);
    QCOMPARE(pointsOf(picture, "true positives").size(), people.truePositives);
    QCOMPARE(pointsOf(picture, "false positives").size(), people.falsePositives);
    QCOMPARE(pointsOf(picture, "false negatives").size(), people.falseNegatives);
    QCOMPARE(pointsOf(picture, "true negatives").size(), people.trueNegatives);
    QCOMPARE(picture->sentence(), QStringLiteral("Of the 347 people who test positive, 262 have the condition."));
    QCOMPARE(picture->caption(), picture->sentence());
    // The key names each count.
    QCOMPARE(legendNames(picture),
        (QStringList{"262 true positives", "85 false positives", "58 false negatives", "595 true negatives"}));
    // Those who test positive are the first 347 places, one block; every
    // one of the 1,000 has a place of their own.
    QSet<QPair<int, int>> positives;
    for (int person = 0; person < 347; ++person) {
        const QPointF place = IconArrayPicture::place(person);
        positives.insert({qRound(place.x()), qRound(place.y())});
    }
    QSet<QPair<int, int>> places;
    for (const char* group : {"true positives", "false positives", "false negatives", "true negatives"})
        for (const QPointF& p : pointsOf(picture, group)) {
            places.insert({qRound(p.x()), qRound(p.y())});
            const bool positive = QString(group).endsWith("positives");
            QCOMPARE(positives.contains({qRound(p.x()), qRound(p.y())}), positive);
        }
    QCOMPARE(places.size(), 1000);
    QVERIFY(picture->showsIcons());

    type(Field::BaseRate, "");
    QCOMPARE(picture->caption(), QStringLiteral("Give a base rate to see 1,000 people."));
    QVERIFY(legendNames(picture).isEmpty());
}

void TestWorkbench::markersAtTheEdgeAreWhole_data()
{
    QTest::addColumn<Case>("input");
    QTest::addColumn<int>("picture");
    QTest::addColumn<QString>("series");
    QTest::newRow("ROC, hit rate 1, false alarm rate 0")
        << Case{true, {"20", "0", "0", "10"}, ""} << int(WorkbenchWindow::Roc) << "observed";
    QTest::newRow("ROC, both rates 1") << Case{true, {"20", "0", "10", "0"}, ""} << int(WorkbenchWindow::Roc)
                                       << "observed";
    QTest::newRow("NPV near 1") << Case{true, {"95", "5", "10", "90"}, "0.05"} << int(WorkbenchWindow::PredictiveValues)
                                << "NPV at the base rate";
    QTest::newRow("PPV of 1 at a base rate of 1")
        << Case{true, {"9", "2", "1", "7"}, "1"} << int(WorkbenchWindow::PredictiveValues) << "PPV at the base rate";
}

void TestWorkbench::markersAtTheEdgeAreWhole()
{
    QFETCH(Case, input);
    QFETCH(int, picture);
    QFETCH(QString, series);
    enter(input);
    Picture* view = shown(static_cast<WorkbenchWindow::PictureIndex>(picture));
    settle();
    auto* points = qobject_cast<QScatterSeries*>(view->series(series));
    QVERIFY(points);
    QCOMPARE(points->count(), 1);
    const QPointF centre = view->chart()->mapToPosition(points->at(0), points);
    QRectF marker(0, 0, points->markerSize(), points->markerSize());
    marker.moveCenter(centre);
    QVERIFY2(view->chart()->plotArea().contains(marker),
        qPrintable(QStringLiteral("marker at (%1, %2) of size %3 in a plot from (%4, %5) to (%6, %7)")
                       .arg(centre.x())
                       .arg(centre.y())
                       .arg(points->markerSize())
                       .arg(view->chart()->plotArea().left())
                       .arg(view->chart()->plotArea().top())
                       .arg(view->chart()->plotArea().right())
                       .arg(view->chart()->plotArea().bottom())));
}

void TestWorkbench::legendsNameOnlyWhatIsDrawn()
{
    enter(Case{true, {"9", "2", "1", "7"}, ""});
    Picture* roc = shown(WorkbenchWindow::Roc);
    QCOMPARE(legendNames(roc), (QStringList{"chance", "same d′", "95 % interval of d′", "same c", "observed"}));
    // Each key carries its own pen and marker shape.
    for (const PictureLegend::Entry& entry : roc->legend()->entries()) {
        if (entry.name == QLatin1String("95 % interval of d′"))
            QCOMPARE(entry.pen.style(), Qt::DashLine);
        if (entry.name == QLatin1String("chance"))
            QCOMPARE(entry.pen.style(), Qt::DotLine);
        if (entry.name == QLatin1String("observed"))
            QCOMPARE(entry.swatch, PictureLegend::Swatch::Circle);
    }
    // With a correction that moves the point, the corrected one is named too, once.
    enter(Case{true, {"20", "0", "3", "17"}, "", 1});
    QCOMPARE(
        legendNames(roc), (QStringList{"chance", "same d′", "95 % interval of d′", "same c", "observed", "corrected"}));
    QCOMPARE(roc->legend()->entries().back().swatch, PictureLegend::Swatch::Square);
    // Rates without their trials have no interval, and no key for one.
    enter(Case{false, {"0.42", "0.11"}, ""});
    QCOMPARE(legendNames(roc), (QStringList{"chance", "same d′", "same c", "observed"}));

    // The distributions: the false alarms are hatched over the hits, so
    // where the two overlap no colour appears that the key does not name.
    Picture* distributions = shown(WorkbenchWindow::Distributions);
    QCOMPARE(legendNames(distributions), (QStringList{"hits", "false alarms", "noise", "signal", "criterion"}));
    const auto* falseAlarms = qobject_cast<QAreaSeries*>(distributions->series("false alarms"));
    QVERIFY(falseAlarms);
    QCOMPARE(falseAlarms->brush().style(), Qt::BDiagPattern);
    QCOMPARE(distributions->legend()->entries().at(1).brush.style(), Qt::BDiagPattern);

    Picture* values = shown(WorkbenchWindow::PredictiveValues);
    QCOMPARE(legendNames(values), (QStringList{"PPV", "NPV"})); // no intervals without trials, no base rate
}

void TestWorkbench::rocSpaceIsSquare()
{
    enter(Case{true, {"9", "2", "1", "7"}, ""});
    Picture* roc = shown(WorkbenchWindow::Roc);
    for (const QSize size : {QSize(1100, 760), QSize(820, 900), QSize(1400, 620)}) {
        window->resize(size);
        settle();
        const QRectF plot = roc->chart()->plotArea();
        QVERIFY2(std::abs(plot.width() - plot.height()) <= 2,
            qPrintable(QStringLiteral("%1 × %2 at %3 × %4")
                           .arg(plot.width())
                           .arg(plot.height())
                           .arg(size.width())
                           .arg(size.height())));
    }
}

void TestWorkbench::lowBaseRatesGetALogarithmicAxis()
{
    enter(Case{true, {"95", "5", "10", "90"}, "0.01"});
    auto* values = qobject_cast<PredictiveValuesPicture*>(shown(WorkbenchWindow::PredictiveValues));
    QVERIFY(values);
    QVERIFY(values->isLogarithmic());
    auto* ppv = qobject_cast<QLineSeries*>(values->series("PPV"));
    QVERIFY(ppv && ppv->attachedAxes().size() == 2);
    QVERIFY(qobject_cast<QLogValueAxis*>(ppv->attachedAxes().value(0)) ||
        qobject_cast<QLogValueAxis*>(ppv->attachedAxes().value(1)));
    // From a tenth of the base rate up to 1, so a clinical base rate is not a dot in a corner.
    QCOMPARE(ppv->points().first().x(), 0.001);
    QCOMPARE(ppv->points().last().x(), 1.0);
    QCOMPARE(pointsOf(values, "PPV at the base rate").first().x(), 0.01);
    auto* logarithmic = window->findChild<QAction*>(QStringLiteral("logarithmic"));
    QVERIFY(logarithmic && logarithmic->isChecked());

    type(Field::BaseRate, "0.32");
    QVERIFY(!values->isLogarithmic());
    QVERIFY(!logarithmic->isChecked());
    // The person's choice holds over the default.
    logarithmic->trigger();
    QVERIFY(values->isLogarithmic());
    type(Field::BaseRate, "0.5");
    QVERIFY(values->isLogarithmic());
}

void TestWorkbench::exportsSayWhatProducedThem()
{
    enter(Case{true, {"9", "2", "1", "7"}, "32 %", 1});
    const auto& r = *window->current();
    QTemporaryDir dir;
    QString problem;

    QVERIFY2(window->exportResults(dir.filePath("r.json"), ResultFormat::Json, &problem), qPrintable(problem));
    QFile json(dir.filePath("r.json"));
    QVERIFY(json.open(QIODevice::ReadOnly));
    const QByteArray bytes = json.readAll();
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(bytes, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(object["d_prime"].toDouble(), *r.dPrime);
    QCOMPARE(object["npv_ci"].toArray()[0].toDouble(), r.npvCi->low);
    QCOMPARE(object["input"].toObject()["hits"].toDouble(), 9.0);
    QCOMPARE(object["correction"].toString(), QString("loglinear"));
    QCOMPARE(object["confidence"].toDouble(), 0.95);
    QCOMPARE(object["interval"].toString(), QString("wilson"));
    QCOMPARE(object["base_rate"].toDouble(), 0.32);
    // What produced it comes first.
    QVERIFY(bytes.indexOf("\"input\"") < bytes.indexOf("\"correction\""));
    QVERIFY(bytes.indexOf("\"interval\"") < bytes.indexOf("\"d_prime\""));

    QVERIFY(window->exportResults(dir.filePath("r.csv"), ResultFormat::Csv, &problem));
    std::ifstream csv(dir.filePath("r.csv").toStdString());
    analysis::CsvReader reader(csv);
    analysis::CsvRecord header;
    analysis::CsvRecord row;
    QVERIFY(reader.next(header) && reader.next(row));
    QCOMPARE(header.fields.size(), row.fields.size());
    const std::set<std::string> unique(header.fields.begin(), header.fields.end());
    QCOMPARE(unique.size(), header.fields.size()); // no column name twice
    const auto column = [&](const std::string& name) {
        const auto found = std::find(header.fields.begin(), header.fields.end(), name);
        return found == header.fields.end() ? std::string("(no column)")
                                            : row.fields.at(static_cast<std::size_t>(found - header.fields.begin()));
    };
    QCOMPARE(header.fields.front(), std::string("hits"));
    QCOMPARE(column("base_rate"), std::string("0.32")); // the percent as read
    QCOMPARE(column("used_base_rate"), std::string("0.32"));
    QCOMPARE(column("d_prime"), analysis::shortestText(*r.dPrime));
    QCOMPARE(std::stod(column("lr_positive_ci_high")), r.lrPositiveCi->high);
    QCOMPARE(column("correction"), std::string("loglinear"));
    QCOMPARE(column("error"), std::string());

    QVERIFY(window->exportResults(dir.filePath("r.txt"), ResultFormat::Text, &problem));
    QFile text(dir.filePath("r.txt"));
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(text.readAll());
    QCOMPARE(report.toStdString(), analysis::textReport(r));
    // Rounded as the table rounds: four places, never seventeen digits.
    QVERIFY(report.contains(textOf(table(), 0, 1)));
    QVERIFY(!report.contains(QRegularExpression(QStringLiteral("\\d\\.\\d{5}"))));

    window->copyResults();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    QCOMPARE(copied->text().toStdString(), analysis::textReport(r));
    QCOMPARE(QJsonDocument::fromJson(copied->data("application/json")).object()["d_prime"].toDouble(), *r.dPrime);

    // Nothing to export from a bad count: said, and no file is left.
    type(Field::Hits, "x");
    QVERIFY(!window->exportResults(dir.filePath("bad.csv"), ResultFormat::Csv, &problem));
    QVERIFY(problem.contains("not a number"));
    QVERIFY(!QFile::exists(dir.filePath("bad.csv")));
}

void TestWorkbench::picturesExportForAPaper()
{
    enter(Case{true, {"9", "2", "1", "7"}, "0.32"});
    QTemporaryDir dir;
    for (int index = 0; index < WorkbenchWindow::PictureCount; ++index) {
        const auto which = static_cast<WorkbenchWindow::PictureIndex>(index);
        Picture* view = shown(which);
        settle();
        const QString png = dir.filePath(QStringLiteral("p%1.png").arg(index));
        const QString svg = dir.filePath(QStringLiteral("p%1.svg").arg(index));
        QString problem;
        QVERIFY2(window->exportPicture(which, png, &problem), qPrintable(problem));
        QVERIFY2(window->exportPicture(which, svg, &problem), qPrintable(problem));

        // 16 × 12 cm at 300 dots per inch, whatever the pane's shape, and marked so.
        QImage image(png);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), 1890);
        QCOMPARE(image.height(), 1417);
        QVERIFY(std::abs(image.dotsPerMeterX() - 300 / 0.0254) < 1);
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 8)
            for (int x = 0; x < image.width(); x += 8)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 5, "the PNG holds a picture, not a blank");

        // The SVG's text is as large against the picture as on screen.
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        int elements = 0;
        double viewWidth = 0;
        QList<double> fontSizes;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (elements++ == 0) {
                QCOMPARE(xml.name().toString(), QStringLiteral("svg"));
                viewWidth = xml.attributes().value("viewBox").toString().split(' ').value(2).toDouble();
            }
            if (xml.attributes().hasAttribute("font-size"))
                fontSizes << xml.attributes().value("font-size").toString().remove("pt").remove("px").toDouble();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(elements > 20);
        QCOMPARE(viewWidth, 605.0); // 16 cm at the screen's 96 logical pixels an inch, as the PNG
        const double screenText = QFontInfo(view->font()).pixelSize();
        QVERIFY2(std::any_of(fontSizes.begin(), fontSizes.end(),
                     [&](double size) { return std::abs(size - screenText) <= 0.6; }),
            qPrintable(QStringLiteral("no text of %1 units among %2 sizes").arg(screenText).arg(fontSizes.size())));
    }

    // A width in pixels, the picture as on screen.
    PngSize pixels;
    pixels.inPixels = true;
    pixels.widthPixels = 1200;
    const QString png = dir.filePath("wide.png");
    QVERIFY(window->exportPicture(WorkbenchWindow::Roc, png, nullptr, pixels));
    QCOMPARE(QImage(png).width(), 1200);
}

void TestWorkbench::anExportIsLaidOutAnewAtItsSize()
{
    // A pane squeezed short beside a tall table once gave a 16 × 4.5 cm PNG
    // and an SVG with "false alarm ra...": an export is laid out anew at the
    // size chosen, with every axis title whole.
    window->resize(1280, 600);
    enter(Case{true, {"9", "2", "1", "7"}, "0.32"});
    for (int index = 0; index < WorkbenchWindow::PictureCount; ++index) {
        const auto which = static_cast<WorkbenchWindow::PictureIndex>(index);
        Picture* view = shown(which);
        auto* split = window->findChild<QSplitter*>("tableAndPictures");
        QVERIFY(split);
        split->setSizes({split->height(), 0}); // the table as tall as it may be
        settle();
        // A pane far from the paper's 4 : 3.
        QVERIFY2(view->width() > 3 * view->height() / 2,
            qPrintable(QStringLiteral("%1 × %2").arg(view->width()).arg(view->height())));
        QTemporaryDir dir;
        QString problem;
        PngSize size;
        size.widthCm = 16;
        size.heightCm = 12;
        QVERIFY2(window->exportPicture(which, dir.filePath("p.png"), &problem, size), qPrintable(problem));
        QVERIFY2(window->exportPicture(which, dir.filePath("p.svg"), &problem, size), qPrintable(problem));
        const QImage image(dir.filePath("p.png"));
        QCOMPARE(image.size(), QSize(1890, 1417));
        QFile file(dir.filePath("p.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString svg = QString::fromUtf8(file.readAll());
        QVERIFY(svg.contains(QStringLiteral("viewBox=\"0 0 605 454\"")));
        QVERIFY2(!svg.contains(QStringLiteral("...")) && !svg.contains(QStringLiteral("…")),
            qPrintable(view->accessibleName()));
        for (const QAbstractAxis* axis : view->chart()->axes())
            if (axis->isVisible() && !axis->titleText().isEmpty())
                QVERIFY2(svg.contains(axis->titleText().toHtmlEscaped()), qPrintable(axis->titleText()));
    }
}

void TestWorkbench::exportShortcutWorksFromAnEntryAndFollowsTheFilter()
{
    QTemporaryDir dir;
    QSettings().setValue("export/folder", dir.path());
    enter(Case{true, {"9", "2", "1", "7"}, "0.32"});
    shown(WorkbenchWindow::Roc);
    QLineEdit* hits = window->inputs()->entry(Field::Hits);
    hits->setFocus();
    QString suggested;
    whenDialogOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        suggested = dialog->selectedFiles().value(0);
        // The SVG filter chosen and a name typed without a suffix.
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(types->currentIndex(), 1);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("for the paper"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::keyClick(hits, Qt::Key_E, Qt::ControlModifier); // the entry's own Ctrl+E gives way
    QTRY_VERIFY(QFile::exists(dir.filePath("for the paper.svg")));
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("roc-space-9-2-1-7-br0.32.png"));
    QCOMPARE(QFileInfo(suggested).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    QFile svg(dir.filePath("for the paper.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("<svg"));
    QCOMPARE(hits->text(), QStringLiteral("9")); // and the entry was left as it was
}

void TestWorkbench::fitsSmallScreens()
{
    // The smallest the window can be fits the smallest screen it is made for.
    const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize());
    QVERIFY2(smallest.width() <= 800 && smallest.height() <= 560,
        qPrintable(QStringLiteral("%1 × %2").arg(smallest.width()).arg(smallest.height())));
    // At 1024 × 700 every input is in view, unscrolled.
    window->resize(1024, 700);
    enter(Case{true, {"9", "2", "1", "7"}, "0.32"});
    settle();
    auto* scroll = window->inputs()->parentWidget();
    while (scroll && !qobject_cast<QScrollArea*>(scroll))
        scroll = scroll->parentWidget();
    QVERIFY(scroll);
    const QWidget* viewport = qobject_cast<QScrollArea*>(scroll)->viewport();
    for (const QWidget* input : window->inputs()->findChildren<QWidget*>()) {
        if (!input->isVisible() || !(qobject_cast<const QLineEdit*>(input) || qobject_cast<const QComboBox*>(input)))
            continue;
        const QRect at(input->mapTo(viewport, QPoint()), input->size());
        QVERIFY2(viewport->rect().contains(at), qPrintable(input->accessibleName()));
    }
    // The picture has at least half the height beside the inputs; the table
    // the rest, opened at its first row, and its last row is a scroll away.
    const auto* split = window->findChild<QSplitter*>("tableAndPictures");
    QVERIFY(split);
    QVERIFY2(split->sizes().value(1) >= split->sizes().value(0),
        qPrintable(QStringLiteral("tables %1, pictures %2").arg(split->sizes().value(0)).arg(split->sizes().value(1))));
    QCOMPARE(table()->verticalScrollBar()->value(), 0);
    QTableWidgetItem* last = table()->item(table()->rowCount() - 1, 0);
    table()->scrollToItem(last);
    QVERIFY(table()->viewport()->rect().contains(table()->visualItemRect(last)));
    table()->scrollToTop();
    QCOMPARE(table()->verticalScrollBar()->value(), 0);
}

void TestWorkbench::batchFileRowsStepThrough()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("study.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("participant,hits,misses,false_alarms,correct_rejections,base_rate\n"
               "p1,9,2,1,7,0.32\n"
               "\"p2, retest\",20,0,0,10,\n"
               "p3,x,2,1,7,0.5\n"
               "p4,\"5,3,2,1\n");
    file.close();
    QString problem;
    QVERIFY2(window->openBatch(file.fileName(), &problem), qPrintable(problem));
    QVERIFY(window->windowTitle().contains(QStringLiteral("study.csv")));
    QCOMPARE(window->rowCount(), 4);
    QCOMPARE(window->inputs()->entry(Field::Hits)->text(), QString("9"));
    QCOMPARE(window->current()->input.baseRate, std::optional<double>(0.32));
    QLabel* label = window->batch()->label();
    QVERIFY(label->text().startsWith(QStringLiteral("Row 1 of 4: participant p1")));
    QVERIFY(!label->text().contains(QStringLiteral("edited")));
    // Once its data are changed, the label no longer claims the row.
    type(Field::Misses, "3");
    QVERIFY(label->text().contains(QStringLiteral("edited")));
    type(Field::Misses, "2");
    QVERIFY(!label->text().contains(QStringLiteral("edited")));

    auto* next = [&]() -> QPushButton* {
        for (auto* button : window->findChildren<QPushButton*>())
            if (button->text().contains("Ne&xt"))
                return button;
        return nullptr;
    }();
    QVERIFY(next);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(window->inputs()->entry(Field::Hits)->text(), QString("20"));
    QCOMPARE(window->inputs()->entry(Field::BaseRate)->text(), QString());
    QVERIFY(!window->current()->dPrime); // a hit rate of 1: d′ absent, with its note
    QTest::mouseClick(next, Qt::LeftButton);
    QVERIFY(!window->current()); // "x" hits: marked, nothing shown
    QCOMPARE(
        window->inputs()->entry(Field::Hits)->accessibleDescription(), QStringLiteral("hits: \"x\" is not a number."));
    QTest::mouseClick(next, Qt::LeftButton);
    // A malformed row says why and fills no entry.
    QVERIFY(label->text().contains(QStringLiteral("cannot be read")));
    for (const Field field : {Field::Hits, Field::Misses, Field::FalseAlarms, Field::CorrectRejections})
        QCOMPARE(window->inputs()->entry(field)->text(), QString());
    QVERIFY(!next->isEnabled());

    QFile bad(dir.filePath("bad.csv"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("a,b\n1,2\n");
    bad.close();
    QVERIFY(!window->openBatch(bad.fileName(), &problem));
    QVERIFY(problem.startsWith("The header must name the columns"));
    QVERIFY(!window->openBatch(dir.filePath("missing.csv"), &problem));
    QVERIFY(window->windowTitle().contains(QStringLiteral("study.csv")));

    // A spreadsheet's decimal comma in a percent cell, as in a number; a count's percent still named as such.
    QFile comma(dir.filePath("komma.csv"));
    QVERIFY(comma.open(QIODevice::WriteOnly));
    comma.write("Teilnehmer;hits;misses;false_alarms;correct_rejections;base_rate\n"
                "t1;9;2;1;7;32,5 %\n"
                "t2;45%;2;1;7;0,325\n");
    comma.close();
    QVERIFY2(window->openBatch(comma.fileName(), &problem), qPrintable(problem));
    QCOMPARE(window->current()->input.baseRate, std::optional<double>(0.325));
    QTest::mouseClick(next, Qt::LeftButton);
    QVERIFY(!window->current());
    QCOMPARE(window->inputs()->entry(Field::Hits)->accessibleDescription(),
        QStringLiteral("hits: \"45%\" is a percent, but a count is a whole number of trials."));
}

void TestWorkbench::remembersChoicesNotData()
{
    enter(Case{true, {"9", "2", "1", "7"}, "0.32", 2, "0.9", 1});
    window->resize(900, 650);
    window->close();
    window = std::make_unique<WorkbenchWindow>();
    const analysis::OptionTexts options = window->inputs()->optionTexts();
    QCOMPARE(QString::fromStdString(options.correction), QString("half"));
    QCOMPARE(QString::fromStdString(options.confidence), QString("0.9"));
    QCOMPARE(QString::fromStdString(options.interval), QString("exact"));
    QCOMPARE(window->size(), QSize(900, 650));
    QCOMPARE(window->inputs()->entry(Field::Hits)->text(), QString());
    QCOMPARE(window->inputs()->entry(Field::BaseRate)->text(), QString());
}

void TestWorkbench::accessibleNamesAndKeyboard()
{
    QStringList names;
    for (const auto* widget : window->inputs()->findChildren<QWidget*>())
        if (!widget->accessibleName().isEmpty())
            names << widget->accessibleName();
    for (const char* name : {"hits", "misses", "false alarms", "correct rejections", "hit rate", "false alarm rate",
             "signal trials", "noise trials", "base rate", "correction", "confidence", "interval method"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
    QCOMPARE(table()->accessibleName(), QStringLiteral("Results"));
    QStringList first;
    for (int row = 0; row < table()->rowCount(); ++row)
        first << textOf(table(), row, 0);
    QStringList measures;
    for (const analysis::MeasureEntry& measure : analysis::measureCatalogue())
        measures << QString::fromUtf8(measure.name.data(), qsizetype(measure.name.size()));
    QCOMPARE(first, measures);
    for (int index = 0; index < WorkbenchWindow::PictureCount; ++index)
        QVERIFY(!window->picture(static_cast<WorkbenchWindow::PictureIndex>(index))->accessibleName().isEmpty());

    // Every menu item has its access letter.
    for (const QAction* action : window->menuBar()->findChildren<QAction*>())
        if (!action->isSeparator() && !action->text().isEmpty())
            QVERIFY2(action->text().contains('&'), qPrintable(action->text()));

    // Tab goes through the counts in order, then on to the base rate and the choices.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->inputs()->entry(Field::Hits)->setFocus();
    QStringList visited;
    for (int i = 0; i < 8; ++i) {
        visited << QApplication::focusWidget()->accessibleName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited,
        (QStringList{"hits", "misses", "false alarms", "correct rejections", "base rate", "correction", "confidence",
            "interval method"}));
    // Every Tab stop is a control that shows it has the focus; a table shows
    // it on its current cell.
    QSet<QWidget*> stops;
    while (!stops.contains(QApplication::focusWidget())) {
        QWidget* focused = QApplication::focusWidget();
        stops.insert(focused);
        const bool marked = qobject_cast<QLineEdit*>(focused) || qobject_cast<QComboBox*>(focused) ||
            qobject_cast<QAbstractButton*>(focused) || qobject_cast<QTabBar*>(focused) ||
            (qobject_cast<QTableWidget*>(focused) && qobject_cast<QTableWidget*>(focused)->currentIndex().isValid());
        QVERIFY2(marked, focused->metaObject()->className());
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QVERIFY(stops.size() >= 10);

    // Ctrl+4 shows the people; the access key of an entry reaches it.
    QTest::keyClick(window->windowHandle(), Qt::Key_4, Qt::ControlModifier);
    QCOMPARE(window->pictureTabs()->currentIndex(), int(WorkbenchWindow::People));
    QTest::keyClick(window->windowHandle(), Qt::Key_B, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), window->inputs()->entry(Field::BaseRate));
}

void TestWorkbench::followsADarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::Base, QColor(20, 20, 20));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    Picture* picture = shown(WorkbenchWindow::Roc);
    window->setPalette(dark);
    QCOMPARE(picture->chart()->backgroundBrush().color(), QColor(20, 20, 20));
    QCOMPARE(picture->chart()->titleBrush().color(), QColor(230, 230, 230));
}

void TestWorkbench::aNumberIsWrittenOneWayOnEverySurface()
{
    // c and ln β for a hit rate of 0.50001 against 0.5 are about −1e-5: zero
    // at four places, written 0.0000 in the table as varnelle-cli prints them.
    enter(Case{false, {"0.50001", "0.5"}, ""});
    QVERIFY(window->current());
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(varnelle::cli::runCli(
                 {"varnelle-cli", "--hit-rate", "0.50001", "--false-alarm-rate", "0.5"}, {in, out, err, false}),
        0);
    const QStringList report = QString::fromStdString(out.str()).split('\n');
    for (const QString& name : {QStringLiteral("c"), QStringLiteral("ln β")}) {
        const int row = rowOf(table(), name);
        QVERIFY(*window->current()->c < 0);
        QCOMPARE(textOf(table(), row, 1), QStringLiteral("0.0000"));
        QCOMPARE(table()->item(row, 1)->toolTip().left(1), QStringLiteral("−")); // every digit, with its sign
        bool printed = false;
        for (const QString& line : report)
            printed = printed || line.simplified().startsWith(name + " 0.0000 ");
        QVERIFY2(printed, qPrintable(report.join('\n')));
    }

    // A negative number has the true minus sign in the table, the caption
    // and the exported picture alike.
    enter(Case{true, {"9", "1", "6", "4"}, ""});
    const double c = *window->current()->c;
    QVERIFY(c < 0);
    const QString shown = textOf(table(), rowOf(table(), QStringLiteral("c")), 1);
    QCOMPARE(shown.toStdString(), analysis::rounded(c, analysis::displayDigits));
    QVERIFY(shown.startsWith(QStringLiteral("−")));
    Picture* roc = this->shown(WorkbenchWindow::Roc);
    QVERIFY2(roc->caption().contains(QStringLiteral("c = ") + shown), qPrintable(roc->caption()));
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("roc.svg"));
    QVERIFY(window->exportPicture(WorkbenchWindow::Roc, svg));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray picture = file.readAll();
    QVERIFY(picture.contains(shown.toUtf8()));
    QVERIFY(!picture.contains(shown.mid(1).prepend('-').toUtf8()));
}

QTEST_MAIN(TestWorkbench)
#include "test_workbench.moc"
