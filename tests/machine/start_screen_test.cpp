/*
 * Clicks the buttons of the start screen's menu and checks which disc each CD drive then holds.
 * install() writes a configuration with two IDE devices, brings up the I/O and builds the menu, so
 * it comes first in each test. change() then answers the file dialog through a fake zenity, and
 * blocksIn() reads the result from the drive itself. The images differ in size, so the capacity
 * tells which one is in.
 */
#include "start_screen.h"

#include "config/config_parser.h"
#include "io/ide/cdrom_device.h"
#include "io/ide/ide.h"
#include "io/io.h"
#include "support/fake_display.h"
#include "support/fake_zenity.h"

#include <gtest/gtest.h>

namespace vexmir {
namespace {

constexpr int kFirstButton = 50, kSecondButton = 170;

class StartScreen : public testing::Test {
protected:
    /// Each type is "hd" or "cdrom". Every image has 252 CD blocks, which is one cylinder of a disk.
    void install(const std::string& masterType, const std::string& slaveType) {
        std::string text = "nvram_file = \"" + directory.path("nvram") + "\"\n";
        for (const auto& [position, type] : {std::pair{"master", masterType}, {"slave", slaveType}}) {
            const std::string key = std::string("pci_ide0_") + position;
            text += key + "_installed = 1\n" + key + "_type = \"" + type + "\"\n";
            text += key + "_image = \"" + image(position, 252) + "\"\n";
        }
        // Points to this fixture's own parser, so each test has to set it anew.
        gConfig = &config;
        io_init_config();
        ConstMemMapFile file(text.data(), text.size());
        config.load(file);
        io_init();
        initMenu();
    }

    std::string image(const char* name, int blocks) {
        return directory.write(name, std::string(blocks * kCDBlockSize, '\0'));
    }

    /// Clicks a button, and has the user answer the file dialog with `path` or, if it is empty, cancel.
    void change(int buttonX, const std::string& path) {
        // Has to outlive the click, during which the dialog is run. The quotes keep a path with a
        // space in one piece.
        const FakeZenity zenity(path.empty() ? "exit 1" : "echo '" + path + "'");
        display.clickMenu(buttonX, 10);
    }

    static CDROMDevice& drive(int position) {
        // The cast holds only for a position that was installed as "cdrom".
        return static_cast<CDROMDevice&>(*ide_get_config(position)->device);
    }
    /// 0 without a medium.
    static int blocksIn(int position) {
        return drive(position).isReady() ? drive(position).getCapacity() : 0;
    }

    ScratchDirectory directory;
    ConfigParser config;
    FakeDisplay display;
};

TEST_F(StartScreen, EachButtonChangesItsOwnDrive) {
    install("cdrom", "cdrom");
    change(kSecondButton, image("second disc.iso", 20));
    EXPECT_EQ(std::pair(blocksIn(0), blocksIn(1)), std::pair(252, 20));
    change(kFirstButton, image("first.iso", 10));
    EXPECT_EQ(std::pair(blocksIn(0), blocksIn(1)), std::pair(10, 20));
}

TEST_F(StartScreen, ALockedDiscStaysAndAFailedChangeLeavesTheDriveEmpty) {
    install("hd", "cdrom");
    // Clicks where a second button would be. A cancelled dialog would have emptied the drive, as
    // the loop below shows, so 252 blocks mean that nothing was opened.
    change(kSecondButton, "");
    EXPECT_EQ(blocksIn(1), 252) << "a hard disk has no button";

    drive(1).setLock(true);
    // With a single CD drive, the first button belongs to it although it is the slave.
    change(kFirstButton, image("other.iso", 10));
    EXPECT_EQ(blocksIn(1), 252);
    drive(1).setLock(false);

    for (const std::string& answer : {std::string(), directory.path("missing.iso")}) {
        change(kFirstButton, answer);
        EXPECT_FALSE(drive(1).isReady()) << answer;
        // Shows that the drive still takes a disc, and fills it again for the next round.
        change(kFirstButton, directory.path("other.iso"));
        EXPECT_EQ(blocksIn(1), 10);
    }
}

} // namespace
} // namespace vexmir
