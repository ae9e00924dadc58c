/*
 * Checks that the guest's NVRAM and the host file behind it agree, also when the process is killed
 * or the host refuses a write. Each test powers the machine on with a file, reads or writes single
 * bytes through their memory cells, and then looks at the file from outside. Powering on again
 * makes the device read the file afresh. The host's failures are real ones, made with permissions,
 * a size limit and /dev/full.
 */
#include "io/device_test.h"

#include <csignal>
#include <filesystem>

#include <sys/resource.h>

namespace vexmir {
namespace {

using namespace std::string_literals;

class NvramTest : public DeviceTest {
protected:
    // Each byte has 16 addresses to itself: byte 3 is at 0x80860030 and the last, 8191, at
    // 0x8087fff0.
    static constexpr std::uint32_t cell(std::uint32_t index) { return 0x80860000 + 16 * index; }

    void useFile(const std::string& path) { powerOn("nvram_file = \"" + path + "\""); }
};

TEST_F(NvramTest, ANewFileIsOnePartitionOfFreeSpace) {
    // The s suffix keeps the zero byte inside the literal, where a plain C string would end.
    EXPECT_EQ(scratch.read("nvram"), "\x7f\x1b\x02\x00wwwwwwwwwwww"s + std::string(8192 - 16, '\0'));
    EXPECT_EQ(read8(cell(1)), 0x1b);
}

TEST_F(NvramTest, AWriteSurvivesAKillStraightAfterIt) {
    EXPECT_EXIT((write8(cell(8191), 0xff), std::raise(SIGKILL)), testing::KilledBySignal(SIGKILL), "");
    powerOn();
    EXPECT_EQ(read8(cell(8191)), 0xff);
    EXPECT_EQ(scratch.read("nvram").size(), 8192U);
}

TEST_F(NvramTest, AShortFileIsUsedAsItIs) {
    useFile(scratch.write("short", "ab"));
    EXPECT_EQ(read8(cell(100)), 0);
    EXPECT_EQ(read8(cell(1)), 'b');
    // Writing byte 3 of a 2-byte file makes it 4 bytes long with a zero in the gap; it is not
    // filled up to 8192.
    write8(cell(3), 'd');
    EXPECT_EQ(read8(cell(3)), 'd');
    EXPECT_EQ(scratch.read("short"), "ab\0d"s);
}

TEST_F(NvramTest, AFileThatWillNotOpenIsNotReplaced) {
    const std::string path = scratch.write("locked", "settings");
    std::filesystem::permissions(path, std::filesystem::perms::owner_write);
    // The folder is open to everybody, so the other user could delete and recreate the file. Only
    // the device's own restraint keeps the settings.
    std::filesystem::permissions(scratch.path(), std::filesystem::perms::all);
    constexpr uid_t kNobody = 65534; // root could open it all the same
    EXPECT_FATAL((geteuid() == 0 && setuid(kNobody) != 0 ? void() : useFile(path)),
                 "<Error> couldn't create file '.*/locked'");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    EXPECT_EQ(scratch.read("locked"), "settings");

    EXPECT_FATAL(useFile(scratch.path("no/such/folder")), "<Error> couldn't create file");
}

TEST_F(NvramTest, AHalfWrittenNewFileIsNotLeftBehind) {
    const auto startOnAFullDisk = [&] {
        // Half of the 8192 bytes fit. SIGXFSZ must be ignored, or it would end the process before
        // the write could report its error.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
        useFile(scratch.path("new"));
    };
    EXPECT_FATAL(startOnAFullDisk(), "<Error> can't write file '.*/new'");
    EXPECT_FALSE(std::filesystem::exists(scratch.path("new")));
}

TEST_F(NvramTest, AFailedWriteWarnsAndTheGuestGoesOn) {
    // This Linux device reads as zeros and refuses each write with "no space left". The 0 read
    // afterwards shows that the lost byte is not kept in memory.
    useFile("/dev/full");
    EXPECT_EQ(logOf([] { write8(cell(7), 1); }),
              "[IO/NVRAM] <Warning> can't write byte 7 (No space left on device)\n");
    EXPECT_EQ(read8(cell(7)), 0);
}

TEST_F(NvramTest, OnlyAlignedBytesCanBeAccessed) {
    EXPECT_FATAL(read8(cell(0) + 1), "<Error> address not aligned");
    EXPECT_FATAL(read16(cell(0)), "<Error> only supports byte reads");
    EXPECT_FATAL(write32(cell(0), 0), "<Error> only supports byte writes");
}

} // namespace
} // namespace vexmir
