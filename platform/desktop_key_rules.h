#pragma once

#include <QObject>

class QCoreApplication;

namespace varnelle {

// The keyboard conventions of the desktop the windows were designed on, and
// its rule for the mouse wheel, applied to every window of the program at
// once, to widgets made later as well:
// - Alt or Super with a character is an access key or a shortcut, never
//   typing: when no access key takes it, no text box receives it either.
//   (Ctrl+Alt is AltGr on some keyboards and types as usual.)
// - Enter, and the keypad's Enter, press the push button that has the focus.
//   Neither window has a default button, so Enter anywhere else presses none.
// - The wheel changes a list, a spin box or a slider only once it has the
//   keyboard focus (a click or Tab gives it; the wheel alone never does).
//   Without it the wheel passes to what holds the widget, so that scrolling
//   a panel past its lists never changes a choice. Scroll bars keep the wheel.
class DesktopKeyRules : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the rules on the application, once; later calls do nothing.
void installDesktopKeyRules(QCoreApplication& application);

} // namespace varnelle
