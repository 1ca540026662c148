#pragma once

class QWidget;

namespace varnelle {

// Finishes a window loaded from its design file, with what the file format
// cannot say itself:
// - where a stand-in replaces the designed font, its width fitted to the design;
// - the "BackColor" and "ForeColor" properties that the design gives the
//   window and its controls, as strings such as "0x8000000F";
// - multi-line text boxes with the narrow text margin of a Windows edit
//   control, so that designed text fits its box.
void applyFormDesign(QWidget& window);

} // namespace varnelle
