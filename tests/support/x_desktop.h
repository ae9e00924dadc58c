// A private X server without a window manager, with a user's eyes and hands for the one window that a
// test opens on it. Link the target `x_desktop`.
//
//     XDesktop desktop;
//     PpcProcess ppc(directory, configuration, desktop.environment());
//     ASSERT_TRUE(desktop.awaitTitle("Vexmir 0.2pre - [F12 enables mouse]"));
//     desktop.xdotool({"key", "Return"});
//     desktop.closeWindow();
#pragma once

#include "support/process.h"

#include <cstdint>
#include <functional>

struct _XDisplay;

namespace vexmir {

/// Asks `condition` until it holds; false if it still does not after `Process::kPatience`.
bool eventually(const std::function<bool()>& condition);

struct Screenshot {
    /// 0xRRGGBB, or `kOutside`.
    std::uint32_t at(int x, int y) const {
        return x >= 0 && x < width && y >= 0 && y < height ? pixels[y * width + x] : kOutside;
    }
    /// The pixels of one colour in a rectangle.
    int count(std::uint32_t colour, int x, int y, int w, int h) const;
    /// Writes a PPM file.
    void save(const std::string& path) const;

    bool operator==(const Screenshot&) const = default;

    static constexpr std::uint32_t kOutside = 0xffffffff;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

class XDesktop {
public:
    /// Starts Xvfb on a display number that is free.
    XDesktop();
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    /// What makes a program open its window here.
    Environment environment() const;

    /// Empty while there is no window.
    std::string title() const;
    bool awaitTitle(std::string_view expected) const;
    /// The window's content; of size 0 while there is no window.
    Screenshot screenshot() const;
    /// Takes screenshots until one satisfies `condition`; false if none does in time.
    bool awaitPicture(const std::function<bool(const Screenshot&)>& condition) const;

    /// Runs xdotool, as in {"key", "F12"}, {"type", "ls"} or {"mousemove_relative", "--", "5", "-3"}.
    void xdotool(std::vector<std::string> arguments) const;
    /// Clicks the left button at a point of the window.
    void click(int x, int y) const;
    /// Takes the window off the screen and puts it back, so that its content is lost.
    void hideAndShowWindow() const;
    /// Asks the window to close, as a window manager would for its close button.
    void closeWindow() const;

private:
    /// 0 while there is none.
    unsigned long window() const;

    Process mServer;
    std::string mName = ":";
    _XDisplay* mConnection = nullptr;
};

} // namespace vexmir
