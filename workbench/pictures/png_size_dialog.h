#pragma once

#include "workbench/pictures/picture_export.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace varnelle::workbench {

// Asks how large a picture to make: a size on paper and the dots per inch
// (16 × 12 cm at 300 dpi unless changed), or a width in pixels of the
// paper's shape; and says how many pixels that makes.
class PngSizeDialog : public QDialog {
    Q_OBJECT

public:
    explicit PngSizeDialog(const PngSize& size, QWidget* parent = nullptr);

    PngSize size() const;

private:
    void update();

    QComboBox* kind_ = nullptr;
    QDoubleSpinBox* widthCm_ = nullptr;
    QDoubleSpinBox* heightCm_ = nullptr;
    QSpinBox* dotsPerInch_ = nullptr;
    QSpinBox* widthPixels_ = nullptr;
    QLabel* result_ = nullptr;
};

} // namespace varnelle::workbench
