#pragma once

class QWidget;

namespace varnelle {

// Places a top-level window in the middle of the screen it is on.
void centreOnScreen(QWidget& window);

} // namespace varnelle
