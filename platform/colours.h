#pragma once

#include <cstdint>

class QColor;
class QWidget;

namespace varnelle {

// Colours as the window designs give them: 0x00BBGGRR, or 0x800000nn for
// the system colour with index nn.
using ColourValue = std::uint32_t;

namespace colours {
constexpr ColourValue white = 0x00FFFFFF;
constexpr ColourValue black = 0x00000000;
constexpr ColourValue blue = 0x00FF0000;
constexpr ColourValue buttonFace = 0x8000000F;
constexpr ColourValue inactiveCaptionText = 0x80000013;
constexpr ColourValue windowBackground = 0x80000005;
constexpr ColourValue windowText = 0x80000008;
} // namespace colours

// The Qt colour for a value; system colours come from the application palette.
QColor toQColor(ColourValue value);

// A control's background and text colour, as its type paints them: the
// editing area of a text box, the face of anything else.
void setBackColor(QWidget& control, ColourValue value);
void setForeColor(QWidget& control, ColourValue value);

} // namespace varnelle
