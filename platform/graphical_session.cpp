#include "platform/graphical_session.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#if defined(__linux__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
#define VARNELLE_X11_OR_WAYLAND 1
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace varnelle {

#ifdef VARNELLE_X11_OR_WAYLAND

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string virtualDisplayHint(const std::string& programPath, bool withoutPlatformChoice)
{
    return "This is a desktop program and needs one to show its window. To run it in a\n"
           "virtual display instead:\n"
           "  sudo apt-get install xvfb\n"
           "  " +
        std::string(withoutPlatformChoice ? "env -u QT_QPA_PLATFORM " : "") + "xvfb-run " + programPath + "\n";
}

// Why Qt could not show a window on the X display named; empty when it
// could, with the connection left open in `kept`. The same library and call
// as Qt's own, so that a display which refuses this program (no permission
// to use it) counts as well.
std::string x11Problem(const std::string& display, xcb_connection_t*& kept)
{
    if (display.empty())
        return "DISPLAY is not set.";
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const int error = xcb_connection_has_error(connection);
    if (error == 0) {
        kept = connection;
        return {};
    }
    xcb_disconnect(connection);
    if (error == XCB_CONN_CLOSED_PARSE_ERR)
        return "DISPLAY is " + quoted(display) + ", which is not the name of a display (such as :0).";
    return "DISPLAY is " + quoted(display) + ", but no X server there accepts a connection.";
}

bool socketAnswers(const std::string& path)
{
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool answered = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answered;
}

// Why no Wayland compositor can be reached; empty when one answers. The
// socket is found as the Wayland client library finds it: WAYLAND_DISPLAY
// (wayland-0 when unset) in XDG_RUNTIME_DIR, or WAYLAND_DISPLAY itself when
// it is an absolute path; a socket handed over in WAYLAND_SOCKET is taken
// as connected.
std::string waylandProblem(const std::string& name)
{
    if (!variable("WAYLAND_SOCKET").empty())
        return {};
    const std::string shown = name.empty() ? "WAYLAND_DISPLAY is not set" : "WAYLAND_DISPLAY is " + quoted(name);
    const std::string socketName = name.empty() ? "wayland-0" : name;
    std::string path = socketName;
    if (socketName.front() != '/') {
        const std::string runtime = variable("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return shown + ", but XDG_RUNTIME_DIR, the folder of its socket, is not set.";
        path = runtime + "/" + socketName;
    }
    if (socketAnswers(path))
        return {};
    return shown + ", but no Wayland compositor answers at " + path + ".";
}

std::optional<std::string> displayProblem(const std::string& programPath, xcb_connection_t*& kept)
{
    const std::string display = variable("DISPLAY");
    const std::string wayland = variable("WAYLAND_DISPLAY");
    const std::string platform = variable("QT_QPA_PLATFORM");

    // Which of the two Qt will try: those whose variable is set, or those
    // that QT_QPA_PLATFORM names ("wayland;xcb", "xcb:option"). Any other
    // platform named there (offscreen, vnc, eglfs) needs no display.
    bool tryX11 = !display.empty();
    bool tryWayland = !wayland.empty();
    if (!platform.empty()) {
        tryX11 = tryWayland = false;
        std::string_view rest = platform;
        while (!rest.empty()) {
            const std::string_view entry = rest.substr(0, rest.find(';'));
            rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
            const std::string_view name = entry.substr(0, entry.find(':'));
            if (name == "xcb")
                tryX11 = true;
            else if (name.starts_with("wayland"))
                tryWayland = true;
            else if (!name.empty())
                return std::nullopt;
        }
        if (!tryX11 && !tryWayland)
            return std::nullopt; // nothing named: Qt's own default applies
    } else if (!tryX11 && !tryWayland) {
        return "No graphical session was found: neither DISPLAY nor WAYLAND_DISPLAY is set.\n" +
            virtualDisplayHint(programPath, false);
    }

    std::vector<std::string> problems;
    if (tryX11) {
        problems.push_back(x11Problem(display, kept));
        if (problems.back().empty())
            return std::nullopt;
    }
    if (tryWayland) {
        problems.push_back(waylandProblem(wayland));
        if (problems.back().empty())
            return std::nullopt;
    }
    std::string message = "No graphical session answers:\n";
    for (const std::string& problem : problems)
        message += "  " + problem + "\n";
    if (!platform.empty())
        message += "  QT_QPA_PLATFORM is " + quoted(platform) + ", so no other kind of display was tried.\n";
    message += "A display stops answering when the ssh connection that forwarded it has\n"
               "closed, or when the desktop session it belonged to has ended.\n";
    return message + virtualDisplayHint(programPath, !platform.empty() && !tryX11);
}

} // namespace

DisplayCheck::DisplayCheck(const std::string& programPath)
    : problem_(displayProblem(programPath, connection_))
{
}

DisplayCheck::~DisplayCheck()
{
    if (connection_)
        xcb_disconnect(connection_);
}

#else

DisplayCheck::DisplayCheck(const std::string& programPath)
{
    (void)programPath;
}

DisplayCheck::~DisplayCheck() = default;

#endif

std::optional<std::string> missingDisplayMessage(const std::string& programPath)
{
    return DisplayCheck(programPath).problem();
}

} // namespace varnelle
