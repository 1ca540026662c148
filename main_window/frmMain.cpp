#include "main_window/frmMain.h"

#include "calculation/calculation_run.h"
#include "credits_window/frmCredits.h"
#include "main_window/entry_rules.h"
#include "platform/check_box_value.h"
#include "platform/colours.h"
#include "platform/fonts.h"
#include "platform/form_design.h"
#include "platform/key_press_filter.h"
#include "platform/message_box.h"
#include "platform/window_placement.h"

#include <variant>

using namespace varnelle;

frmMain::frmMain(QWidget* parent)
    : QWidget(parent)
{
    substituteDesignFonts();
    ui.setupUi(this);
    applyFormDesign(*this);
    centreOnScreen(*this);
    ui.txtHitRate->setFocus(); // the box the user starts in

    connect(ui.cmdDoIt, &QPushButton::clicked, this, &frmMain::cmdDoIt_Click);
    connect(ui.cmdClearAll, &QPushButton::clicked, this, &frmMain::cmdClearAll_Click);
    connect(ui.cmdExit, &QPushButton::clicked, this, &frmMain::cmdExit_Click);
    connect(ui.cmdCredits, &QPushButton::clicked, this, &frmMain::cmdCredits_Click);
    connect(ui.chkBaseRate, &QCheckBox::stateChanged, this, &frmMain::chkBaseRate_Click);
    new KeyPressFilter(*ui.txtHitRate, [this](int& KeyAscii) { txtHitRate_KeyPress(KeyAscii); });
    new KeyPressFilter(*ui.txtFalseAlarm, [this](int& KeyAscii) { txtFalseAlarm_KeyPress(KeyAscii); });
    new KeyPressFilter(*ui.txtBaseRate, [this](int& KeyAscii) { txtBaseRate_KeyPress(KeyAscii); });
}

void frmMain::cmdDoIt_Click()
{
    ui.txtResult->setPlainText(QString());
    const RunOutcome outcome = runCalculation(checkBoxValue(*ui.chkBaseRate), ui.txtHitRate->text().toStdString(),
        ui.txtFalseAlarm->text().toStdString(), ui.txtBaseRate->text().toStdString());
    if (const auto* error = std::get_if<InputError>(&outcome)) {
        MsgBox(this, QString::fromStdString(error->prompt), message_box_style::okOnly | message_box_style::information,
            QString::fromStdString(error->title));
        return;
    }
    setForeColor(*ui.txtResult, colours::blue);
    ui.txtResult->setPlainText(QString::fromStdString(std::get<Report>(outcome).text));
}

void frmMain::cmdClearAll_Click()
{
    // Every text box of the window, in the window's own order.
    for (QObject* control : children()) {
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->setText(QString());
        else if (auto* box = qobject_cast<QPlainTextEdit*>(control))
            box->setPlainText(QString());
    }
}

void frmMain::cmdExit_Click()
{
    close();
}

void frmMain::cmdCredits_Click()
{
    if (!credits)
        credits = new frmCredits(this);
    credits->exec();
}

void frmMain::chkBaseRate_Click()
{
    if (checkBoxValue(*ui.chkBaseRate) == 1) {
        ui.txtBaseRate->setEnabled(true);
        setBackColor(*ui.txtBaseRate, colours::white);
        setForeColor(*ui.lblBaseRate, colours::black);
    } else {
        ui.txtBaseRate->setEnabled(false);
        setBackColor(*ui.txtBaseRate, colours::buttonFace);
        setForeColor(*ui.lblBaseRate, colours::inactiveCaptionText);
    }
}

void frmMain::txtHitRate_KeyPress(int& KeyAscii)
{
    filterRateKey(KeyAscii, ui.txtHitRate->text());
}

void frmMain::txtFalseAlarm_KeyPress(int& KeyAscii)
{
    filterRateKey(KeyAscii, ui.txtFalseAlarm->text());
}

void frmMain::txtBaseRate_KeyPress(int& KeyAscii)
{
    filterRateKey(KeyAscii, ui.txtBaseRate->text());
}
