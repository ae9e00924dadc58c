// The whole program, as a user sees it on an X server.
#include "support/fake_zenity.h"
#include "support/ppc_process.h"
#include "support/x_desktop.h"

#include <gmock/gmock.h>

namespace vexmir {
namespace {

constexpr std::uint32_t kWhite = 0xffffff, kRed = 0xff0000, kGreen = 0x00ff00;

const std::string kBootMenu = "prom_bootmethod = \"select\"\n";
// Mode 5 has 800 x 600 pixels of 32 bits, which the guest's pixel loop counts on. The short
// interval makes colour changes show up soon.
const std::string kStripe =
    forceBoot(builtFile("stripe.elf")) + "ppc_start_resolution = 5\nredraw_interval_msec = 7\n";

class Window : public testing::Test {
protected:
    // Can be called again within a test: emplace destroys the previous process object first. A
    // failed ASSERT leaves this function but not the test that called it.
    void start(const std::string& configuration) {
        ppc.emplace(directory, configuration, desktop.environment());
        ASSERT_TRUE(desktop.awaitTitle("Vexmir 0.2pre - [F12 enables mouse]")) << ppc->errors();
    }

    void expectCleanClose() {
        desktop.closeWindow();
        EXPECT_EQ(ppc->wait(), 0) << ppc->output() << ppc->errors();
        // Waits until the old title is gone, so that a following start() cannot take it for that
        // of the new window.
        EXPECT_TRUE(desktop.awaitTitle(""));
    }

    /// Waits until the stripe guest's line has that colour, which takes a redraw.
    bool awaitStripe(std::uint32_t colour) {
        return desktop.awaitPicture([&](const Screenshot& shot) { return shot.at(400, 0) == colour; });
    }

    /// The dialog is a pale box with a black border in the middle of the dark console.
    bool awaitKeyDialog(bool open) {
        // Looks for an unbroken black row of 400 pixels at y = 200, the top border. The console's
        // background is 0x222222 in this mode, so it does not count as black.
        return desktop.awaitPicture(
            [&](const Screenshot& shot) { return (shot.count(0, 200, 200, 400, 1) == 400) == open; });
    }

    std::string cdDrive() {
        return "pci_ide0_slave_installed = 1\npci_ide0_slave_type = \"cdrom\"\npci_ide0_slave_image = \"" +
               directory.write("blank.iso", std::string(64 << 10, '\0')) + "\"\n";
    }

    ScratchDirectory directory;
    XDesktop desktop;
    // Optional because each test brings its own configuration. As the last member it is destroyed
    // first, while the desktop and the directory still exist.
    std::optional<PpcProcess> ppc;
};

TEST_F(Window, ShowsTheStartScreenInBothDepthsAndClosesAtTheBootMenu) {
    // In the 15-bit modes a colour part keeps five bits: 0x55 becomes 10, and 10 * 255 / 31 gives
    // 82, or 0x52. So 0x5555ff is seen as 0x5252ff.
    const struct {
        int resolution, width, height;
        int logoX, logoY, consoleX, consoleY, columns, rows;
        std::uint32_t paper, ink, letters; // 15-bit colours come out a little different
    } screens[] = {
        {1, 640, 480, 111, 0, 12, 100, 77, 25, 0x202020, 0x5252ff, 0x202039},
        {5, 800, 600, 191, 20, 20, 150, 95, 28, 0x222222, 0x5555ff, 0x22223a},
        {7, 1024, 768, 303, 20, 20, 150, 123, 39, 0x202020, 0x5252ff, 0x202039},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.resolution);
        start(kBootMenu + cdDrive() + "ppc_start_resolution = " + std::to_string(s.resolution) + "\n");
        // The first pixels beyond the console, whose cells are 8 x 15. For mode 5 that is 20 + 760
        // = 780 and 150 + 420 = 570.
        const int right = s.consoleX + 8 * s.columns, bottom = s.consoleY + 15 * s.rows;
        ASSERT_TRUE(desktop.awaitPicture([&](const Screenshot& shot) {
            // The fourth text row, 45 pixels down, and its first 11 cells. Once they hold enough
            // ink, the text checked below has been drawn too.
            return shot.count(s.ink, s.consoleX, s.consoleY + 45, 11 * 8, 15) > 100; // "128 MiB RAM"
        }));

        const Screenshot shot = desktop.screenshot();
        EXPECT_EQ(std::pair(shot.width, shot.height), std::pair(s.width, s.height));
        EXPECT_EQ(shot.at(s.consoleX, s.consoleY), s.paper);
        EXPECT_EQ(shot.at(right - 1, bottom - 1), s.paper);
        // White right next to the last background pixel, here and below it, pins the console's
        // size to the pixel.
        EXPECT_EQ(shot.at(right, bottom - 1), kWhite);
        EXPECT_EQ(shot.at(right - 1, bottom), kWhite);
        EXPECT_EQ(shot.count(s.ink, s.consoleX + 1, s.consoleY + 2, 2, 6), 12) << "the banner's V";
        EXPECT_EQ(shot.count(s.letters, s.logoX + 328, s.logoY + 56, 6, 28), 6 * 28) << "the logo's i";
        // The one CD drive has a button in the first 115 x 25 pixels of the menu, so little white
        // is left there. The next such area has to be entirely white.
        EXPECT_LT(shot.count(kWhite, 0, 1, 115, 25), 500) << "one button";
        EXPECT_EQ(shot.count(kWhite, 115, 1, 115, 25), 115 * 25) << "and no second";
        expectCleanClose();
    }
}

TEST_F(Window, RepaintsWhileTheDebuggerWaits) {
    start(forceBoot(builtFile("hello.elf")) + "redraw_interval_msec = 999\n");
    ASSERT_TRUE(ppc->waitFor("> "));
    // The guest has stopped, so the picture no longer changes and can be compared as a whole after
    // the window comes back.
    const Screenshot before = desktop.screenshot();
    desktop.hideAndShowWindow();
    EXPECT_TRUE(desktop.awaitPicture([&](const Screenshot& shot) { return shot == before; }));
    EXPECT_EQ(ppc->run(), 0);
}

TEST_F(Window, RepaintsWhileTheBootMenuWaitsAndEscapeGivesStatus1) {
    start(kBootMenu);
    const auto isDrawn = [](const Screenshot& shot) { return shot.at(0, 0) == kWhite; };
    ASSERT_TRUE(desktop.awaitPicture(isDrawn));
    desktop.hideAndShowWindow();
    EXPECT_TRUE(desktop.awaitPicture(isDrawn));
    desktop.xdotool({"key", "Escape"});
    EXPECT_EQ(ppc->wait(), 1);
}

TEST_F(Window, FollowsARunningGuestAndClosesWithStatus0) {
    start(kStripe);
    // Seeing one colour and then the other proves that the window keeps up with the guest and was
    // not drawn just once.
    EXPECT_TRUE(awaitStripe(kRed) && awaitStripe(kGreen));
    desktop.xdotool({"key", "a", "F12"}); // the guest never takes the 'a'
    EXPECT_TRUE(desktop.awaitTitle("Vexmir 0.2pre - [F12 disables mouse]"));
    expectCleanClose();
}

TEST_F(Window, ClosesWhileTheFirmwarePrintsALongText) {
    start(forceBoot(builtFile("chatterbox.elf")) + "ppc_start_resolution = 5\n");
    // The red background is set at the start of the guest's text, so this pixel shows that the
    // long write is under way. Closing then has to work from inside that firmware call.
    EXPECT_TRUE(desktop.awaitPicture([](const Screenshot& shot) { return shot.at(400, 400) == 0xaa0000; }));
    expectCleanClose();
}

TEST_F(Window, AFatalLineGivesStatus1InTheMidstOfRedrawing) {
    // Does not use start(), because the guest may end the program before the title is seen. A
    // redraw every millisecond makes it likely that one is going on at that time.
    ppc.emplace(directory, forceBoot(builtFile("fatal.elf")) + "redraw_interval_msec = 1\n",
                desktop.environment());
    EXPECT_EQ(ppc->wait(), 1);
    EXPECT_THAT(ppc->output(), testing::HasSubstr("<Error>"));
}

TEST_F(Window, F11OpensTheKeyDialogWhichNamesKeysAndCanBeLeftEitherWay) {
    start(kStripe);
    ASSERT_TRUE(awaitStripe(kGreen));
    // Any black pixel in this small area inside the dialog counts as text.
    const auto showsNames = [&](bool any) {
        return desktop.awaitPicture(
            [&](const Screenshot& shot) { return (shot.count(0, 210, 250, 100, 15) > 0) == any; });
    };

    desktop.xdotool({"key", "F11"});
    ASSERT_TRUE(awaitKeyDialog(true) && showsNames(false));
    desktop.xdotool({"key", "Delete"});
    EXPECT_TRUE(showsNames(true));
    // First way out: F11 closes the dialog after keys have been pressed in it. The second, below,
    // is to close the window while the dialog is open.
    desktop.xdotool({"key", "Delete", "F11"});
    ASSERT_TRUE(awaitKeyDialog(false));

    desktop.xdotool({"key", "F11"});
    ASSERT_TRUE(awaitKeyDialog(true));
    expectCleanClose();
}

TEST_F(Window, TheChangeCDButtonOpensTheFileDialog) {
    // Set up before the program starts, so that it is in place when the button is clicked. The
    // script writes to a file in the working directory, which is where the test looks for it.
    const FakeZenity zenity("echo asked >dialog.log");
    start(kStripe + cdDrive());
    ASSERT_TRUE(awaitStripe(kGreen));
    desktop.click(50, 12);
    // The click returns before the dialog has run, so the file is polled.
    EXPECT_TRUE(eventually([&] { return directory.read("dialog.log") == "asked\n"; }));
    expectCleanClose();
}

} // namespace
} // namespace vexmir
