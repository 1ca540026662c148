#pragma once

class QString;

namespace varnelle {

// The rate boxes take digits, one point and Backspace. Sets keyAscii to 0
// for any other character, and for a point when the box's text already holds
// one, wherever the point is and whatever is selected.
void filterRateKey(int& keyAscii, const QString& boxText);

} // namespace varnelle
