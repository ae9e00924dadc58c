/*
 * Checks which partitions are found on a drive and which of them can be booted. Most tests change
 * the drive's bytes, have the map built anew and compare the lines that describe makes of it. An
 * Apple map is recognized first, then an fdisk table, and a drive with neither is raw. In each
 * case the list begins with an entry for the whole drive.
 */
#include "drive.h"

#include <gmock/gmock.h>

namespace vexmir {
namespace {

using testing::ElementsAre;

/// The map's type, then a line for each entry.
std::vector<std::string> describe(const PartitionMap& map) {
    String type;
    std::vector<std::string> lines{map.getType(type).c_str()};
    // Offsets and lengths are 64-bit numbers in hexadecimal and count bytes. Method 2 is what a
    // partition with a mountable HFS volume shows.
    for (const PartitionEntry* entry : map.getPartitions()->elements<PartitionEntry>())
        lines.emplace_back(String::format("%d %y/%y %qx+%qx method %d", entry->index, &entry->name,
                                          &entry->type, &entry->offset, &entry->length,
                                          int(entry->bootMethod))
                               .c_str());
    return lines;
}

constexpr const char* kWholeDrive = "-1 raw disk/raw 0+0 method 0";

TEST(PartitionMap, ABlankOrTinyDriveHasOnlyItself) {
    for (const FileOffset size : {0, 100, 4096})
        EXPECT_THAT(describe(*Drive(size).map()), ElementsAre("raw", kWholeDrive));
}

TEST(PartitionMap, AnAppleMapCountsInSectorsOnAnyMedium) {
    Drive drive("hfs.img");
    // The block size passed in must not matter here: entry 3 starts at sector 128, which is
    // 0x10000 with each of them.
    for (const unsigned blockSize : {0, 512, 2048})
        EXPECT_THAT(describe(*partitions_get_map(&drive, blockSize)),
                    ElementsAre("apple", kWholeDrive, "1 Apple/Apple_partition_map 200+7e00 method 0",
                                "2 root/Apple_UNIX_SVR2 8000+8000 method 0",
                                "3 first/Apple_HFS 10000+100000 method 2",
                                "4 second/Apple_HFS 110000+c8000 method 2",
                                "5 Extra/Apple_Free 1d8000+218000 method 0"));
}

TEST(PartitionMap, AnAppleMapEndsWithTheDriveAndItsTextsWithTheirFields) {
    Drive drive("hfs.img");
    // Only sectors 0 and 1 are whole, so the list ends after entry 1, whatever count it claims.
    // Name and type fill their 32 bytes without a final zero, so each must stop at its field's
    // length. The start is (0xffffffff + 0xffffffff) * 512 = 0x3fffffffc00, which needs 64 bits.
    drive.size = 2 * kSector + 100;
    const std::string name(32, 'n'), type(32, 't');
    drive.put(kSector + kName, name + type);
    for (const FileOffset field : {kMapCount, kStart, kDataStart, kDataCount})
        drive.put32(kSector + field, 0xffffffff);
    EXPECT_THAT(
        describe(*drive.map()),
        ElementsAre("apple", kWholeDrive, "1 " + name + "/" + type + " 3fffffffc00+1fffffffe00 method 0"));
}

TEST(PartitionMap, AnOverlongAppleMapIsListedButNotProbedToItsEnd) {
    constexpr std::uint32_t kEntries = 1000;
    Drive drive("hfs.img");
    // Saved first, because the 1000 entries written below run over the volume's old place.
    const std::string volume = drive.get(drive.startOf(3), drive.get32(3 * kSector + kBlockCount) * kSector);
    drive.put32(3 * kSector + kMapCount, kEntries);
    drive.put32(3 * kSector + kStart, kEntries + 1);
    const std::string entry = drive.get(3 * kSector, kSector);
    for (FileOffset i = 1; i <= kEntries; ++i)
        drive.put(i * kSector, entry);
    // All entries point at sector 1001, just behind the map, so entries 256 and 1000 differ only
    // in their position in the list.
    drive.put(drive.startOf(1), volume);

    const auto map = drive.map();
    ASSERT_EQ(map->getPartitions()->count(), kEntries + 1);
    EXPECT_EQ(map->getPartition(256)->bootMethod, PartitionBootMethod::FileSystem);
    EXPECT_EQ(map->getPartition(kEntries)->bootMethod, PartitionBootMethod::None);
}

TEST(PartitionMap, ABrokenAppleMapGivesWayToAnFDiskTable) {
    Drive drive("hfs.img");
    drive.put(3 * kSector, "XX");
    EXPECT_THAT(describe(*drive.map()), ElementsAre("raw", kWholeDrive));

    using namespace std::literals;
    // The numbers are little-endian: start 63 and length 0x1000 in sectors give 0x7e00 and
    // 0x200000. The fourth entry starts at sector 0x1000000, which is 8 GiB. Unlike an Apple map,
    // this table is scaled by the block size passed in.
    drive.put(446, "\x80...\x83...\x3f\0\0\0\0\x10\0\0"sv);
    drive.put(494, "\0...\x07...\0\0\0\x01\x01\0\0\0\x55\xaa"sv);
    EXPECT_THAT(describe(*drive.map()),
                ElementsAre("fdisk", kWholeDrive, "1 partition 1/Linux 7e00+200000 method 0",
                            "2 partition 2/unknown 0+0 method 0", "3 partition 3/unknown 0+0 method 0",
                            "4 partition 4/unknown 200000000+200 method 0"));
    EXPECT_EQ(partitions_get_map(&drive, 2048)->getPartition(1)->offset, 63 * 2048);
}

TEST(PartitionMap, BootCodeIsOpenedWholeOrNotAtAll) {
    Drive drive("bootcode.img");
    EXPECT_EQ(readFrom(*drive.openBootFile(2)), readMedium("program.bin"));

    // More boot code than the partition holds gives null, not a shortened file. A size of 0 means
    // that there is no boot code.
    drive.put32(2 * kSector + kBootSize, drive.size);
    EXPECT_EQ(drive.openBootFile(2), nullptr);
    drive.put32(2 * kSector + kBootSize, 0);
    EXPECT_FALSE(drive.isBootable(2));
}

} // namespace
} // namespace vexmir
