// Property: whatever keys are pressed in an entry box, short of a paste, its
// text holds only digits and at most one point.
#include "main_window/frmMain.h"
#include "platform/desktop_key_rules.h"

#include <QClipboard>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    const char* name;
};

QList<Key> keyboard()
{
    QList<Key> keys;
    for (char c = '0'; c <= '9'; ++c)
        keys.append({Qt::Key(Qt::Key_0 + (c - '0')), Qt::NoModifier, QString(QLatin1Char(c)), "digit"});
    for (int i = 0; i < 6; ++i) // points come up often, to press on the one-point rule
        keys.append({Qt::Key_Period, Qt::NoModifier, QStringLiteral("."), "."});
    keys.append({Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."), "keypad ."});
    keys.append({Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","), ","});
    keys.append({Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"), "-"});
    keys.append({Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"), "+"});
    keys.append({Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), "space"});
    keys.append({Qt::Key_E, Qt::NoModifier, QStringLiteral("e"), "e"});
    keys.append({Qt::Key_E, Qt::ShiftModifier, QStringLiteral("E"), "E"});
    keys.append({Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), "x"});
    keys.append({Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), "Enter"});
    keys.append({Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), "Tab"});
    keys.append({Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), "Backspace"});
    keys.append({Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), "Backspace"});
    keys.append({Qt::Key_Delete, Qt::NoModifier, QString(), "Delete"});
    keys.append({Qt::Key_Delete, Qt::NoModifier, QString(), "Delete"});
    keys.append({Qt::Key_Left, Qt::NoModifier, QString(), "Left"});
    keys.append({Qt::Key_Right, Qt::NoModifier, QString(), "Right"});
    keys.append({Qt::Key_Home, Qt::NoModifier, QString(), "Home"});
    keys.append({Qt::Key_End, Qt::NoModifier, QString(), "End"});
    keys.append({Qt::Key_Left, Qt::ShiftModifier, QString(), "Shift+Left"});
    keys.append({Qt::Key_Home, Qt::ShiftModifier, QString(), "Shift+Home"});
    keys.append({Qt::Key_End, Qt::ShiftModifier, QString(), "Shift+End"});
    keys.append({Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"), "Ctrl+A"});
    keys.append({Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"), "Ctrl+Z"});
    keys.append({Qt::Key_Y, Qt::ControlModifier, QStringLiteral("\x19"), "Ctrl+Y"});
    keys.append({Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x1a"), "Ctrl+Shift+Z"});
    keys.append({Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18"), "Ctrl+X"});
    keys.append({Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"), "Ctrl+C"});
    keys.append({Qt::Key_Backspace, Qt::ControlModifier, QString(), "Ctrl+Backspace"});
    keys.append({Qt::Key_Delete, Qt::ControlModifier, QString(), "Ctrl+Delete"});
    keys.append({Qt::Key_K, Qt::ControlModifier, QStringLiteral("\x0b"), "Ctrl+K"});
    keys.append({Qt::Key_Q, Qt::AltModifier, QStringLiteral("q"), "Alt+Q"});
    keys.append({Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), "Escape"});
    // The Super (Meta) key with a character, as X11 reports Super+A, Super+. and Super+-.
    keys.append({Qt::Key_A, Qt::MetaModifier, QStringLiteral("a"), "Super+A"});
    keys.append({Qt::Key_Period, Qt::MetaModifier, QStringLiteral("."), "Super+."});
    keys.append({Qt::Key_Minus, Qt::MetaModifier, QStringLiteral("-"), "Super+-"});
    keys.append({Qt::Key_5, Qt::MetaModifier | Qt::ShiftModifier, QStringLiteral("%"), "Super+Shift+5"});
    // Characters beyond the Basic Multilingual Plane, two UTF-16 units each:
    // an emoji and the double-struck digit zero; and a lone surrogate half.
    keys.append({Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xF0\x9F\x98\x80"), "emoji"});
    keys.append({Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xF0\x9D\x9F\x98"), "double-struck 0"});
    keys.append({Qt::Key_unknown, Qt::NoModifier, QString(QChar(0xD83D)), "surrogate half"});
    keys.append({Qt::Key_unknown, Qt::NoModifier, QStringLiteral("1x"), "two characters at once"});
    return keys;
}

} // namespace

class TestEntryKeysProperty : public QObject {
    Q_OBJECT

private slots:
    void randomKeysNeverLeaveARefusedText();
};

void TestEntryKeysProperty::randomKeysNeverLeaveARefusedText()
{
    bool seeded = false;
    const quint32 seed = qEnvironmentVariableIntValue("VARNELLE_PROPERTY_SEED", &seeded);
    QRandomGenerator random(seeded ? seed : 20121110u);
    const QList<Key> keys = keyboard();
    const QRegularExpression allowed(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    QGuiApplication::clipboard()->setText(QStringLiteral("-1.2.3abc")); // would be refused if it got in

    varnelle::installDesktopKeyRules(*qApp); // as the program does at start-up
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const char* boxes[] = {"txtHitRate", "txtFalseAlarm"};
    constexpr int sequences = 400;
    constexpr int keysPerSequence = 40;
    int pointsKept = 0;
    for (int sequence = 0; sequence < sequences; ++sequence) {
        auto* box = window.findChild<QLineEdit*>(QLatin1String(boxes[sequence % 2]));
        QVERIFY(box);
        box->clear();
        box->setFocus();
        QStringList pressed;
        for (int i = 0; i < keysPerSequence; ++i) {
            const Key& key = keys[static_cast<int>(random.bounded(static_cast<quint32>(keys.size())))];
            pressed << QLatin1String(key.name);
            QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
            QKeyEvent release(QEvent::KeyRelease, key.key, key.modifiers, key.text);
            QApplication::sendEvent(box, &press);
            QApplication::sendEvent(box, &release);
            QVERIFY2(allowed.match(box->text()).hasMatch(),
                qPrintable(QStringLiteral("seed %1, sequence %2: text \"%3\" after %4")
                               .arg(seeded ? seed : 20121110u)
                               .arg(sequence)
                               .arg(box->text(), pressed.join(QLatin1Char(' ')))));
        }
        pointsKept += box->text().contains(QLatin1Char('.'));
    }
    QVERIFY(pointsKept > sequences / 10); // the sequences did exercise the point rule
}

QTEST_MAIN(TestEntryKeysProperty)
#include "test_entry_keys_property.moc"
