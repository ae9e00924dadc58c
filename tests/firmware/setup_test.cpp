/*
 * Starts the firmware through powerOn with a piece of configuration text, then checks what that
 * text did to globals and device tree nodes. A test may start it several times, and the checks
 * then concern the latest start. The tree is seen through property, which gives a property's raw
 * bytes or the word "missing", and through find, which gives a node's handle.
 */
#include "firmware/firmware_test.h"

namespace vexmir {
namespace {

using Settings = FirmwareTest;

TEST_F(Settings, TheEnvironmentAppearsInChosen) {
    powerOn("prom_bootmethod = \"select\"\nprom_env_bootpath = \"hd:3,x\"\n"
            "prom_env_bootargs = \"quiet\"\nprom_env_machargs = \"-v\"");
    EXPECT_EQ(gPromBootMethod, PromBootMethod::Select);
    EXPECT_EQ(gPromBootPath.view(), "hd:3,x");
    EXPECT_EQ(property("/chosen", "bootpath"), "hd:3,x\0"s);
    EXPECT_EQ(property("/chosen", "bootargs"), "quiet\0"s);
    EXPECT_EQ(property("/chosen", "machargs"), "-v\0"s);

    // Starting again without settings must bring the defaults back, or values of the first start
    // would linger in the globals. An unset bootpath leaves no property at all, while unset
    // bootargs still give an empty string, a single zero byte.
    powerOn();
    EXPECT_EQ(gPromBootMethod, PromBootMethod::Auto);
    EXPECT_EQ(gPromBootPath.view(), "");
    EXPECT_EQ(property("/chosen", "bootpath"), "missing");
    EXPECT_EQ(property("/chosen", "bootargs"), "\0"s);

    EXPECT_FATAL(powerOn("prom_bootmethod = \"Auto\""), "unknown bootmethod 'Auto'");
}

TEST_F(Settings, TheGraphicsDriverIsAttachedToTheScreen) {
    const auto driverAt = [](const std::string& path) { return "prom_driver_graphic = \"" + path + "\""; };
    // The zero byte and the 0xff bytes show that all 9009 bytes are copied by length and not as
    // text.
    const std::string driver = "Joy!\0peff"s + std::string(9000, '\xff');
    powerOn(driverAt(scratch.write("driver", driver)));
    EXPECT_EQ(property("screen", "driver,AAPL,MacOS,PowerPC"), driver);

    EXPECT_FATAL(powerOn(driverAt("absent")), "prom_driver_graphic: can't open absent\n");
    EXPECT_FATAL(powerOn(driverAt(scratch.path())), "prom_driver_graphic: can't open");
}

TEST_F(Settings, TheTreeTellsTheProcessorTheMemoryAndTheScreenMode) {
    powerOn("cpu_pvr = 0x12345678", gGraphicModes[2], 128 << 20);
    EXPECT_EQ(property("/cpus/PowerPC,G4", "cpu-version"), "\x12\x34\x56\x78");
    // 128 << 20 is 0x08000000, so the bytes are address 0, that size, and a second pair of zeros.
    EXPECT_EQ(property("/memory", "reg"), "\0\0\0\0\x08\0\0\0\0\0\0\0\0\0\0\0"s);
    EXPECT_EQ(property("screen", "depth"), "\0\0\0\x20"s);
    EXPECT_EQ(property("screen", "linebytes"), "\0\0\x0a\0"s);
}

TEST_F(Settings, DrivesDecideTheDiskNodesTheirAliasesAndTheLaterPHandles) {
    const std::string image = scratch.write("blank", std::string(516096, '\0'));
    const std::string other = scratch.write("other", std::string(516096, '\0'));
    struct Case {
        std::string drives, aliases;
        std::uint32_t screen;
    };
    // Aliases count each kind of drive separately, so a disk behind a CD-ROM drive is still disk0.
    // The screen's handle moves from 30 to 32 with one drive and to 33 with two.
    const Case cases[] = {
        {"", "", 30},
        {drive(0, "hd", image) + drive(1, "hd", other), "disk=22 hd=22 disk0=22 disk1=23 ", 33},
        {drive(0, "cdrom", image) + drive(1, "hd", other), "disk=23 hd=23 disk0=23 cdrom=22 cd=22 cdrom0=22 ",
         33},
        {drive(0, "cdrom", image) + drive(1, "cdrom", other), "cdrom=22 cd=22 cdrom0=22 cdrom1=23 ", 33},
        {drive(1, "hd", image), "disk=22 hd=22 disk0=22 ", 32},
    };
    for (const Case& c : cases) {
        powerOn(c.drives);
        std::string aliases;
        for (const std::string alias : {"disk", "hd", "disk0", "disk1", "cdrom", "cd", "cdrom0", "cdrom1"}) {
            if (property("/aliases", alias) != "missing")
                aliases += alias + "=" + std::to_string(find(alias)) + " ";
        }
        EXPECT_EQ(aliases, c.aliases);
        EXPECT_EQ(find("screen"), c.screen) << c.drives;
    }
    EXPECT_EQ(find("/pci/pci-bridge/pci-ata/ata-4/disk"), kPromFailure) << "that is position 0's name";
}

} // namespace
} // namespace vexmir
