#pragma once

#include <QObject>

class QCoreApplication;

namespace varnelle {

// The desktop's rule for the mouse wheel over a list, a spin box or a
// slider: it changes the value only once the widget has the keyboard focus
// (a click or Tab gives it). Without the focus the wheel passes to what holds
// the widget, so that scrolling a panel past its lists never changes a
// choice. Such widgets also stop taking the focus from the wheel alone.
// Scroll bars keep the wheel: scrolling is what they are for.
class WheelNeedsFocus : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the rule on the application, for every widget there is and every
// one made later; later calls do nothing.
void installWheelNeedsFocus(QCoreApplication& application);

} // namespace varnelle
