#pragma once

class QString;

namespace varnelle {

// Asks the desktop to open a web address in the user's browser. Whether
// anything opens is not reported.
void openWebAddress(const QString& address);

} // namespace varnelle
