/*
 * Mounts volumes from prepared media and checks folders, paths and file contents against the
 * originals. Drive supplies two ways in: mount gives the file system for looking up paths, and
 * openBootFile goes straight to the boot file through the partition map. Several tests first edit
 * the map or the volume on the drive and then open it, since an opener works from what is there at
 * that time. expectRandomAccess is the shared check of seeking and reading for both HFS and HFS+
 * files.
 */
#include "drive.h"
#include "support/outcome.h"

#include <gmock/gmock.h>

namespace vexmir {
namespace {

using testing::StartsWith;

TEST(FileSystems, FindTheBlessedFolderAndItsBootFile) {
    const struct {
        const char* medium;
        int entry;
        const char* folder;
        const char* command;
    } cases[] = {
        {"hfs.img", 3, "/System/Boot/", "boot hd:3"},
        {"hybrid.iso", 2, "/Boot/", "boot cd:"},
        {"native.img", 3, "/System/Boot/", "screen"},
        {"wrapped.img", 2, "/System/Boot/", "screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.medium);
        Drive drive(c.medium);
        String path;
        EXPECT_TRUE(drive.mount(c.entry)->getBlessedPath(path));
        EXPECT_EQ(path.view(), c.folder);
        EXPECT_THAT(readFrom(*drive.openBootFile(c.entry)),
                    AllOf(StartsWith("<CHRP-BOOT>\n"), testing::HasSubstr(c.command)));
    }
}

TEST(FileSystems, AVolumeThatIsNotBlessedMountsButHasNoBootFile) {
    Drive drive("hfs.img");
    String path;
    EXPECT_FALSE(drive.mount(4)->getBlessedPath(path));
    // Null and not an exception: openBootFile throws only if the partition has no opener, so this
    // partition has one that finds nothing.
    EXPECT_EQ(drive.openBootFile(4), nullptr);

    // This field of the volume header holds the ID of the blessed folder, and 2 is the root
    // folder. The volume is now blessed, but its root has no boot file.
    drive.put32(drive.startOf(4) + 1024 + 92, 2);
    EXPECT_TRUE(drive.mount(4)->getBlessedPath(path));
    EXPECT_EQ(path.view(), "/");
    EXPECT_EQ(drive.openBootFile(4), nullptr);
}

TEST(FileSystems, AVolumeMayLieBeyondFourGiBAndInsideADataArea) {
    for (const auto& [medium, entry] : {std::pair{"hfs.img", 3}, {"native.img", 3}, {"wrapped.img", 2}}) {
        SCOPED_TRACE(medium);
        Drive drive(medium);
        const std::string bootFile = readFrom(*drive.openBootFile(entry));
        // 0x1'4000'0000 is 5 GiB, which is sector 0xa00000 and so still fits the 32-bit field of
        // the map.
        const FileOffset fields = entry * kSector, start = drive.startOf(entry), far = 0x1'4000'0000;
        const std::uint32_t sectors = drive.get32(fields + kBlockCount);

        drive.put(far + 7 * kSector, drive.get(start, sectors * kSector));
        // Blanking the old place makes sure that the boot file can come only from the new one.
        drive.put(start, std::string(sectors * kSector, '\0'));
        drive.put32(fields + kStart, far / kSector);
        drive.put32(fields + kDataStart, 7);
        // The partition must also hold the seven sectors that lie before its data.
        drive.put32(fields + kBlockCount, sectors + 7);
        EXPECT_EQ(readFrom(*drive.openBootFile(entry)), bootFile);
    }
}

TEST(FileSystems, ReadsStayInsideThePartition) {
    Drive drive("native.img");
    const std::string whole = readMedium("program.tbxi");
    const FileOffset inVolume = readMedium("native.img").find(whole) - drive.startOf(3);
    // The data area now ends 4096 bytes into the file, so a read of the whole file must stop
    // there, although the volume still claims more.
    drive.put32(3 * kSector + kDataCount, (inVolume + 4096) / kSector);
    EXPECT_EQ(readFrom(*drive.openBootFile(3)), whole.substr(0, 4096));
}

TEST(HFS, OpensFilesByPathOnItsOwnVolumeOnly) {
    Drive drive("hfs.img");
    // The second volume stays mounted so that "Second:numbers" names a volume that exists. A path
    // must still not lead from one volume to another.
    const auto first = drive.mount(3), second = drive.mount(4);
    for (const char* path : {"/Data/numbers", "Data/numbers", "//data//NUMBERS"})
        EXPECT_EQ(readFrom(*first->open(path)), readMedium("numbers")) << path;
    for (const char* path :
         {"", "/", "/Data", "/numbers", "Second:numbers", "Second/numbers", "/Data/numbers/1"})
        EXPECT_EQ(first->open(path), nullptr) << path;
    EXPECT_EQ(first->open(std::string(5000, 'x')), nullptr);
}

void expectRandomAccess(File& file, const std::string& content) {
    ASSERT_EQ(file.getSize(), content.size());
    // The offsets go forwards and backwards, cross a sector boundary at 511 and include the very
    // end. The content must be at least 9000 bytes long, or substr throws. 511 must stay last:
    // reading 100 bytes from there leaves the position at 611, where the next check continues.
    for (const std::size_t at : {content.size() - 5, 0ul, 2040ul, 9000ul, 8000ul, content.size(), 511ul}) {
        file.seek(at);
        EXPECT_EQ(readFrom(file, 100), content.substr(at, 100)) << at;
        EXPECT_EQ(file.tell(), std::min(at + 100, content.size()));
    }
    EXPECT_TRUE(readFrom(file) == content.substr(611));
    EXPECT_EQ(readFrom(file), "");
}

TEST(HFS, ReadsAScatteredFile) {
    Drive drive("hfs.img");
    const auto volume = drive.mount(4);
    const auto file = volume->open("numbers");
    expectRandomAccess(*file, readMedium("numbers"));
    // Cut to 32 bits this offset would be 0, and the read would return the file's beginning. An
    // HFS file accepts a seek beyond its end, while the HFS+ one throws.
    file->seek(0x1'0000'0000);
    EXPECT_EQ(readFrom(*file), "");
}

TEST(HFSPlus, TwoVolumesAreReadInTurnAndFilesEndAtTheirSize) {
    Drive native("native.img"), wrapped("wrapped.img");
    // All three files are open at once, two of them on the same volume, so any state they wrongly
    // shared would show up as wrong content.
    const auto first = wrapped.openBootFile(2), second = native.openBootFile(3),
               third = wrapped.openBootFile(2);
    for (File* file : {first.get(), second.get(), third.get()})
        expectRandomAccess(*file, readMedium("program.tbxi"));
    EXPECT_THAT(thrownBy([&] { first->seek(1 << 20); }), testing::HasSubstr("rror"));
    EXPECT_EQ(native.mount(3)->open("/System/Boot/Start"), nullptr);
}

TEST(HFSPlus, AFileContinuesInTheExtentsFile) {
    // The image tool writes no scattered files. Give the file eight extents that repeat its first block,
    // and move its real extent to a new leaf, which goes into the gap behind the volume.
    Drive drive("native.img");
    const FileOffset volume = drive.startOf(3), extentsFork = volume + 1024 + 192;
    const std::uint32_t blockSize = drive.get32(volume + 1024 + 40), spare = 100 * kSector / blockSize;
    // The type and creator codes lie 48 bytes into the file's catalog record, and the fork with
    // its sizes and extents 88 bytes into it.
    const FileOffset record = readMedium("native.img").find("tbxichrp") - 48, fork = record + 88;
    const std::uint32_t first = drive.get32(fork + 16), blocks = drive.get32(fork + 20);
    std::string content = readMedium("program.tbxi");
    // The fork has room for eight extents of eight bytes each. Every pass points one at the first
    // block and puts a copy of that block before the expected content, which ends up as eight
    // copies and then the original.
    for (FileOffset extent = fork + 16; extent < fork + 80; extent += 8) {
        drive.put32(extent, first);
        drive.put32(extent + 4, 1);
        content.insert(0, content.substr(0, blockSize));
    }
    drive.put32(fork + 4, content.size());
    drive.put32(fork + 12, 8 + blocks);

    // The partition must grow to 200 sectors, because the new leaf lies around sector 100 of it.
    drive.put32(3 * kSector + kBlockCount, 200);
    drive.put32(3 * kSector + kDataCount, 200);
    const FileOffset header = volume + drive.get32(extentsFork + 16) * blockSize;
    const std::uint16_t nodeSize = drive.get16(header + 32);
    // The extents file must consist of its header node alone, so that the second extent added here
    // becomes node 1.
    ASSERT_EQ(drive.get32(extentsFork + 20) * blockSize, nodeSize);
    drive.put32(extentsFork + 12, 2 * nodeSize / blockSize);
    drive.put32(extentsFork + 24, spare);
    drive.put32(extentsFork + 28, nodeSize / blockSize);
    drive.put32(header + 16, 1); // the root

    const FileOffset leaf = volume + spare * blockSize, key = leaf + 14;
    // 0xff marks a leaf, 01 is its height and 0001 its record count. The last word of the node
    // says that the record starts at 14.
    drive.put32(leaf + 8, 0xff010001); // a leaf with one record
    drive.put16(leaf + nodeSize - 2, 14);
    // Ten bytes of key follow the length: the fork, the file's ID and the first block that the
    // record covers. That block is 8, since the eight extents in the catalog cover blocks 0 to 7.
    drive.put16(key, 10);
    drive.put32(key + 4, drive.get32(record + 8));
    drive.put32(key + 8, 8);
    drive.put32(key + 12, first);
    drive.put32(key + 16, blocks);

    expectRandomAccess(*drive.openBootFile(3), content);
}

} // namespace
} // namespace vexmir
