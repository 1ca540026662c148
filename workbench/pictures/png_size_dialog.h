#pragma once

#include "workbench/pictures/picture_export.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace varnelle::workbench {

// Asks how large a PNG to make: a width on paper and the dots per inch
// (16 cm at 300 dpi unless changed), or a width in pixels; and says how many
// pixels that makes for the picture on show.
class PngSizeDialog : public QDialog {
    Q_OBJECT

public:
    PngSizeDialog(const PngSize& size, QSizeF picture, QWidget* parent = nullptr);

    PngSize size() const;

private:
    void update();

    QSizeF picture_;
    QComboBox* kind_ = nullptr;
    QDoubleSpinBox* widthCm_ = nullptr;
    QSpinBox* dotsPerInch_ = nullptr;
    QSpinBox* widthPixels_ = nullptr;
    QLabel* result_ = nullptr;
};

} // namespace varnelle::workbench
