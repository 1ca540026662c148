#include "workbench/pictures/png_size_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

namespace varnelle::workbench {

PngSizeDialog::PngSizeDialog(const PngSize& size, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Size of the PNG"));
    auto* form = new QFormLayout(this);
    kind_ = new QComboBox(this);
    kind_->addItems({tr("width on paper"), tr("width in pixels")});
    kind_->setCurrentIndex(size.inPixels ? 1 : 0);
    widthCm_ = new QDoubleSpinBox(this);
    widthCm_->setRange(1, 100);
    widthCm_->setDecimals(1);
    widthCm_->setSuffix(tr(" cm"));
    widthCm_->setValue(size.widthCm);
    heightCm_ = new QDoubleSpinBox(this);
    heightCm_->setRange(1, 100);
    heightCm_->setDecimals(1);
    heightCm_->setSuffix(tr(" cm"));
    heightCm_->setValue(size.heightCm);
    dotsPerInch_ = new QSpinBox(this);
    dotsPerInch_->setRange(72, 1200);
    dotsPerInch_->setSuffix(tr(" dpi"));
    dotsPerInch_->setValue(size.dotsPerInch);
    widthPixels_ = new QSpinBox(this);
    widthPixels_->setRange(100, 20000);
    widthPixels_->setSuffix(tr(" pixels"));
    widthPixels_->setValue(size.widthPixels);
    result_ = new QLabel(this);
    const auto labelled = [this](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        return label;
    };
    form->addRow(labelled(tr("&Size given as"), kind_), kind_);
    form->addRow(labelled(tr("&Width"), widthCm_), widthCm_);
    form->addRow(labelled(tr("&Height"), heightCm_), heightCm_);
    form->addRow(labelled(tr("&Resolution"), dotsPerInch_), dotsPerInch_);
    form->addRow(labelled(tr("Width in &pixels"), widthPixels_), widthPixels_);
    form->addRow(tr("Makes"), result_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(kind_, &QComboBox::currentIndexChanged, this, &PngSizeDialog::update);
    connect(widthCm_, &QDoubleSpinBox::valueChanged, this, &PngSizeDialog::update);
    connect(heightCm_, &QDoubleSpinBox::valueChanged, this, &PngSizeDialog::update);
    connect(dotsPerInch_, &QSpinBox::valueChanged, this, &PngSizeDialog::update);
    connect(widthPixels_, &QSpinBox::valueChanged, this, &PngSizeDialog::update);
    update();
}

PngSize PngSizeDialog::size() const
{
    PngSize size;
    size.inPixels = kind_->currentIndex() == 1;
    size.widthCm = widthCm_->value();
    size.heightCm = heightCm_->value();
    size.dotsPerInch = dotsPerInch_->value();
    size.widthPixels = widthPixels_->value();
    return size;
}

void PngSizeDialog::update()
{
    const PngSize chosen = size();
    widthCm_->setEnabled(!chosen.inPixels);
    dotsPerInch_->setEnabled(!chosen.inPixels);
    widthPixels_->setEnabled(chosen.inPixels);
    const QSize pixels = pngPixels(chosen);
    result_->setText(tr("%1 × %2 pixels").arg(pixels.width()).arg(pixels.height()));
}

} // namespace varnelle::workbench
