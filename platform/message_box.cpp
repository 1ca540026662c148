#include "platform/message_box.h"

#include <QMessageBox>

#include <utility>

namespace varnelle {

namespace {

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case message_box_style::critical:
        return QMessageBox::Critical;
    case message_box_style::question:
        return QMessageBox::Question;
    case message_box_style::exclamation:
        return QMessageBox::Warning;
    case message_box_style::information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int showQtMessageBox(const MessageBoxRequest& request)
{
    QMessageBox box(iconOf(request.style), request.title, request.prompt, QMessageBox::Ok, request.owner);
    box.exec();
    return messageBoxOk;
}

MessageBoxPresenter& presenter()
{
    static MessageBoxPresenter current;
    return current;
}

} // namespace

int MsgBox(QWidget* owner, const QString& prompt, int style, const QString& title)
{
    const MessageBoxRequest request{owner, prompt, style, title};
    return presenter() ? presenter()(request) : showQtMessageBox(request);
}

MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter replacement)
{
    return std::exchange(presenter(), std::move(replacement));
}

} // namespace varnelle
