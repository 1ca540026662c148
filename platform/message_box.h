#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace varnelle {

// Message-box styles: the buttons are the low bits, the icon the next ones.
namespace message_box_style {
constexpr int okOnly = 0;
constexpr int critical = 16;
constexpr int question = 32;
constexpr int exclamation = 48;
constexpr int information = 64;
} // namespace message_box_style

constexpr int messageBoxOk = 1; // what MsgBox returns when OK is pressed

struct MessageBoxRequest {
    QWidget* owner = nullptr;
    QString prompt;
    int style = 0;
    QString title;
};

// Shows a modal message box over its owner and returns the button pressed.
// Only one OK button is offered; the style chooses the icon.
int MsgBox(QWidget* owner, const QString& prompt, int style, const QString& title);

// Tests replace how message boxes are shown; an empty presenter restores
// the real one. Returns the presenter that was in place.
using MessageBoxPresenter = std::function<int(const MessageBoxRequest&)>;
MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter replacement);

} // namespace varnelle
