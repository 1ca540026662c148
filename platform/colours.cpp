#include "platform/colours.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace varnelle {

namespace {

QColor systemColour(unsigned index)
{
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 0x05: // window background
        return palette.color(QPalette::Active, QPalette::Base);
    case 0x08: // window text
        return palette.color(QPalette::Active, QPalette::Text);
    case 0x0F: // button face
        return palette.color(QPalette::Active, QPalette::Button);
    case 0x12: // button text
        return palette.color(QPalette::Active, QPalette::ButtonText);
    case 0x13: // inactive caption text: a greyed look
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    default:
        return palette.color(QPalette::Active, QPalette::Window);
    }
}

bool isTextBox(const QWidget& control)
{
    return qobject_cast<const QLineEdit*>(&control) || qobject_cast<const QAbstractScrollArea*>(&control);
}

void setPaletteColour(QWidget& control, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = control.palette();
    palette.setColor(role, colour); // every colour group: enabled or not, the colour stays
    control.setPalette(palette);
}

} // namespace

QColor toQColor(ColourValue value)
{
    if ((value & 0xFF000000u) == 0x80000000u)
        return systemColour(value & 0xFFu);
    return {static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
        static_cast<int>((value >> 16) & 0xFFu)};
}

void setBackColor(QWidget& control, ColourValue value)
{
    if (isTextBox(control)) {
        setPaletteColour(control, QPalette::Base, toQColor(value));
    } else {
        setPaletteColour(control, QPalette::Window, toQColor(value));
        control.setAutoFillBackground(true);
    }
}

void setForeColor(QWidget& control, ColourValue value)
{
    setPaletteColour(control, isTextBox(control) ? QPalette::Text : QPalette::WindowText, toQColor(value));
}

} // namespace varnelle
