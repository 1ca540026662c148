#include "platform/key_codes.h"

#include <QKeyEvent>

namespace varnelle {

namespace {

constexpr int backspace = 8;
constexpr int carriageReturn = 13;
constexpr int lineFeed = 10;
constexpr int escape = 27;
constexpr int del = 127;

// Ctrl with a key: the control character it types, if any.
std::optional<int> controlCharacter(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    switch (key) {
    case Qt::Key_BracketLeft:
        return 27;
    case Qt::Key_Backslash:
        return 28;
    case Qt::Key_BracketRight:
        return 29;
    case Qt::Key_Backspace:
        return del;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return lineFeed;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<int> keyAsciiOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::MetaModifier);
    if (alt)
        return std::nullopt; // menu and access keys, not typing
    if (control)
        return controlCharacter(event.key());

    switch (event.key()) {
    case Qt::Key_Backspace:
        return backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return carriageReturn;
    case Qt::Key_Escape:
        return escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return std::nullopt;
    default:
        break;
    }

    // A printable character: one UTF-16 unit, not a control character.
    const QString text = event.text();
    if (text.size() != 1)
        return std::nullopt;
    const char16_t unit = text.front().unicode();
    if (unit < 0x20 || unit == del || (unit >= 0x80 && unit < 0xA0) || QChar::isSurrogate(unit))
        return std::nullopt;
    return static_cast<int>(unit);
}

} // namespace varnelle
