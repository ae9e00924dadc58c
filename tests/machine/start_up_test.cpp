// What ppc says, and the status it ends with, before a guest runs.
#include "support/ppc_process.h"

#include <gmock/gmock.h>

namespace vexmir {
namespace {

using testing::ContainsRegex;
using testing::EndsWith;
using testing::HasSubstr;

const std::string kUsage = "usage: ppc configfile\n";
const std::string kNotice =
    "Vexmir 0.2pre comes with no warranty.\n"
    "It links libhfs and libhfsp, which are under the GNU GPL, version 2 or later.\n\n";

// The "%s" in the file name must come out unchanged, which shows that the name is not used as a
// format string.
TEST(StartUp, WantsExactlyOneReadableFile) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{VEXMIR_PPC}, kUsage},
        {{VEXMIR_PPC, "a", "b"}, kUsage},
        {{VEXMIR_PPC, "/no/such%s"}, "/no/such%s: I/O error: No such file or directory\n" + kUsage},
    };
    for (const auto& [command, message] : cases) {
        Process ppc(command, ".", kHeadless);
        EXPECT_EQ(ppc.run(), 1);
        EXPECT_EQ(ppc.output(), message);
    }
}

TEST(StartUp, EndsWithAReasonWhenTheConfigurationWillNotDo) {
    const std::string memory = "machine.conf: 'memory_size' must be >= 64MB.";
    const std::string interval = "machine.conf: 'redraw_interval_msec' must be between 1 and 999.";
    const std::string resolution = "machine.conf: invalid 'ppc_start_resolution'\n";
    // Some cases break two keys at once to fix the order of the checks: memory size before redraw
    // interval, interval before resolution. 0x3ffffff is one byte short of 64 MiB. The page table
    // addresses fail at three different stages: setting sdr1, accessing the table and claiming its
    // memory.
    const std::pair<std::string, std::string> cases[] = {
        {"\n= 1", "machine.conf: invalid character '=' (3d) in line 2.\n" + kUsage},
        {"memory_size = 0x3ffffff\nredraw_interval_msec = 0", memory},
        {"memory_size = 0x80000000", memory},
        {"redraw_interval_msec = 0\nppc_start_resolution = 9", interval},
        {"redraw_interval_msec = 1000", interval},
        {"ppc_start_resolution = 9", resolution},
        {"ppc_start_resolution = 0xffffffff", resolution},
        {"pci_ide0_master_installed = 1",
         "main() caught exception: no disk image specified for ide0 master.\n"},
        {"page_table_pa = 0x310000", "internal error setting sdr1.\n"},
        {"page_table_pa = 0x301000", "internal error setting sdr1.\n"},
        {"page_table_pa = 0x300004", "internal error setting sdr1.\n"},
        {"page_table_pa = 0x7fc0000", "cannot access page table.\n"},
        {"page_table_pa = 0xfffc0000", "cannot access page table.\n"},
        {"page_table_pa = 0x7f00000", "cannot claim page table memory.\n"},
    };
    for (const auto& [configuration, message] : cases) {
        const ScratchDirectory directory;
        PpcProcess ppc(directory, configuration + "\n");
        EXPECT_EQ(ppc.run(), 1) << configuration;
        EXPECT_THAT(ppc.output(), EndsWith(message)) << configuration;
        // The notice comes after the file has been parsed, so it is missing exactly where the
        // usage line is printed.
        EXPECT_EQ(ppc.output().starts_with(kNotice), !message.ends_with(kUsage)) << configuration;
    }
}

TEST(StartUp, AcceptsTheLimitsOfEachKey) {
    // The first set has the lowest accepted value of each key, the second the highest: 0x4000000
    // is 64 MiB, and 0x7fffffff is one below the size refused above.
    for (const char* keys :
         {"memory_size = 0x4000000\nredraw_interval_msec = 1\nppc_start_resolution = 1\n",
          "memory_size = 0x7fffffff\nredraw_interval_msec = 999\nppc_start_resolution = 8\n"}) {
        // A new directory for each turn, so that a report of the first run cannot pass for one of
        // the second.
        const ScratchDirectory directory;
        PpcProcess ppc(directory, keys + forceBoot(builtFile("hello.elf")));
        EXPECT_EQ(ppc.run(), 0) << keys << ppc.output();
        EXPECT_NE(guestReport(directory), "");
    }
}

// A newly opened file gets the lowest free descriptor. With standard output closed, a disk image
// could become descriptor 1 and receive whatever is printed.
TEST(StartUp, NoFileTakesThePlaceOfAClosedStandardStream) {
    // 16 heads * 63 sectors * 512 bytes make one cylinder. On a disk of zeros, any stray text
    // shows.
    const std::string blankDisk(16 * 63 * 512, '\0');
    const auto filesAfterRun = [&](const std::string& redirections) {
        const ScratchDirectory directory;
        directory.write("disk.img", blankDisk);
        directory.write("machine.conf", "pci_ide0_master_installed = 1\n"
                                        "pci_ide0_master_image = \"disk.img\"\n" +
                                            forceBoot(builtFile("hello.elf")));
        // The argument after the script becomes "$0", here the path of ppc. exec puts ppc in the
        // shell's place, so the status is its own.
        Process ppc({"sh", "-c", "exec \"$0\" machine.conf " + redirections, VEXMIR_PPC}, directory.path(),
                    kHeadless);
        EXPECT_EQ(ppc.run(), 0) << redirections;
        return directory.read("disk.img") + directory.read("nvram");
    };
    // What a normal run leaves in the nvram is not known beforehand, so a run with all streams
    // open sets the standard.
    const std::string intact = filesAfterRun("");
    for (const char* redirections : {"<&- >&-", ">&- 2>&-", "<&- >&- 2>&-"})
        EXPECT_TRUE(filesAfterRun(redirections) == intact) << redirections;
}

TEST(StartUp, EndsWithStatus1WhenNothingCanBeLoaded) {
    const ScratchDirectory directory;
    PpcProcess ppc(directory, forceBoot(directory.write("text", std::string(4096, 'x'))));
    EXPECT_EQ(ppc.run(), 1);
    // This is the text that a successful start prints and that the Ctrl-C test waits for.
    EXPECT_THAT(ppc.output(), testing::Not(HasSubstr("execution started")));
}

TEST(StartUp, EndsWithStatus255InAModeOfOneByteToAPixel) {
    const ScratchDirectory directory;
    // Mode 3 lies within the accepted range of 1 to 8, so the configuration passes and the program
    // ends later, when it sets up the display.
    PpcProcess ppc(directory, "ppc_start_resolution = 3\n");
    EXPECT_EQ(ppc.run(), 255);
    EXPECT_THAT(ppc.output(), ContainsRegex("nyi: sysdisplay::[0-9]+$"));
}

TEST(StartUp, EndsWithStatus5WithoutAnyVideoDriver) {
    const ScratchDirectory directory;
    // SDL has no driver of this name, so opening the video output fails.
    PpcProcess ppc(directory, "", {{"SDL_VIDEODRIVER", "none"}});
    EXPECT_EQ(ppc.run(), 5);
    EXPECT_THAT(ppc.errors(), HasSubstr("cannot open the host's video output"));
}

TEST(StartUp, SaysSoWhenTheHostRefusesTheMemory) {
#ifdef VEXMIR_SANITIZED
    GTEST_SKIP() << "a sanitizer cannot start under an address-space limit";
#endif
    const ScratchDirectory directory;
    directory.write("big.conf", "memory_size = 0x70000000\n");
    // ulimit counts in KiB, so the limit is about 1 GB, while 0x70000000 asks for 1792 MiB. That
    // size is valid as a setting, so it is the allocation that fails.
    Process ppc({"sh", "-c", "ulimit -v 1000000 && exec \"$0\" big.conf", VEXMIR_PPC}, directory.path(),
                kHeadless);
    EXPECT_EQ(ppc.run(), 1);
    EXPECT_EQ(ppc.output(), kNotice + "cannot initialize memory.\n");
}

TEST(StartUp, WithoutADisplayWarnsRunsAndYieldsToCtrlC) {
    const ScratchDirectory directory;
    // The stripe guest loops for ever, so the program ends by the signal and not by itself. The
    // empty variables keep SDL from finding a display.
    PpcProcess ppc(directory, forceBoot(builtFile("stripe.elf")),
                   {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    // Without this wait the signal could arrive before the guest runs.
    ASSERT_TRUE(ppc.waitFor("execution started"));
    kill(ppc.pid(), SIGINT);
    // 130, by the shells' convention for an end by signal 2.
    EXPECT_EQ(ppc.wait(), 128 + SIGINT);
    // Compared in full, so any further line on the error stream fails the test.
    EXPECT_EQ(ppc.errors(), "client and server display characteristics DONT match :-(\n"
                            "no display found: no window will be visible\n");
}

} // namespace
} // namespace vexmir
