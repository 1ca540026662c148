#pragma once

#include <QPushButton>

namespace varnelle {

// A push button whose caption wraps onto further lines when it is wider
// than the button, as on Windows.
class WordWrapButton : public QPushButton {
    Q_OBJECT

public:
    explicit WordWrapButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace varnelle
