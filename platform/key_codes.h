#pragma once

#include <optional>

class QKeyEvent;

namespace varnelle {

// The character code that a key press types, as a Windows text box receives
// it in its key-press event: printable characters give their code,
// Backspace 8, Enter 13, Escape 27 and Ctrl with a letter 1 to 26 (so
// Ctrl+C, Ctrl+V and Ctrl+X give 3, 22 and 24). Keys that type no character
// (arrows, Home, End, Delete, Tab, function keys, Alt combinations, Shift+Insert)
// give nothing.
std::optional<int> keyAsciiOf(const QKeyEvent& event);

} // namespace varnelle
