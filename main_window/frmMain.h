#pragma once

#include "ui_frmMain.h"

#include <QWidget>

class frmCredits;

// The calculator's main window.
class frmMain : public QWidget {
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);

private:
    void cmdDoIt_Click();
    void cmdClearAll_Click();
    void cmdExit_Click();
    void cmdCredits_Click();
    void chkBaseRate_Click();
    void txtHitRate_KeyPress(int& KeyAscii);
    void txtFalseAlarm_KeyPress(int& KeyAscii);
    void txtBaseRate_KeyPress(int& KeyAscii);

    Ui::frmMain ui;
    frmCredits* credits = nullptr; // made on first use, kept while the program runs
};
