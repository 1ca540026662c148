#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace varnelle {

// Lets a handler see each character typed into a text box before the box
// does. The handler takes the character code by reference (see keyAsciiOf)
// and may set it to 0 to cancel the key. Keys that type no character pass
// untouched. The filter belongs to the box it watches.
class KeyPressFilter : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(int& keyAscii)>;

    KeyPressFilter(QWidget& textBox, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler handler_;
};

} // namespace varnelle
