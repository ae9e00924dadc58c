// Every way into a guest. The guest is support/media/booted.c.
#include "support/media/media.h"
#include "support/ppc_process.h"
#include "support/x_desktop.h"

#include <gmock/gmock.h>

namespace vexmir {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

class Boot : public testing::Test {
protected:
    // The medium is copied into the scratch directory, so whatever the guest writes goes to the
    // copy. The CD below is used where it lies.
    std::string disk(const char* medium) const {
        return "pci_ide0_master_installed = 1\npci_ide0_master_type = \"hd\"\npci_ide0_master_image = \"" +
               directory.write(medium, readMedium(medium)) + "\"\n";
    }

    static std::string cd(const char* medium) {
        return "pci_ide0_slave_installed = 1\npci_ide0_slave_type = \"cdrom\"\npci_ide0_slave_image = \"" +
               mediumPath(medium) + "\"\n";
    }

    /// Where the guest says it came from, once it has found itself whole.
    std::string origin(PpcProcess& ppc) const {
        // A wrong exit status does not stop the function, so the report is still looked at. It may
        // then be empty or cut short.
        EXPECT_EQ(ppc.run(), 0) << ppc.output() << ppc.errors();
        const std::string report = guestReport(directory), prefix = "600df00d from ";
        EXPECT_THAT(report, StartsWith(prefix)) << ppc.output();
        // substr throws if it starts past the end, so the start is held to the length of the
        // report.
        return report.substr(std::min(prefix.size(), report.size()));
    }

    std::string boot(const std::string& configuration) const {
        PpcProcess ppc(directory, configuration);
        return origin(ppc);
    }

    ScratchDirectory directory;
};

TEST_F(Boot, AForcedElfFile) { EXPECT_EQ(boot(forceBoot(mediumPath("program.elf"))), "'' with ''"); }

// Compared with the ELF test, this one also shows that the configured arguments reach the guest.
TEST_F(Boot, AForcedXcoffFile) {
    EXPECT_EQ(boot(forceBoot(mediumPath("program.xcoff")) + "prom_env_bootargs = \"-v\"\n"), "'' with '-v'");
}

TEST_F(Boot, AScriptOnAnHFSVolumeBehindAnotherPartition) {
    // In a raw string both backslashes are real characters, so the guest reports two.
    EXPECT_EQ(boot(disk("hfs.img")), R"('hd:3,\\program' with 'root=/dev/hda2 quiet')");
    // Booting must leave the image as it was. Comparing inside EXPECT_TRUE keeps a whole disk
    // image out of the failure message.
    EXPECT_TRUE(directory.read("hfs.img") == readMedium("hfs.img"));
}

TEST_F(Boot, AHybridCD) { EXPECT_EQ(boot(cd("hybrid.iso")), R"('cd:,\\program' with '')"); }

TEST_F(Boot, AnImageInsideAScriptOnNativeHFSPlus) {
    // Only the end of the device path is checked, with the disk, the partition and the file.
    EXPECT_THAT(boot(disk("native.img")), EndsWith("/disk0@0:3,BootX' with ''"));
}

TEST_F(Boot, AnImageInsideAScriptOnWrappedHFSPlus) {
    EXPECT_THAT(boot(disk("wrapped.img")), EndsWith("/disk0@0:2,BootX' with ''"));
}

TEST_F(Boot, AppleBootCode) {
    EXPECT_THAT(boot(disk("bootcode.img")), EndsWith("/disk0@0:2,BootX' with ''"));
}

TEST_F(Boot, AFileThatNoLoaderKnowsEndsTheRun) {
    PpcProcess ppc(directory, forceBoot(mediumPath("numbers")));
    EXPECT_EQ(ppc.run(), 1);
    EXPECT_THAT(ppc.output(), HasSubstr("couldn't load"));
}

/// The bootable partitions are 1 on the CD, and 2 and 3 on the disk. Among all of them, 7 is that 2.
class BootMenu : public Boot {
protected:
    void SetUp() override {
        // The window has to be up before any key is sent, or the key is lost. A failure here skips
        // the test's body.
        ASSERT_TRUE(desktop.awaitTitle("Vexmir 0.2pre - [F12 enables mouse]"))
            << ppc.output() << ppc.errors();
    }

    // Declared before ppc, which needs the desktop's environment to start. Members are destroyed
    // in reverse, so the emulator goes before its display.
    XDesktop desktop;
    PpcProcess ppc{directory, "prom_bootmethod = \"select\"\n" + disk("hfs.img") + cd("hybrid.iso"),
                   desktop.environment()};
};

TEST_F(BootMenu, AsksAgainAfterAWrongNumber) {
    // 7 is not among the three choices offered, so the menu must ask again. Then 1 is typed and
    // erased, which leaves 2, the partition hd:3.
    desktop.xdotool({"key", "7", "Return", "1", "BackSpace", "2", "Return"});
    EXPECT_THAT(origin(ppc), StartsWith("'hd:3,"));
}

TEST_F(BootMenu, ListsAllPartitions) {
    // 0 switches to the list of all partitions. Choosing 1 there does not end the menu, and 7 is
    // the partition that was 2 before.
    desktop.xdotool({"key", "0", "Return", "1", "Return", "7", "Return"});
    EXPECT_THAT(origin(ppc), StartsWith("'hd:3,"));
}

TEST_F(BootMenu, AMouseCapturedThereIsReleasedWhenTheGuestEntersTheDebugger) {
    desktop.xdotool({"key", "F12"});
    // Without this check, the wait for the other title below could be met by the title from before
    // the capture.
    ASSERT_TRUE(desktop.awaitTitle("Vexmir 0.2pre - [F12 disables mouse]"));
    desktop.xdotool({"key", "2", "Return"});
    EXPECT_TRUE(desktop.awaitTitle("Vexmir 0.2pre - [F12 enables mouse]"));
    EXPECT_THAT(origin(ppc), StartsWith("'hd:3,"));
}

TEST_F(BootMenu, EscapeEndsTheRun) {
    desktop.xdotool({"key", "Escape"});
    // The guest never starts, so the run is checked directly and not through origin, which expects
    // a report.
    EXPECT_EQ(ppc.run(), 1);
    EXPECT_THAT(ppc.output(), HasSubstr("Can't boot a partition."));
}

} // namespace
} // namespace vexmir
