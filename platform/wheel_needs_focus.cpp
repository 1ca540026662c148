#include "platform/wheel_needs_focus.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>

namespace varnelle {

namespace {

// A widget whose value the wheel changes: a list, a spin box or a slider.
QWidget* valueWidget(QObject* object)
{
    if (qobject_cast<QComboBox*>(object) || qobject_cast<QAbstractSpinBox*>(object) ||
        (qobject_cast<QAbstractSlider*>(object) && !qobject_cast<QScrollBar*>(object)))
        return static_cast<QWidget*>(object);
    return nullptr;
}

// Qt gives a widget of Qt::WheelFocus the focus before the wheel reaches
// it, which would let the wheel through at once; a click or Tab still does.
void refuseWheelFocus(QWidget* widget)
{
    if (widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
}

} // namespace

bool WheelNeedsFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        if (QWidget* widget = valueWidget(watched))
            refuseWheelFocus(widget);
    } else if (event->type() == QEvent::Wheel) {
        if (QWidget* widget = valueWidget(watched); widget && !widget->hasFocus()) {
            event->ignore(); // passed on to what holds it: a scrolling panel scrolls
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void installWheelNeedsFocus(QCoreApplication& application)
{
    if (application.findChild<WheelNeedsFocus*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new WheelNeedsFocus(&application));
    // Widgets already polished have had their Polish event.
    for (QWidget* widget : QApplication::allWidgets())
        if (QWidget* chosen = valueWidget(widget))
            refuseWheelFocus(chosen);
}

} // namespace varnelle
