/*
 * Tests the layer through which libhfs reaches a drive, from single block reads up to mounting by
 * partition number. An HFSDevice names the drive and the range of it to use, and its address
 * travels through libhfs in place of a path. Failures come back as return values, with the reason
 * in hfs_error or errno.
 */
#include "drive.h"
#include "firmware/volumes/hfs_glue.h"

#include <gtest/gtest.h>

namespace vexmir {
namespace {

using namespace libhfs;

using Mounted = std::unique_ptr<hfsvol, int (*)(hfsvol*)>;

// The device must outlive the volume. If mounting fails the pointer is null and hfs_umount isn't
// called.
Mounted mount(HFSDevice& device, int number) {
    return {hfs_mount(reinterpret_cast<char*>(&device), number, HFS_MODE_RDONLY), hfs_umount};
}

TEST(HFSGlue, CountsWholeBlocksFromTheOffsetAndTurnsExceptionsIntoResults) {
    // 2024 bytes are three whole blocks and 488 bytes. From block 2 only one block can be read,
    // and block 4 would start at 2048, beyond the end.
    Drive drive(0x100000 + 2024);
    HFSDevice device{&drive, 0x100000};
    void* handle = &device;
    char buffer[3 * kSector];
    EXPECT_EQ(hfs_os_seek(&handle, 2), 2);
    EXPECT_EQ(drive.tell(), 0x100400);
    EXPECT_EQ(hfs_os_read(&handle, buffer, 3), 1);
    EXPECT_EQ(hfs_os_seek(&handle, 4), -1ul);

    device.end = device.offset + 2 * kSector;
    // -1 asks for the end, which is now two blocks behind the offset.
    EXPECT_EQ(hfs_os_seek(&handle, -1ul), 2);
    EXPECT_EQ(hfs_os_seek(&handle, 1), 1);
    EXPECT_EQ(hfs_os_read(&handle, buffer, 3), 1);
}

TEST(HFSGlue, APartitionNumberCountsHFSPartitionsAndThenBootstrapOnes) {
    Drive drive("hfs.img");
    HFSDevice device{&drive};
    const auto mounted = [&](int number) -> std::string {
        const Mounted volume = mount(device, number);
        return volume ? volume->mdb.drVN : hfs_error;
    };
    EXPECT_EQ(mounted(1), "First");
    EXPECT_EQ(mounted(2), "Second");
    EXPECT_EQ(mounted(3), "partition not found");

    drive.put(3 * kSector + kType, "Apple_Bootstrap");
    EXPECT_EQ(mounted(1), "Second");
    drive.put(4 * kSector + kType, "Apple_Bootstrap");
    // With no Apple_HFS entry left, counting starts at the first bootstrap partition.
    EXPECT_EQ(mounted(1), "First");

    drive.put32(3 * kSector + kDataStart, 1);
    EXPECT_EQ(mounted(1), "partition data overflows partition");
    // 1599 sectors are one less than 800K.
    drive.put32(3 * kSector + kDataCount, 1599);
    EXPECT_EQ(mounted(1), "volume is smaller than 800K");
    drive.put32(3 * kSector + kDataCount, 0);
    drive.put32(3 * kSector + kBlockCount, 0);
    EXPECT_EQ(mounted(1), "volume partition is empty");
}

TEST(HFSGlue, OpensFoldersByIDAndRefusesThemAsFiles) {
    EXPECT_EQ(hfs_opendir_by_id(nullptr, HFS_CNID_ROOTDIR), nullptr);
    EXPECT_STREQ(hfs_error, "no volume is current");

    Drive drive("hfs.img");
    HFSDevice device{&drive};
    const Mounted volume = mount(device, 1);
    EXPECT_EQ(hfs_opendir_by_id(volume.get(), 999), nullptr);
    // Null stands for the current volume, which mounting has set.
    hfsdir* root = hfs_opendir_by_id(nullptr, HFS_CNID_ROOTDIR); // unmounting closes it
    hfsdirent entry;
    ASSERT_EQ(hfs_readdir(root, &entry), 0);
    EXPECT_STREQ(entry.name, "Data");
    EXPECT_EQ(hfs_open_by_dirent(volume.get(), &entry), nullptr);
    EXPECT_EQ(errno, EISDIR);
}

} // namespace
} // namespace vexmir
