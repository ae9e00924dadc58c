// The host layer, on a real X server.
#include "support/x_desktop.h"

#include <gmock/gmock.h>

namespace vexmir {
namespace {

// Each test starts the probe on its own desktop, sends input with xdotool and compares the lines
// that the probe prints.
class Window : public testing::Test {
protected:
    // The title shows that the window is up. Keys sent earlier might reach no window.
    void SetUp() override {
        ASSERT_TRUE(desktop.awaitTitle("Probe - [F12 enables mouse]")) << probe.errors();
    }

    // Closing the window must end the probe with status 0, so an orderly exit is part of each test
    // here.
    void TearDown() override {
        desktop.closeWindow();
        EXPECT_EQ(probe.wait(), 0) << probe.errors();
    }

    /// The lines that the probe prints for an xdotool command. The Escape key marks their end.
    std::string eventsFrom(std::vector<std::string> command) {
        // Output arrives some time after the input. Escape is sent last, so its two lines come
        // behind those of the command, and a command without events gives an empty string instead
        // of a timeout.
        const std::string marker = "press 35 chr 1b\nrelease 35 chr 1b\n";
        const std::size_t start = probe.output().size();
        desktop.xdotool(std::move(command));
        desktop.xdotool({"key", "Escape"});
        EXPECT_TRUE(probe.waitFor(marker)) << probe.output();
        // Cuts out what lies between the old end of the output and the marker.
        return probe.output().substr(start, probe.output().size() - marker.size() - start);
    }

    // The desktop has to be declared before the probe: the probe is started with its environment,
    // and is destroyed before it.
    XDesktop desktop;
    Process probe{{VEXMIR_EVENT_PROBE}, ".", desktop.environment()};
};

// The codes and characters are hexadecimal. Keys without a character report 00.
TEST_F(Window, KeysArriveWithTheirAdbCodeAndCharacter) {
    const std::pair<const char*, const char*> keys[] = {
        {"a", "00 chr 61"},         {"5", "17 chr 35"},        {"grave", "32 chr 60"},
        {"backslash", "2a chr 5c"}, {"slash", "2c chr 2f"},    {"space", "31 chr 20"},
        {"Return", "24 chr 0d"},    {"KP_Enter", "4c chr 0d"}, {"BackSpace", "33 chr 08"},
        {"Tab", "30 chr 09"},       {"Delete", "75 chr 7f"},   {"F1", "7a chr 00"},
        {"F11", "67 chr 00"},       {"Right", "3c chr 00"},    {"Alt_L", "37 chr 00"},
        {"KP_Add", "45 chr 2b"},
    };
    for (const auto& [name, event] : keys)
        EXPECT_EQ(eventsFrom({"key", name}), std::string("press ") + event + "\nrelease " + event + "\n")
            << name;

    // The modifier arrives as a key of its own and changes the character of the next one: ';'
    // becomes ':' (3a), and 'c' becomes 03. Only the presses are compared, which leaves the order
    // of the releases open.
    EXPECT_THAT(eventsFrom({"key", "shift+semicolon"}),
                testing::StartsWith("press 38 chr 00\npress 29 chr 3a\n"));
    EXPECT_THAT(eventsFrom({"key", "ctrl+c"}), testing::StartsWith("press 36 chr 00\npress 08 chr 03\n"));
    // Keys that have no ADB code here must stay silent.
    EXPECT_EQ(eventsFrom({"key", "Print", "Super_L"}), "");
}

TEST_F(Window, AHeldKeyIsPressedOnce) {
    // The server starts repeating after 660 ms.
    EXPECT_EQ(eventsFrom({"keydown", "s", "sleep", "0.9", "keyup", "s"}),
              "press 01 chr 73\nrelease 01 chr 73\n");
}

TEST_F(Window, TheCapturedMouseReportsEachMovementOnceAndWithoutEnd) {
    // Until F12 is pressed the mouse belongs to the host, and neither movement nor clicks are
    // reported.
    EXPECT_EQ(eventsFrom({"mousemove", "600", "500", "click", "1"}), "");

    // F12 is kept from the guest. The title is awaited before moving, since it tells that the
    // capture is in force.
    EXPECT_EQ(eventsFrom({"key", "F12"}), "");
    ASSERT_TRUE(desktop.awaitTitle("Probe - [F12 disables mouse]"));
    // The same movement twice gives the same line twice. Putting the pointer back in between must
    // not show up as a movement of its own.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(eventsFrom({"mousemove_relative", "--", "5", "-3"}), "mouse 5,-3 buttons 000\n");
    for (int i = 0; i < 5; ++i) // farther than the window and the screen reach
        EXPECT_EQ(eventsFrom({"mousemove_relative", "300", "0"}), "mouse 300,0 buttons 000\n");
    // The digits stand for the X buttons 1, 3 and 2, in this order. Button 3 stays down during the
    // click, so its digit remains set in the three lines up to its release.
    EXPECT_EQ(eventsFrom({"mousedown", "3", "click", "2", "mouseup", "3"}),
              "mouse 0,0 buttons 010\nmouse 0,0 buttons 011\nmouse 0,0 buttons 010\nmouse 0,0 buttons 000\n");
    EXPECT_EQ(eventsFrom({"mousedown", "1", "mousemove_relative", "0", "7", "mouseup", "1"}),
              "mouse 0,0 buttons 100\nmouse 0,7 buttons 100\nmouse 0,0 buttons 000\n");

    // A second F12 gives the mouse back, and the reports stop.
    EXPECT_EQ(eventsFrom({"key", "F12"}), "");
    ASSERT_TRUE(desktop.awaitTitle("Probe - [F12 enables mouse]"));
    EXPECT_EQ(eventsFrom({"mousemove_relative", "5", "5", "click", "1"}), "");
}

} // namespace
} // namespace vexmir
