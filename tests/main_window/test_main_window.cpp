// The main window through real key and mouse events: entry rules, the
// base-rate toggle, Start Again, Do It and the window's design.
#include "main_window/frmMain.h"
#include "platform/desktop_key_rules.h"
#include "platform/message_box.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <limits>
#include <memory>
#include <vector>

namespace {

const QColor pureBlue(0, 0, 255);

QString withLineFeeds(QString report)
{
    report.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return report;
}

const QString dPrimeReport = withLineFeeds(
    QStringLiteral("Working ...\r\n\r\n\r\nHit Rate = HR; False Alarm Rate = FA.\r\n\r\nFormula = Z(HR) - Z(FA)\r\n"
                   "Where Z = inverse of the cumulative Gaussian distribution (i.e., inverse normal function).\r\n\r\n"
                   "d Prime = (-0.201893479141851) - (-1.22652812003661)\r\n\r\nd Prime = 1.0246346409\r\n"));

const QString baseRateReport = withLineFeeds(QStringLiteral(
    "Working ...\r\nHit Rate = HR; False Alarm Rate = FA; Base Rate = BR\r\n"
    "Formula = (HR * BR) / ((HR * BR) + (FA * (1 - BR)))\r\n"
    "d Prime = (0.42 * 0.32) / ((0.42 * 0.32) + ( 0.11 * 0.68))\r\n\r\nResult ...\r\n\r\nd Prime = 0.6424474187\r\n\r\n"
    "Therefore, (assuming that these stats are looking at a disease):\r\n\r\n"
    "* Approximately 35.76% of identified cases are actually non-cases;\r\n\r\n"
    "* The probability that you really DO have the disease, given that the result of testing was POSITIVE, "
    "is approximately 64.24%;\r\n\r\n* 89 % of people are accurately indicated to NOT have the disease.\r\n"));

const QString explanationText = QStringLiteral(
    "This programme computes two types of d'. In the first \nversion (where no base rates are known), d' is the \n"
    "standardised difference between a true signal and an \nuntrue signal (i.e., noise). The larger the number, the \n"
    "better we are at discerning a signal rather than noise. \nA negative answer means we're more likley to pick \n"
    "noise over true signals! The second version of d' \ncomputes probabilities of a condition given the hits \n"
    "(true signals), false alarms (untrue signals; i.e., noise), \nand base rates (how prevalent is the condition). \n"
    "Scoring under 0.5 is not a good result! \n");

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void entryKeys_data();
    void entryKeys();
    void clipboardShortcutsAreSwallowed();
    void pointTypedOverASelectedPointIsRefused();
    void baseRateToggleBothWays_data();
    void baseRateToggleBothWays();
    void startAgainEmptiesEveryTextBox();
    void doItWritesTheReportInBlue_data();
    void doItWritesTheReportInBlue();
    void doItReportsInputErrors_data();
    void doItReportsInputErrors();
    void inputErrorShowsAnInformationBox();
    void enterInAnEntryBoxDoesNotCalculate();
    void resultBoxTakesTypingAndIsEmptiedByDoIt();
    void tabOrder_data();
    void tabOrder();
    void designAndInitialState();
    void accessibleNames_data();
    void accessibleNames();
    void resizingMovesNothing();
    void exitClosesTheWindow();
    void altAndSuperNeverTypeInAnyBox_data();
    void altAndSuperNeverTypeInAnyBox();
    void enterPressesTheFocusedButton();

private:
    template <class T>
    T* part(const char* name) const
    {
        return window->findChild<T*>(QLatin1String(name));
    }
    void typeInto(QWidget* box, const QString& keys);

    std::unique_ptr<frmMain> window;
    std::vector<varnelle::MessageBoxRequest> messages;
};

void TestMainWindow::init()
{
    messages.clear();
    varnelle::setMessageBoxPresenter([this](const varnelle::MessageBoxRequest& request) {
        messages.push_back(request);
        return varnelle::messageBoxOk;
    });
    varnelle::installDesktopKeyRules(*qApp); // as the program does at start-up
    window = std::make_unique<frmMain>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TestMainWindow::cleanup()
{
    window.reset();
    varnelle::setMessageBoxPresenter({});
}

void TestMainWindow::typeInto(QWidget* box, const QString& keys)
{
    box->setFocus();
    QTest::keyClicks(box, keys);
}

// clang-format off
void TestMainWindow::entryKeys_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("text");

    QTestEventList secondPoint;
    secondPoint.addKeyClicks(QStringLiteral("0.4.2"));
    QTest::newRow("second point swallowed") << "txtHitRate" << secondPoint << "0.42";

    QTestEventList minus;
    minus.addKeyClicks(QStringLiteral("-0.3"));
    QTest::newRow("minus swallowed") << "txtFalseAlarm" << minus << "0.3";

    QTestEventList letters;
    letters.addKeyClicks(QStringLiteral("a1 b,2xE5"));
    letters.addKeyClick(Qt::Key_Return);
    letters.addKeyClick(Qt::Key_Enter);
    QTest::newRow("letters, comma, space and Enter never arrive") << "txtBaseRate" << letters << "125";

    QTestEventList backspace;
    backspace.addKeyClicks(QStringLiteral("0.45"));
    backspace.addKeyClick(Qt::Key_Backspace);
    backspace.addKeyClick(Qt::Key_Backspace);
    backspace.addKeyClicks(QStringLiteral("3"));
    QTest::newRow("Backspace works") << "txtHitRate" << backspace << "0.3";

    QTestEventList pointAfterBackspace;
    pointAfterBackspace.addKeyClicks(QStringLiteral("0.5"));
    pointAfterBackspace.addKeyClick(Qt::Key_Backspace);
    pointAfterBackspace.addKeyClick(Qt::Key_Backspace);
    pointAfterBackspace.addKeyClicks(QStringLiteral(".7"));
    QTest::newRow("a point deleted can be typed again") << "txtHitRate" << pointAfterBackspace << "0.7";

    QTestEventList del;
    del.addKeyClicks(QStringLiteral("0.45"));
    del.addKeyClick(Qt::Key_Home);
    del.addKeyClick(Qt::Key_Delete);
    del.addKeyClick(Qt::Key_End);
    del.addKeyClick(Qt::Key_Left);
    del.addKeyClick(Qt::Key_Delete);
    QTest::newRow("Delete and the arrows work") << "txtFalseAlarm" << del << ".4";

    QTestEventList keypad;
    keypad.addKeyClick(Qt::Key_0, Qt::KeypadModifier);
    keypad.addKeyClick(Qt::Key_Period, Qt::KeypadModifier);
    keypad.addKeyClick(Qt::Key_9, Qt::KeypadModifier);
    keypad.addKeyClick(Qt::Key_Plus, Qt::KeypadModifier);
    QTest::newRow("keypad digits and point") << "txtHitRate" << keypad << "0.9";

    QTestEventList control;
    control.addKeyClicks(QStringLiteral("12"));
    control.addKeyClick(Qt::Key_A, Qt::ControlModifier);
    control.addKeyClick(Qt::Key_H, Qt::ControlModifier);
    control.addKeyClick(Qt::Key_Z, Qt::ControlModifier);
    control.addKeyClicks(QStringLiteral("3"));
    QTest::newRow("Ctrl with a letter types nothing") << "txtHitRate" << control << "123";

    QTestEventList lonePoint;
    lonePoint.addKeyClicks(QStringLiteral("."));
    QTest::newRow("a lone point can be typed") << "txtBaseRate" << lonePoint << ".";
}
// clang-format on

void TestMainWindow::entryKeys()
{
    QFETCH(QString, box);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);

    auto* check = part<QCheckBox>("chkBaseRate");
    auto* entry = part<QLineEdit>(box.toLatin1().constData());
    QVERIFY(check && entry);
    check->setChecked(true); // the base-rate box takes typing only while enabled
    entry->setFocus();
    keys.simulate(entry);
    QCOMPARE(entry->text(), text);
}

void TestMainWindow::clipboardShortcutsAreSwallowed()
{
    auto* hitRate = part<QLineEdit>("txtHitRate");
    auto* falseAlarm = part<QLineEdit>("txtFalseAlarm");
    QVERIFY(hitRate && falseAlarm);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("0.9"));

    typeInto(hitRate, QStringLiteral("0.1"));
    QTest::keyClick(hitRate, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(hitRate->text(), QStringLiteral("0.1"));

    hitRate->selectAll();
    QTest::keyClick(hitRate, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(hitRate->text(), QStringLiteral("0.1"));
    QTest::keyClick(hitRate, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("0.9"));

    // Shift+Insert types no character, so it is the box's own paste.
    falseAlarm->setFocus();
    QTest::keyClick(falseAlarm, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(falseAlarm->text(), QStringLiteral("0.9"));
}

void TestMainWindow::pointTypedOverASelectedPointIsRefused()
{
    auto* hitRate = part<QLineEdit>("txtHitRate");
    QVERIFY(hitRate);
    typeInto(hitRate, QStringLiteral("0.5"));
    hitRate->setSelection(1, 1); // the point
    QCOMPARE(hitRate->selectedText(), QStringLiteral("."));
    QTest::keyClick(hitRate, '.');
    QCOMPARE(hitRate->text(), QStringLiteral("0.5"));
    QTest::keyClick(hitRate, '7'); // a digit replaces the selection as usual
    QCOMPARE(hitRate->text(), QStringLiteral("075"));
}

// clang-format off
void TestMainWindow::baseRateToggleBothWays_data()
{
    QTest::addColumn<bool>("bySpace");
    QTest::newRow("mouse") << false;
    QTest::newRow("space bar") << true;
}
// clang-format on

void TestMainWindow::baseRateToggleBothWays()
{
    QFETCH(bool, bySpace);
    auto* check = part<QCheckBox>("chkBaseRate");
    auto* baseRate = part<QLineEdit>("txtBaseRate");
    auto* label = part<QLabel>("lblBaseRate");
    auto* hitRate = part<QLineEdit>("txtHitRate");
    QVERIFY(check && baseRate && label && hitRate);

    const QPalette app = QApplication::palette();
    const QColor buttonFace = app.color(QPalette::Active, QPalette::Button);
    const QColor greyed = app.color(QPalette::Disabled, QPalette::WindowText);
    const auto toggle = [&] {
        if (bySpace) {
            check->setFocus();
            QTest::keyClick(check, Qt::Key_Space);
        } else {
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
        }
    };

    QVERIFY(!check->isChecked());
    QVERIFY(!baseRate->isEnabled());
    QCOMPARE(baseRate->palette().color(QPalette::Disabled, QPalette::Base), buttonFace);
    QCOMPARE(label->palette().color(QPalette::WindowText), greyed);

    toggle();
    QVERIFY(check->isChecked());
    QVERIFY(baseRate->isEnabled());
    QCOMPARE(baseRate->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    typeInto(baseRate, QStringLiteral("0.32"));

    hitRate->setFocus();
    toggle();
    QVERIFY(!check->isChecked());
    QVERIFY(!baseRate->isEnabled());
    QCOMPARE(baseRate->palette().color(QPalette::Disabled, QPalette::Base), buttonFace);
    QCOMPARE(label->palette().color(QPalette::WindowText), greyed);
    QCOMPARE(baseRate->text(), QStringLiteral("0.32")); // kept for the next time

    toggle();
    QVERIFY(baseRate->isEnabled());
    QCOMPARE(baseRate->text(), QStringLiteral("0.32"));
}

void TestMainWindow::startAgainEmptiesEveryTextBox()
{
    auto* check = part<QCheckBox>("chkBaseRate");
    auto* doIt = part<QPushButton>("cmdDoIt");
    auto* startAgain = part<QPushButton>("cmdClearAll");
    auto* result = part<QPlainTextEdit>("txtResult");
    auto* heading = part<QLineEdit>("txtExplanation_1");
    auto* explanation = part<QPlainTextEdit>("txtExplanation_0");
    QVERIFY(check && doIt && startAgain && result && heading && explanation);

    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    const char* entries[] = {"txtHitRate", "txtFalseAlarm", "txtBaseRate"};
    const char* rates[] = {"0.42", "0.11", "0.32"};
    for (int i = 0; i < 3; ++i) {
        auto* entry = part<QLineEdit>(entries[i]);
        QVERIFY(entry);
        typeInto(entry, QString::fromLatin1(rates[i]));
    }
    QTest::mouseClick(doIt, Qt::LeftButton);
    QVERIFY(!result->toPlainText().isEmpty());

    QTest::mouseClick(startAgain, Qt::LeftButton);
    const auto boxes = window->findChildren<QLineEdit*>();
    for (const QLineEdit* box : boxes)
        QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
    QVERIFY(result->toPlainText().isEmpty());
    QVERIFY(explanation->toPlainText().isEmpty());
    QVERIFY(heading->text().isEmpty());
    // Nothing else changes: the toggle's state and the result's blue stay.
    QVERIFY(check->isChecked());
    QVERIFY(part<QLineEdit>("txtBaseRate")->isEnabled());
    QCOMPARE(result->palette().color(QPalette::Text), pureBlue);
    QCOMPARE(doIt->text(), QStringLiteral("&Do It"));
}

// clang-format off
void TestMainWindow::doItWritesTheReportInBlue_data()
{
    QTest::addColumn<bool>("withBaseRate");
    QTest::addColumn<QString>("baseRateText");
    QTest::addColumn<QString>("report");
    QTest::newRow("d'") << false << "" << dPrimeReport;
    QTest::newRow("d', typed base rate ignored") << false << "5" << dPrimeReport;
    QTest::newRow("with a base rate") << true << ".32" << baseRateReport;
}
// clang-format on

void TestMainWindow::doItWritesTheReportInBlue()
{
    QFETCH(bool, withBaseRate);
    QFETCH(QString, baseRateText);
    QFETCH(QString, report);
    auto* check = part<QCheckBox>("chkBaseRate");
    auto* result = part<QPlainTextEdit>("txtResult");
    auto* doIt = part<QPushButton>("cmdDoIt");
    auto* baseRate = part<QLineEdit>("txtBaseRate");
    QVERIFY(check && result && doIt && baseRate);

    QVERIFY(result->palette().color(QPalette::Text) != pureBlue);
    typeInto(part<QLineEdit>("txtHitRate"), QStringLiteral("0.42"));
    typeInto(part<QLineEdit>("txtFalseAlarm"), QStringLiteral("0.11"));
    check->setChecked(true);
    typeInto(baseRate, baseRateText);
    check->setChecked(withBaseRate);
    result->setPlainText(QStringLiteral("an earlier report"));

    QTest::mouseClick(doIt, Qt::LeftButton);
    QVERIFY(messages.empty());
    QCOMPARE(result->toPlainText(), report);
    QCOMPARE(result->blockCount(), report.count(QLatin1Char('\n')) + 1); // CR LF is one line break
    QCOMPARE(result->palette().color(QPalette::Text), pureBlue);
}

// clang-format off
void TestMainWindow::doItReportsInputErrors_data()
{
    QTest::addColumn<bool>("withBaseRate");
    QTest::addColumn<QString>("hitRate");
    QTest::addColumn<QString>("falseAlarm");
    QTest::addColumn<QString>("baseRate");
    QTest::addColumn<QString>("prompt");

    QTest::newRow("base rate missing") << true << "0.42" << "0.11" << ""
                                       << "You must enter data into all the white boxes.";
    QTest::newRow("false alarm missing") << false << "0.42" << "" << ""
                                         << "You must enter data into the white boxes for hit rate and for false alarm.";
    QTest::newRow("one") << false << "1" << "0.11" << "" << "All rates must be less than one.";
    QTest::newRow("lone point") << false << "." << "0.11" << "" << "Each rate must be a number, such as 0.42.";
    QTest::newRow("pasted negative") << true << "-0.42" << "0.11" << "0.32" << "All rates must be zero or more.";
    QTest::newRow("zero in d'") << false << "0.42" << "0" << ""
                                << "The hit rate and the false alarm rate must both be greater than zero.";
    QTest::newRow("no positives") << true << "0.42" << "0" << "0"
                                  << "No positive results are possible with these rates, so the predictive value is undefined.";
}
// clang-format on

void TestMainWindow::doItReportsInputErrors()
{
    QFETCH(bool, withBaseRate);
    QFETCH(QString, hitRate);
    QFETCH(QString, falseAlarm);
    QFETCH(QString, baseRate);
    QFETCH(QString, prompt);
    auto* check = part<QCheckBox>("chkBaseRate");
    auto* result = part<QPlainTextEdit>("txtResult");
    auto* doIt = part<QPushButton>("cmdDoIt");
    QVERIFY(check && result && doIt);

    // A good run first, so that the error is seen to empty the result.
    typeInto(part<QLineEdit>("txtHitRate"), QStringLiteral("0.42"));
    typeInto(part<QLineEdit>("txtFalseAlarm"), QStringLiteral("0.11"));
    QTest::mouseClick(doIt, Qt::LeftButton);
    QVERIFY(!result->toPlainText().isEmpty());

    check->setChecked(withBaseRate);
    // Pasted text is not filtered, so the entries are set as a paste would.
    part<QLineEdit>("txtHitRate")->setText(hitRate);
    part<QLineEdit>("txtFalseAlarm")->setText(falseAlarm);
    part<QLineEdit>("txtBaseRate")->setText(baseRate);
    QTest::mouseClick(doIt, Qt::LeftButton);

    QCOMPARE(messages.size(), std::size_t(1));
    QCOMPARE(messages[0].prompt, prompt);
    QCOMPARE(messages[0].title, QStringLiteral("Input Error"));
    QCOMPARE(messages[0].style, 64);
    QCOMPARE(messages[0].owner, window.get());
    QVERIFY(result->toPlainText().isEmpty());
    QCOMPARE(result->palette().color(QPalette::Text), pureBlue); // from the earlier run
}

void TestMainWindow::inputErrorShowsAnInformationBox()
{
    varnelle::setMessageBoxPresenter({}); // the real message box
    auto* doIt = part<QPushButton>("cmdDoIt");
    QVERIFY(doIt);

    bool seen = false;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = true;
        QCOMPARE(box->windowTitle(), QStringLiteral("Input Error"));
        QCOMPARE(
            box->text(), QStringLiteral("You must enter data into the white boxes for hit rate and for false alarm."));
        QCOMPARE(box->icon(), QMessageBox::Information);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        QCOMPARE(box->parentWidget(), window.get());
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(doIt, Qt::LeftButton);
    QVERIFY(seen);
}

void TestMainWindow::enterInAnEntryBoxDoesNotCalculate()
{
    auto* hitRate = part<QLineEdit>("txtHitRate");
    auto* falseAlarm = part<QLineEdit>("txtFalseAlarm");
    auto* doIt = part<QPushButton>("cmdDoIt");
    auto* result = part<QPlainTextEdit>("txtResult");
    QVERIFY(hitRate && falseAlarm && doIt && result);
    QSignalSpy clicks(doIt, &QPushButton::clicked);

    typeInto(hitRate, QStringLiteral("0.42"));
    typeInto(falseAlarm, QStringLiteral("0.11"));
    QTest::keyClick(falseAlarm, Qt::Key_Return);
    QTest::keyClick(falseAlarm, Qt::Key_Enter);
    QTest::keyClick(falseAlarm, Qt::Key_Escape);
    QCOMPARE(clicks.count(), 0);
    QVERIFY(result->toPlainText().isEmpty());
    QVERIFY(messages.empty());
    QVERIFY(window->isVisible());

    QTest::keyClick(window->windowHandle(), Qt::Key_D, Qt::AltModifier); // the access key does press it
    QTRY_COMPARE(clicks.count(), 1);
    QCOMPARE(result->toPlainText(), dPrimeReport);
}

void TestMainWindow::resultBoxTakesTypingAndIsEmptiedByDoIt()
{
    auto* result = part<QPlainTextEdit>("txtResult");
    auto* doIt = part<QPushButton>("cmdDoIt");
    QVERIFY(result && doIt);
    typeInto(result, QStringLiteral("notes -x"));
    QCOMPARE(result->toPlainText(), QStringLiteral("notes -x"));
    QTest::mouseClick(doIt, Qt::LeftButton); // both rates missing
    QCOMPARE(messages.size(), std::size_t(1));
    QVERIFY(result->toPlainText().isEmpty());
}

// clang-format off
void TestMainWindow::tabOrder_data()
{
    QTest::addColumn<bool>("withBaseRate");
    QTest::addColumn<QStringList>("order");
    const QStringList tail{"cmdDoIt", "cmdClearAll", "cmdExit", "txtResult", "cmdCredits",
                           "txtExplanation_0", "txtExplanation_1", "txtHitRate"};
    QTest::newRow("base rate disabled, skipped")
        << false << (QStringList{"txtHitRate", "txtFalseAlarm", "chkBaseRate"} + tail);
    QTest::newRow("base rate enabled")
        << true << (QStringList{"txtHitRate", "txtFalseAlarm", "chkBaseRate", "txtBaseRate"} + tail);
}
// clang-format on

void TestMainWindow::tabOrder()
{
    QFETCH(bool, withBaseRate);
    QFETCH(QStringList, order);
    auto* check = part<QCheckBox>("chkBaseRate");
    QVERIFY(check);
    check->setChecked(withBaseRate);

    QCOMPARE(QApplication::focusWidget(), part<QLineEdit>("txtHitRate")); // focus on opening
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order);
    QVERIFY(!part<QPlainTextEdit>("txtResult")->toPlainText().contains(QLatin1Char('\t')));
    QVERIFY(!part<QPlainTextEdit>("txtExplanation_0")->toPlainText().contains(QLatin1Char('\t')));
}

void TestMainWindow::designAndInitialState()
{
    QCOMPARE(window->windowTitle(), QStringLiteral("Tam Orlix's Varnelle"));
    QCOMPARE(window->size(), QSize(631, 487));
    QCOMPARE(window->windowIcon().pixmap(16, 16).size(), QSize(16, 16));
    const QRect screen = window->screen()->availableGeometry();
    QVERIFY((window->geometry().center() - screen.center()).manhattanLength() <= 2); // centred
    QCOMPARE(window->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(window->font().pointSize(), 8);

    struct Expected {
        const char* name;
        QRect geometry;
    };
    const Expected controls[] = {
        {"txtHitRate", QRect(176, 48, 57, 19)},
        {"txtFalseAlarm", QRect(176, 96, 57, 19)},
        {"chkBaseRate", QRect(16, 136, 201, 17)},
        {"txtBaseRate", QRect(176, 184, 57, 19)},
        {"cmdDoIt", QRect(248, 64, 81, 25)},
        {"cmdClearAll", QRect(248, 120, 81, 25)},
        {"cmdExit", QRect(248, 168, 81, 25)},
        {"txtResult", QRect(8, 224, 609, 225)},
        {"cmdCredits", QRect(520, 456, 81, 25)},
        {"txtExplanation_0", QRect(360, 64, 257, 145)},
        {"txtExplanation_1", QRect(360, 48, 73, 13)},
        {"lblDPrime", QRect(207, 16, 217, 17)},
        {"lblHitRate", QRect(8, 52, 153, 31)},
        {"lblBaseRate", QRect(8, 168, 153, 47)},
        {"lblSignature", QRect(223, 460, 185, 17)},
    };
    for (const Expected& control : controls) {
        const QWidget* widget = part<QWidget>(control.name);
        QVERIFY2(widget, control.name);
        QCOMPARE(widget->geometry(), control.geometry);
    }

    auto* heading = part<QLabel>("lblDPrime");
    auto* doIt = part<QPushButton>("cmdDoIt");
    auto* explanationHeading = part<QLineEdit>("txtExplanation_1");
    auto* explanation = part<QPlainTextEdit>("txtExplanation_0");
    auto* baseRateLabel = part<QLabel>("lblBaseRate");
    auto* result = part<QPlainTextEdit>("txtResult");
    QVERIFY(heading && doIt && explanationHeading && explanation && baseRateLabel && result);
    QCOMPARE(heading->text(), QStringLiteral("d Prime (d')"));
    QVERIFY(heading->font().bold());
    QCOMPARE(heading->font().pointSize(), 10);
    QVERIFY(doIt->font().bold());
    QVERIFY(explanationHeading->font().bold() && explanationHeading->font().underline());
    QCOMPARE(explanationHeading->text(), QStringLiteral("Explanation:"));
    QCOMPARE(explanation->toPlainText(), explanationText);
    QCOMPARE(explanation->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(result->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!result->isReadOnly() && !explanation->isReadOnly());
    QCOMPARE(baseRateLabel->text(),
        QStringLiteral(
            "   What is the base rate of the phenomenon in the community (e.g., female adult rape = 0.32)?"));
    QVERIFY(baseRateLabel->wordWrap());
    QVERIFY(baseRateLabel->alignment() & Qt::AlignRight);
    QCOMPARE(part<QLabel>("lblSignature")->text().front(), QLatin1Char('"'));
    QCOMPARE(part<QLabel>("lblSignature")->text().back(), QLatin1Char('"'));
    QVERIFY(part<QLabel>("lblSignature")->font().italic());
    QCOMPARE(part<QCheckBox>("chkBaseRate")->text(), QStringLiteral("Tick here if you also have a base rate."));
    for (const QLineEdit* box : window->findChildren<QLineEdit*>())
        QCOMPARE(box->maxLength(), std::numeric_limits<int>::max()); // no length limit
    for (const char* name : {"cmdDoIt", "cmdClearAll", "cmdExit", "cmdCredits"}) {
        const auto* button = part<QPushButton>(name);
        QVERIFY(button && !button->isDefault() && !button->autoDefault());
    }
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    QCOMPARE(window->palette().color(QPalette::Window), buttonFace);
    QCOMPARE(explanation->palette().color(QPalette::Base), buttonFace);
    QCOMPARE(explanationHeading->palette().color(QPalette::Base), buttonFace);

    // Every caption fits its box in the font the window really uses.
    for (const char* name : {"lblHitRate", "lblFalseAlarm", "lblBaseRate"}) {
        const auto* label = part<QLabel>(name);
        QVERIFY(label);
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(), name);
    }
    const auto* check = part<QCheckBox>("chkBaseRate");
    QVERIFY(check->sizeHint().width() <= check->width());
    for (const char* name : {"cmdDoIt", "cmdClearAll", "cmdExit", "cmdCredits"}) {
        const auto* button = part<QPushButton>(name);
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&'))) < button->width() - 8,
            name);
    }
    const QFontMetrics explanationMetrics(explanation->font());
    int longest = 0;
    for (const QString& line : explanationText.split(QLatin1Char('\n')))
        longest = std::max(longest, explanationMetrics.horizontalAdvance(line.trimmed()));
    QVERIFY(longest <= explanation->viewport()->width() - 2);
    QVERIFY(explanation->document()->size().height() <= explanation->viewport()->height());
}

// clang-format off
void TestMainWindow::accessibleNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("hit rate") << "txtHitRate" << "What is the hit rate of the device (e.g., PDS = 0.42)?";
    QTest::newRow("false alarm") << "txtFalseAlarm" << "What is the false alarm rate of the device (e.g., PDS = 0.11)?";
    QTest::newRow("base rate")
        << "txtBaseRate" << "What is the base rate of the phenomenon in the community (e.g., female adult rape = 0.32)?";
    QTest::newRow("result") << "txtResult" << "Result";
    QTest::newRow("explanation heading") << "txtExplanation_1" << "Explanation heading";
    QTest::newRow("explanation") << "txtExplanation_0" << "Explanation";
    QTest::newRow("Do It") << "cmdDoIt" << "Do It";
    QTest::newRow("Start Again") << "cmdClearAll" << "Start Again";
    QTest::newRow("Exit") << "cmdExit" << "Exit";
    QTest::newRow("Credits") << "cmdCredits" << "Credits";
    QTest::newRow("check box") << "chkBaseRate" << "Tick here if you also have a base rate.";
}
// clang-format on

void TestMainWindow::accessibleNames()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    auto* widget = part<QWidget>(control.toLatin1().constData());
    QVERIFY(widget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name).trimmed(), name);
}

void TestMainWindow::resizingMovesNothing()
{
    const auto controls = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QList<QRect> before;
    for (const QWidget* control : controls)
        before << control->geometry();
    window->resize(900, 700);
    QTRY_COMPARE(window->size(), QSize(900, 700));
    for (int i = 0; i < controls.size(); ++i)
        QCOMPARE(controls[i]->geometry(), before[i]);
}

void TestMainWindow::exitClosesTheWindow()
{
    auto* exit = part<QPushButton>("cmdExit");
    QVERIFY(exit);
    QVERIFY(window->testAttribute(Qt::WA_QuitOnClose)); // closing the only window ends the program
    QTest::mouseClick(exit, Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QVERIFY(messages.empty()); // no confirmation asked
}

// clang-format off
void TestMainWindow::altAndSuperNeverTypeInAnyBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("hit rate") << "txtHitRate";
    QTest::newRow("result") << "txtResult";
    QTest::newRow("explanation") << "txtExplanation_0";
    QTest::newRow("explanation heading") << "txtExplanation_1";
}
// clang-format on

void TestMainWindow::altAndSuperNeverTypeInAnyBox()
{
    QFETCH(QString, box);
    auto* widget = window->findChild<QWidget*>(box);
    QVERIFY(widget);
    const auto textOf = [widget] {
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            return line->text();
        return qobject_cast<QPlainTextEdit*>(widget)->toPlainText();
    };
    const QString before = textOf();
    widget->setFocus();
    QWindow* handle = window->windowHandle();
    for (const Qt::Key key : {Qt::Key_Q, Qt::Key_W, Qt::Key_1, Qt::Key_Period})
        QTest::keyClick(handle, key, Qt::AltModifier);
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Period, Qt::Key_Minus})
        QTest::keyClick(handle, key, Qt::MetaModifier);
    QCOMPARE(textOf(), before);
}

void TestMainWindow::enterPressesTheFocusedButton()
{
    auto* doIt = part<QPushButton>("cmdDoIt");
    auto* clearAll = part<QPushButton>("cmdClearAll");
    auto* check = part<QCheckBox>("chkBaseRate");
    auto* result = part<QPlainTextEdit>("txtResult");
    QVERIFY(doIt && clearAll && check && result);
    typeInto(part<QLineEdit>("txtHitRate"), QStringLiteral("0.42"));
    typeInto(part<QLineEdit>("txtFalseAlarm"), QStringLiteral("0.11"));

    QWindow* handle = window->windowHandle();
    check->setFocus();
    QTest::keyClick(handle, Qt::Key_Return); // a check box is not pressed by Enter
    QCOMPARE(check->checkState(), Qt::Unchecked);
    QVERIFY(result->toPlainText().isEmpty());

    doIt->setFocus();
    QTest::keyClick(handle, Qt::Key_Return);
    QCOMPARE(result->toPlainText(), dPrimeReport);
    clearAll->setFocus();
    QTest::keyClick(handle, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(result->toPlainText().isEmpty());
    QVERIFY(messages.empty());
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
