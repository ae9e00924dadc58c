// The front end's own logic, with a window that nobody sees and messages made by hand.
#include "display/frame_conversion.h"
#include "display/host/application.h"
#include "display/host/system.h"
#include "display/pictures.h"
#include "display/stop_request.h"
#include "display/sysdisplay.h"
#include "support/outcome.h"

#include <gmock/gmock.h>

#include <latch>
#include <thread>

namespace vexmir {
namespace {

using What = HostMessage::What;
using testing::ElementsAre;

constexpr int kKeyF12 = 13, kKeyPrint = 14, kKeyA = 60, kKeyShift = 86;

int gStopRequests = 0;

class FrontEnd : public testing::Test {
protected:
    void SetUp() override {
        // Other threads are running by the time of a death test, so it starts the program anew
        // instead of going on in a bare fork.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // SDL reads the driver's name when it starts, so this comes before initSystem(). TearDown
        // goes in reverse: the window is destroyed before the system under it.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(initSystem());
        display = std::make_unique<BeOSSystemDisplay>("Test", k15BitMode);
        gStopRequests = 0;
    }

    void TearDown() override {
        display.reset();
        doneSystem();
    }

    void send(std::initializer_list<HostMessage> messages) {
        for (const HostMessage& message : messages)
            display->view().QueueMessage(message);
    }

    /// Takes all pending events: "+code" and "-code" for keys, "relx,rely" for the mouse.
    std::vector<std::string> events() {
        std::vector<std::string> taken;
        for (DisplayEvent ev; display->getEvent(ev);) {
            const String text = ev.type == evKey
                                    ? String::format("%c%02x", ev.key.pressed ? '+' : '-', ev.key.keycode)
                                    : String::format("%d,%d", ev.mouse.relx, ev.mouse.rely);
            taken.emplace_back(text.view());
        }
        return taken;
    }

    std::unique_ptr<BeOSSystemDisplay> display;
};

TEST_F(FrontEnd, QueuedEventsComeFirstAndKeysWithoutAnAdbCodeNever) {
    send({{What::KeyDown, 0}, {What::KeyDown, kKeyPrint}, {What::KeyDown, 102}, {What::KeyUp, -1}});
    send({{What::UnmappedKeyDown, kKeyShift}, {What::KeyUp, kKeyA}, {What::KeyDown, 101}});
    // These two are queued after all the messages and still come out first. Of the messages, shift
    // arrives as 38 even as an unmapped key, and 101 has a code, while 0, 102 and -1 give no
    // event.
    display->queueEvent(DisplayEvent::of(KeyEvent{0x11, true, 0}));
    display->queueEvent(DisplayEvent::of(KeyEvent{0x22, false, 0}));
    EXPECT_THAT(events(), ElementsAre("+11", "-22", "+38", "-00", "+41"));
}

TEST_F(FrontEnd, TheMouseBelongsToTheMenuUntilItIsCaptured) {
    int clicks = 0;
    ConstMemMapFile image = fileOver(ppc_button_changecd);
    display->insertMenuButton(
        image, [](void* count) { ++*static_cast<int*>(count); }, &clicks);
    const auto useMouse = [&] {
        // The press and release over the button must count as one click together, and the last
        // release, at y = 40, is below it.
        send({{.what = What::MouseMoved, .x = 400, .y = 300, .dx = 5, .dy = -3},
              {.what = What::MouseMoved, .x = 9, .y = 9},
              {.what = What::MouseDown, .x = 9, .y = 10, .buttons = LeftButton},
              {.what = What::MouseUp, .x = 9, .y = 10},
              {.what = What::MouseUp, .x = 9, .y = 40}});
        return events();
    };

    EXPECT_THAT(useMouse(), ElementsAre());
    EXPECT_EQ(clicks, 1);
    // F12 captures the mouse and leaves no key event itself. From then on the same messages go to
    // the guest, and the button no longer reacts to them.
    send({{What::UnmappedKeyDown, kKeyF12}, {What::UnmappedKeyUp, kKeyF12}});
    EXPECT_THAT(useMouse(), ElementsAre("5,-3", "0,0", "0,0", "0,0"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(FrontEnd, ACloseRequestStopsTheProcessorEvenBehindUntakenInput) {
    send({{What::KeyDown, kKeyA}, {What::QuitRequested}, {What::KeyUp, kKeyA}});
    // attendWindow() finds the request behind a key that nobody has taken. It leaves the keys in
    // the queue, so the next events() still gives both in order.
    display->attendWindow();
    EXPECT_EQ(gStopRequests, 1);

    send({{What::QuitRequested}, {What::KeyDown, kKeyShift}});
    EXPECT_THAT(events(), ElementsAre("+00", "-00", "+38"));
    EXPECT_EQ(gStopRequests, 2);
}

TEST_F(FrontEnd, InputThatNobodyTakesIsLimitedAndMovementCrowdsOutNeitherKeysNorClosing) {
    constexpr int kFlood = 10000;
    display->clientMouseEnable(true);
    for (const bool attended : {false, true}) {
        SCOPED_TRACE(attended ? "a guest that reads no packets" : "the debugger's prompt");
        gStopRequests = 0;
        for (const What what : {What::MouseMoved, What::KeyDown, What::QuitRequested}) {
            for (int i = 0; i < kFlood; ++i) {
                send({{.what = what, .key = kKeyA, .dx = 1}});
                if (attended)
                    display->attendWindow();
            }
        }
        const std::vector<std::string> kept = events();
        ASSERT_THAT(kept.size(), testing::AllOf(testing::Gt(0), testing::Lt(kFlood)));
        // The first movement is kept and the last key still gets in, so a flood of movement has to
        // leave room for keys. Requests to close that nobody attends to merge into one stop, while
        // attended ones are handled one by one.
        EXPECT_EQ(kept.front(), "1,0");
        EXPECT_EQ(kept.back(), "+00");
        EXPECT_EQ(gStopRequests, attended ? kFlood : 1);
    }
}

TEST_F(FrontEnd, WaitingEndsOnlyWithAKeyOrWithTheProgram) {
    display->queueEvent(DisplayEvent::of(KeyEvent{0x11, true, 0}));
    // The test may already be waiting when this thread sends. Everything before 'a' is passed
    // over, even the queued 0x11.
    const std::jthread user([&] {
        send({{What::KeyDown, kKeyF12}, {.what = What::MouseMoved, .dx = 1}, {What::KeyDown, kKeyPrint}});
        send({{What::KeyDown, kKeyA, 'a'}, {What::QuitRequested}});
    });
    DisplayEvent event;
    display->getSyncEvent(event);
    EXPECT_TRUE(event.isKeyPress());
    EXPECT_EQ(event.key.chr, 'a');
    // The second wait meets the request to close, which ends the whole program with status 0, so
    // it has to run in a child process.
    EXPECT_EXIT(display->getSyncEvent(event), testing::ExitedWithCode(0), "");
}

TEST_F(FrontEnd, PollingDoesNotWaitForABusyWindowThread) {
    // The posted task holds up the window thread, and an events() that waited for that thread
    // would hang here. The latch is shared because the task may still be leaving wait() when the
    // test ends.
    const auto polled = std::make_shared<std::latch>(1);
    be_app->post([polled] { polled->wait(); });
    send({{What::KeyDown, kKeyF12}, {What::KeyDown, kKeyA}});
    EXPECT_THAT(events(), ElementsAre("+00"));
    polled->count_down();
}

TEST(FrontEndStart, RefusesThreeBytesToAPixel) {
    EXPECT_FATAL(allocSystemDisplay("Test", {8, 8, 3, 0, 16, 8, 8, 8, 0, 8}),
                 "nope. bytes per pixel is: 3. only 1,2 or 4 are allowed.\n");
}

/// Converts a picture of 1 x 2 pixels into lines of two.
template <typename HostPixel>
std::array<HostPixel, 4> converted(DisplayCharacteristics client, std::vector<std::uint8_t> bytes) {
    client.width = 1;
    client.height = 2;
    DisplayCharacteristics server = serverModeFor(client);
    // The host's lines are wider than the picture, so the second pixel of each must stay 0. A
    // wrong line length would put the second row there.
    server.width = 2;
    std::array<HostPixel, 4> pixels{};
    convertFrame(client, bytes, {0xff563412, 0x0000ff}, server,
                 {reinterpret_cast<std::uint8_t*>(pixels.data()), sizeof pixels});
    return pixels;
}

TEST(FrameConversion, GivesHostPixelsForEveryKindOfMode) {
    // Pixels are read with the high byte first, and the unused top bit is dropped: 0x81 0x23 gives
    // 0x0123.
    EXPECT_THAT(converted<std::uint16_t>(k15BitMode, {0x7c, 0x00, 0x81, 0x23}),
                ElementsAre(0x7c00, 0, 0x0123, 0));
    EXPECT_THAT(converted<std::uint32_t>(k32BitMode, {0x00, 0x12, 0x34, 0x56, 0xff, 1, 2, 3}),
                ElementsAre(0x123456, 0, 0x010203, 0));
    EXPECT_THAT(converted<std::uint32_t>(kIndexedMode, {1, 0}), ElementsAre(0xff0000, 0, 0x123456, 0));
    // 4 bits of red are widened and 7 of green narrowed.
    EXPECT_THAT(converted<std::uint16_t>({0, 0, 2, 0, 12, 4, 5, 7, 0, 5}, {0xf0, 0x00, 0x0f, 0xe1}),
                ElementsAre(30 << 10, 0, 31 << 5 | 1, 0));
}

} // namespace

// Counts the requests instead of stopping a processor. It is outside the unnamed namespace so that
// the display code can link to it.
void ppc_stop() { ++gStopRequests; }

} // namespace vexmir
