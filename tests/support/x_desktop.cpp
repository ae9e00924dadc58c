/*
 * Starts a private Xvfb server, connects to it through Xlib, and watches and drives the window
 * shown there. The window is looked up afresh for each operation, so a program may open or replace
 * it at any time. Waiting means polling through eventually(). Keys and clicks go through xdotool
 * as a child process, while hiding and closing are requests on the object's own connection.
 */
#include "support/x_desktop.h"

#include <fstream>
#include <span>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vexmir {

bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + Process::kPatience;
    while (!condition()) {
        // The deadline is looked at only after a failed check, so the condition is tried at least
        // once.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int Screenshot::count(std::uint32_t colour, int x, int y, int w, int h) const {
    int found = 0;
    // Walks the rectangle row by row: with w = 3, i = 4 is the point (x + 1, y + 1). Points beyond
    // the picture count as kOutside.
    for (int i = 0; i < w * h; ++i)
        found += at(x + i % w, y + i / w) == colour;
    return found;
}

void Screenshot::save(const std::string& path) const {
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << width << ' ' << height << "\n255\n";
    // Each cast keeps the low eight bits, so 0x123456 is written as the bytes 0x12, 0x34, 0x56.
    for (const std::uint32_t pixel : pixels)
        file << char(pixel >> 16) << char(pixel >> 8) << char(pixel);
}

XDesktop::XDesktop()
    : mServer({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"}) {
    // Xvfb prints its display number and a newline once it accepts connections. Waiting for the
    // newline ensures that the number is complete: "99\n" makes the name ":99".
    if (!mServer.waitFor("\n"))
        throw std::runtime_error("Xvfb did not start: " + mServer.errors());
    mName += mServer.output().substr(0, mServer.output().find('\n'));
    mConnection = XOpenDisplay(mName.c_str());
    if (!mConnection)
        throw std::runtime_error("cannot connect to Xvfb on " + mName);
    // The window may vanish between two requests, and Xlib would end the process for that.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

XDesktop::~XDesktop() {
    // The connection must close while the server still runs, because Xlib ends the process when it
    // loses its server.
    XCloseDisplay(mConnection);
    kill(mServer.pid(), SIGTERM); // lets it remove its socket
    mServer.wait();
}

Environment XDesktop::environment() const {
    // The empty values remove variables inherited from the host session that could steer the
    // program away from this X server.
    return {{"DISPLAY", mName}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"XMODIFIERS", ""}};
}

unsigned long XDesktop::window() const {
    Window root = 0, parent = 0, found = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(mConnection, DefaultRootWindow(mConnection), &root, &parent, &children, &count);
    // Children are listed from bottom to top, so the last viewable one, which is kept, is the
    // topmost.
    for (const Window child : std::span(children, count)) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(mConnection, child, &attributes) && attributes.map_state == IsViewable)
            found = child;
    }
    XFree(children);
    return found;
}

std::string XDesktop::title() const {
    XTextProperty name{};
    if (!XGetWMName(mConnection, window(), &name))
        return {};
    std::string text(name.value, name.value + name.nitems);
    XFree(name.value);
    return text;
}

bool XDesktop::awaitTitle(std::string_view expected) const {
    return eventually([&] { return title() == expected; });
}

Screenshot XDesktop::screenshot() const {
    const Window target = window();
    XWindowAttributes size;
    // Without a window the target is 0 and the request fails. The error handler set in the
    // constructor turns that into a zero status, and the result is an empty picture.
    if (!XGetWindowAttributes(mConnection, target, &size))
        return {};
    XImage* image = XGetImage(mConnection, target, 0, 0, size.width, size.height, AllPlanes, ZPixmap);
    if (!image)
        return {};

    Screenshot shot{size.width, size.height, {}};
    // Row by row, as Screenshot::at() indexes the pixels. The mask clears the top byte, so no real
    // pixel can equal kOutside.
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            shot.pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
    XDestroyImage(image);
    return shot;
}

bool XDesktop::awaitPicture(const std::function<bool(const Screenshot&)>& condition) const {
    return eventually([&] { return condition(screenshot()); });
}

void XDesktop::xdotool(std::vector<std::string> arguments) const {
    // There is no window manager to hand out the focus.
    XSetInputFocus(mConnection, window(), RevertToPointerRoot, CurrentTime);
    // xdotool has a connection of its own, so the server must have handled the focus change before
    // the tool starts.
    XSync(mConnection, False);

    arguments.insert(arguments.begin(), "xdotool");
    Process tool(std::move(arguments), ".", environment());
    if (tool.run() != 0)
        throw std::runtime_error("xdotool failed: " + tool.errors());
}

void XDesktop::click(int x, int y) const {
    using std::to_string;
    xdotool({"mousemove", "--window", to_string(window()), to_string(x), to_string(y), "click", "1"});
}

void XDesktop::hideAndShowWindow() const {
    const Window target = window();
    XUnmapWindow(mConnection, target);
    XMapWindow(mConnection, target);
    XSync(mConnection, False);
}

void XDesktop::closeWindow() const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window();
    event.xclient.message_type = XInternAtom(mConnection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(mConnection, "WM_DELETE_WINDOW", False));
    // With an empty event mask the server delivers the event to the client that created the
    // window, which can then shut down by itself.
    XSendEvent(mConnection, event.xclient.window, False, NoEventMask, &event);
    XSync(mConnection, False);
}

} // namespace vexmir
