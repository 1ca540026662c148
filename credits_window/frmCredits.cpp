#include "credits_window/frmCredits.h"

#include "platform/desktop_shell.h"
#include "platform/fonts.h"
#include "platform/form_design.h"

#include <QKeyEvent>

using namespace varnelle;

frmCredits::frmCredits(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    substituteDesignFonts();
    ui.setupUi(this);
    applyFormDesign(*this);

    connect(ui.cmdOrlix, &QPushButton::clicked, this, &frmCredits::cmdOrlix_Click);
    connect(ui.cmdMorvathWebsite, &QPushButton::clicked, this, &frmCredits::cmdMorvathWebsite_Click);
}

void frmCredits::showEvent(QShowEvent* event)
{
    ui.Text1->setFocus(); // every opening starts at the terms of use
    QDialog::showEvent(event);
}

void frmCredits::keyPressEvent(QKeyEvent* event)
{
    // Escape would reject the dialog; only the close box closes it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmCredits::cmdOrlix_Click()
{
    openWebAddress(ui.cmdOrlix->text()); // the button shows the author's address
}

void frmCredits::cmdMorvathWebsite_Click()
{
    openWebAddress(QStringLiteral("https://www.morvath.example/"));
}
