#include "platform/desktop_key_rules.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

namespace varnelle {

namespace {

bool isTextBox(const QObject* object)
{
    return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QPlainTextEdit*>(object) ||
        qobject_cast<const QTextEdit*>(object);
}

// Alt or Super held with a key that carries a character. Ctrl+Alt is AltGr.
bool isAccessKeyCharacter(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    const bool alt = modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier);
    const bool super = modifiers.testFlag(Qt::MetaModifier);
    if (!alt && !super)
        return false;
    const QString text = key.text();
    return !text.isEmpty() && !(text.size() == 1 && text.front().unicode() < 0x20);
}

bool isEnter(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers others = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && others == Qt::NoModifier;
}

// A widget whose value the wheel changes: a list, a spin box or a slider.
QWidget* valueWidget(QObject* object)
{
    if (qobject_cast<QComboBox*>(object) || qobject_cast<QAbstractSpinBox*>(object) ||
        (qobject_cast<QAbstractSlider*>(object) && !qobject_cast<QScrollBar*>(object)))
        return static_cast<QWidget*>(object);
    return nullptr;
}

// Qt gives a widget of Qt::WheelFocus the focus before the wheel reaches
// it, which would let the wheel through at once.
void refuseWheelFocus(QWidget* widget)
{
    if (widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
}

} // namespace

bool DesktopKeyRules::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        if (QWidget* widget = valueWidget(watched))
            refuseWheelFocus(widget);
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Wheel) {
        if (QWidget* widget = valueWidget(watched); widget && !widget->hasFocus()) {
            event->ignore(); // passed on to what holds it: a scrolling panel scrolls
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto& key = *static_cast<const QKeyEvent*>(event);
    if (isTextBox(watched) && isAccessKeyCharacter(key))
        return true; // reached no access key: swallowed, not typed
    if (auto* button = qobject_cast<QPushButton*>(watched); button && isEnter(key) && button->hasFocus()) {
        button->click();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void installDesktopKeyRules(QCoreApplication& application)
{
    if (application.findChild<DesktopKeyRules*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new DesktopKeyRules(&application));
    for (QWidget* widget : QApplication::allWidgets()) // polished before the rules were there
        if (QWidget* chosen = valueWidget(widget))
            refuseWheelFocus(chosen);
}

} // namespace varnelle
