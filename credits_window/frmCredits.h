#pragma once

#include "ui_frmCredits.h"

#include <QDialog>

// The credits and terms of use, with links to the author's page and the
// maker's web site. It closes only by its close box.
class frmCredits : public QDialog {
    Q_OBJECT

public:
    explicit frmCredits(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdOrlix_Click();
    void cmdMorvathWebsite_Click();

    Ui::frmCredits ui;
};
