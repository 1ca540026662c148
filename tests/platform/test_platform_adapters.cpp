// The adapters between Qt and the program: key codes, the key filter and colours.
#include "platform/colours.h"
#include "platform/desktop_key_rules.h"
#include "platform/graphical_session.h"
#include "platform/key_codes.h"
#include "platform/key_press_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

class TestPlatformAdapters : public QObject {
    Q_OBJECT

private slots:
    void keyCodes_data();
    void keyCodes();
    void filterSeesTypedCharactersOnly();
    void altAndSuperNeverTypeInAnyTextBox();
    void enterPressesTheFocusedButtonOnly();
    void missingDisplayIsToldPlainly_data();
    void missingDisplayIsToldPlainly();
    void colourValues_data();
    void colourValues();
    void colourRolesFollowTheControl();
};

// clang-format off
void TestPlatformAdapters::keyCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code"); // -1: no character, the key does not reach the handler

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("digit") << int(Qt::Key_4) << none << "4" << 52;
    QTest::newRow("point") << int(Qt::Key_Period) << none << "." << 46;
    QTest::newRow("keypad digit") << int(Qt::Key_7) << int(Qt::KeypadModifier) << "7" << 55;
    QTest::newRow("letter") << int(Qt::Key_A) << none << "a" << 97;
    QTest::newRow("shifted letter") << int(Qt::Key_A) << int(Qt::ShiftModifier) << "A" << 65;
    QTest::newRow("minus") << int(Qt::Key_Minus) << none << "-" << 45;
    QTest::newRow("space") << int(Qt::Key_Space) << none << " " << 32;
    QTest::newRow("accented letter") << int(Qt::Key_Eacute) << none << QString(QChar(0xE9)) << 0xE9;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b" << 8;
    QTest::newRow("Return") << int(Qt::Key_Return) << none << "\r" << 13;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << 13;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "\x1b" << 27;
    QTest::newRow("Ctrl+V, X11 text") << int(Qt::Key_V) << ctrl << "\x16" << 22;
    QTest::newRow("Ctrl+V, test text") << int(Qt::Key_V) << ctrl << "v" << 22;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << "\x03" << 3;
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << ctrl << "" << 24;
    QTest::newRow("Ctrl+Shift+A") << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::ShiftModifier) << "A" << 1;
    QTest::newRow("Ctrl+Backspace") << int(Qt::Key_Backspace) << ctrl << "" << 127;
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << ctrl << "1" << -1;
    QTest::newRow("Delete, X11 text") << int(Qt::Key_Delete) << none << "\x7f" << -1;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << "\t" << -1;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << "" << -1;
    QTest::newRow("Home") << int(Qt::Key_Home) << none << "" << -1;
    QTest::newRow("F1") << int(Qt::Key_F1) << none << "" << -1;
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "" << -1;
    QTest::newRow("Alt+D") << int(Qt::Key_D) << int(Qt::AltModifier) << "d" << -1;
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "" << -1;
    QTest::newRow("surrogate half") << int(Qt::Key_unknown) << none << QString(QChar(0xD83D)) << 0xFFFD;
    QTest::newRow("emoji, two UTF-16 units") << int(Qt::Key_unknown) << none << QString::fromUtf8("\xF0\x9F\x98\x80") << 0x1F600;
    QTest::newRow("double-struck digit zero") << int(Qt::Key_unknown) << none << QString::fromUtf8("\xF0\x9D\x9F\x98") << 0x1D7D8;
    QTest::newRow("two characters at once") << int(Qt::Key_unknown) << none << "1x" << 0xFFFD;
    QTest::newRow("Super+A") << int(Qt::Key_A) << int(Qt::MetaModifier) << "a" << -1;
    QTest::newRow("Super+.") << int(Qt::Key_Period) << int(Qt::MetaModifier) << "." << -1;
    QTest::newRow("AltGr as Ctrl+Alt types") << int(Qt::Key_Q) << int(Qt::ControlModifier | Qt::AltModifier) << "@" << 64;
}
// clang-format on

void TestPlatformAdapters::keyCodes()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, code);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(varnelle::keyAsciiOf(event).value_or(-1), code);
}

void TestPlatformAdapters::filterSeesTypedCharactersOnly()
{
    QLineEdit box;
    QList<int> seen;
    new varnelle::KeyPressFilter(box, [&](int& keyAscii) {
        seen << keyAscii;
        if (keyAscii == 'x')
            keyAscii = 0;
    });
    QVERIFY(!box.testAttribute(Qt::WA_InputMethodEnabled));

    const auto press = [&](int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&box, &event);
    };
    press(Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    press(Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); // cancelled
    press(Qt::Key_Home, Qt::NoModifier, QString()); // reaches the box, not the handler
    press(Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    QCOMPARE(seen, (QList<int>{'1', 'x', '2'}));
    QCOMPARE(box.text(), QStringLiteral("21"));
}

void TestPlatformAdapters::altAndSuperNeverTypeInAnyTextBox()
{
    varnelle::installDesktopKeyRules(*qApp);
    varnelle::installDesktopKeyRules(*qApp); // a second call adds nothing
    QCOMPARE(qApp->findChildren<varnelle::DesktopKeyRules*>().size(), 1);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLineEdit(&window);
    auto* text = new QPlainTextEdit(&window);
    auto* button = new QPushButton(QStringLiteral("&Do It"), &window);
    layout->addWidget(line);
    layout->addWidget(text);
    layout->addWidget(button);
    QSignalSpy clicked(button, &QPushButton::clicked);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Through the window, as the window system delivers keys, so that access keys are looked up.
    QWindow* handle = window.windowHandle();
    for (QWidget* box : {static_cast<QWidget*>(line), static_cast<QWidget*>(text)}) {
        box->setFocus();
        QTest::keyClick(handle, Qt::Key_Q, Qt::AltModifier);
        QTest::keyClick(handle, Qt::Key_W, Qt::AltModifier);
        QTest::keyClick(handle, Qt::Key_A, Qt::MetaModifier);
        QTest::keyClick(handle, Qt::Key_Period, Qt::MetaModifier);
        QTest::keyClick(handle, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier); // AltGr: types
        const int before = static_cast<int>(clicked.count());
        QTest::keyClick(handle, Qt::Key_D, Qt::AltModifier); // the access key: presses Do It, types nothing
        QTRY_COMPARE(clicked.count(), before + 1); // an access key animates the press first
    }
    QCOMPARE(line->text(), QStringLiteral("q"));
    QCOMPARE(text->toPlainText(), QStringLiteral("q"));
}

void TestPlatformAdapters::enterPressesTheFocusedButtonOnly()
{
    varnelle::installDesktopKeyRules(*qApp);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLineEdit(&window);
    auto* first = new QPushButton(QStringLiteral("First"), &window);
    auto* second = new QPushButton(QStringLiteral("Second"), &window);
    layout->addWidget(line);
    layout->addWidget(first);
    layout->addWidget(second);
    QSignalSpy firstClicked(first, &QPushButton::clicked);
    QSignalSpy secondClicked(second, &QPushButton::clicked);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QWindow* handle = window.windowHandle();
    line->setFocus();
    QTest::keyClick(handle, Qt::Key_Return);
    QCOMPARE(firstClicked.count() + secondClicked.count(), 0);
    second->setFocus();
    QTest::keyClick(handle, Qt::Key_Return);
    QTest::keyClick(handle, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(secondClicked.count(), 2);
    QTest::keyClick(handle, Qt::Key_Return, Qt::ShiftModifier); // not plain Enter
    QCOMPARE(secondClicked.count(), 2);
    QCOMPARE(firstClicked.count(), 0);
}

void TestPlatformAdapters::missingDisplayIsToldPlainly_data()
{
    // null: the variable is not set. A Wayland socket named "live" answers,
    // one named "gone" does not; ":4093" is an X display that nothing serves.
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QStringList>("told"); // empty: nothing to tell, the program starts

    const QByteArray unset;
    const QStringList none;
    const QString hint = QStringLiteral("  xvfb-run build/app/varnelle\n");
    QTest::newRow("nothing set") << unset << unset << unset
                                 << QStringList{
                                        "No graphical session was found: neither DISPLAY nor WAYLAND_DISPLAY is set.",
                                        hint};
    QTest::newRow("Wayland answers") << unset << QByteArray("live") << unset << none;
    QTest::newRow("Wayland by its path") << unset << QByteArray("<folder>/live") << unset << none;
    QTest::newRow("Wayland gone")
        << unset << QByteArray("gone") << unset
        << QStringList{"No graphical session answers:",
               "WAYLAND_DISPLAY is \"gone\", but no Wayland compositor answers at <folder>/gone.", hint};
    QTest::newRow("X gone") << QByteArray(":4093") << unset << unset
                            << QStringList{"DISPLAY is \":4093\", but no X server there accepts a connection.", hint};
    QTest::newRow("X gone, Wayland answers") << QByteArray(":4093") << QByteArray("live") << unset << none;
    QTest::newRow("both gone") << QByteArray(":4093") << QByteArray("gone") << unset
                               << QStringList{"DISPLAY is \":4093\"", "WAYLAND_DISPLAY is \"gone\"", hint};
    QTest::newRow("not a display's name") << QByteArray("nonsense") << unset << unset
                                          << QStringList{"DISPLAY is \"nonsense\", which is not the name of a display"};
    QTest::newRow("offscreen chosen") << QByteArray(":4093") << unset << QByteArray("offscreen") << none;
    QTest::newRow("offscreen after xcb") << unset << unset << QByteArray("xcb;offscreen") << none;
    QTest::newRow("xcb chosen, Wayland not tried")
        << QByteArray(":4093") << QByteArray("live") << QByteArray("xcb")
        << QStringList{"DISPLAY is \":4093\"", "QT_QPA_PLATFORM is \"xcb\"", hint};
    QTest::newRow("xcb chosen, no DISPLAY")
        << unset << unset << QByteArray("xcb") << QStringList{"DISPLAY is not set."};
    QTest::newRow("Wayland chosen, X not tried")
        << unset << QByteArray("gone") << QByteArray("wayland")
        << QStringList{"WAYLAND_DISPLAY is \"gone\"", "  env -u QT_QPA_PLATFORM xvfb-run build/app/varnelle\n"};
    QTest::newRow("Wayland chosen, its default socket")
        << unset << unset << QByteArray("wayland")
        << QStringList{"WAYLAND_DISPLAY is not set, but no Wayland compositor answers at <folder>/wayland-0."};
}

void TestPlatformAdapters::missingDisplayIsToldPlainly()
{
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, platform);
    QFETCH(QStringList, told);

    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QLocalServer compositor; // listens, as a compositor's socket does
    QVERIFY(compositor.listen(folder.filePath(QStringLiteral("live"))));
    const auto inFolder = [&folder](QByteArray text) { return text.replace("<folder>", folder.path().toUtf8()); };

    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"};
    std::vector<QByteArray> saved;
    for (const char* name : names)
        saved.push_back(qgetenv(name));
    const QByteArray values[] = {display, inFolder(wayland), {}, platform, folder.path().toUtf8()};
    for (std::size_t i = 0; i < std::size(names); ++i)
        values[i].isNull() ? qunsetenv(names[i]) : qputenv(names[i], values[i]);
    const auto message = varnelle::missingDisplayMessage("build/app/varnelle");
    for (std::size_t i = 0; i < std::size(names); ++i)
        saved[i].isNull() ? qunsetenv(names[i]) : qputenv(names[i], saved[i]);

    if (told.isEmpty()) {
        QVERIFY2(!message, message ? message->c_str() : "");
        return;
    }
    QVERIFY(message);
    const QString text = QString::fromStdString(*message);
    for (const QString& part : told)
        QVERIFY2(text.contains(QString::fromUtf8(inFolder(part.toUtf8()))), qPrintable(text));
}

void TestPlatformAdapters::colourValues_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<QColor>("colour");
    const QPalette palette = QApplication::palette();
    QTest::newRow("blue is 0x00FF0000") << uint(varnelle::colours::blue) << QColor(0, 0, 255);
    QTest::newRow("red is 0x000000FF") << 0x0000FFu << QColor(255, 0, 0);
    QTest::newRow("mixed") << 0x00336699u << QColor(0x99, 0x66, 0x33);
    QTest::newRow("white") << uint(varnelle::colours::white) << QColor(Qt::white);
    QTest::newRow("black") << uint(varnelle::colours::black) << QColor(Qt::black);
    QTest::newRow("button face") << uint(varnelle::colours::buttonFace) << palette.color(QPalette::Button);
    QTest::newRow("inactive caption text")
        << uint(varnelle::colours::inactiveCaptionText) << palette.color(QPalette::Disabled, QPalette::WindowText);
    QTest::newRow("window") << uint(varnelle::colours::windowBackground) << palette.color(QPalette::Base);
    QTest::newRow("window text") << uint(varnelle::colours::windowText) << palette.color(QPalette::Text);
}
// clang-format on

void TestPlatformAdapters::colourValues()
{
    QFETCH(uint, value);
    QFETCH(QColor, colour);
    QCOMPARE(varnelle::toQColor(value), colour);
}

void TestPlatformAdapters::colourRolesFollowTheControl()
{
    QWidget window;
    auto* box = new QLineEdit(&window);
    auto* label = new QLabel(&window);
    varnelle::setBackColor(*box, varnelle::colours::white);
    varnelle::setForeColor(*box, varnelle::colours::blue);
    varnelle::setForeColor(*label, varnelle::colours::black);
    box->setEnabled(false); // a disabled box keeps the colour it was given
    QCOMPARE(box->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::white));
    QCOMPARE(box->palette().color(QPalette::Text), QColor(0, 0, 255));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
}

QTEST_MAIN(TestPlatformAdapters)
#include "test_platform_adapters.moc"
