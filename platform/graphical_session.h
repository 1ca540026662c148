#pragma once

#include <optional>
#include <string>

struct xcb_connection_t;

namespace varnelle {

// What to tell the user when a desktop program is started where it has no
// display to show its window on: neither DISPLAY nor WAYLAND_DISPLAY set, or
// set to a display on which no server answers, as over ssh once the
// connection that forwarded the display has closed. The message names each
// variable and its value and says how to get a virtual display. Nothing
// when a display answers or a Qt platform that needs none is chosen by hand
// (QT_QPA_PLATFORM=offscreen), and never on Windows or macOS, where the
// desktop is always there.
std::optional<std::string> missingDisplayMessage(const std::string& programPath);

// The same check, for a program about to start Qt. An X server with no
// other client resets as its last client leaves, and for a moment refuses
// new ones; a check that connected and left at once would be that client,
// and Qt's own connection, made just after, would fail ("could not connect
// to display"). So a display that answers keeps the check's connection for
// as long as this object lives: until Qt has made its own.
class DisplayCheck {
public:
    explicit DisplayCheck(const std::string& programPath);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // What missingDisplayMessage says, or nothing when a display answers.
    const std::optional<std::string>& problem() const { return problem_; }

private:
    std::optional<std::string> problem_;
    xcb_connection_t* connection_ = nullptr; // to the X display that answered
};

} // namespace varnelle
