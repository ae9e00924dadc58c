// Setting the drives up from the configuration, and the firmware's files on them.
#include "io/ide/ide_test.h"

#include <memory>

#include <sys/stat.h>

namespace vexmir {
namespace {

// Sets drives up from configuration lines, checks which images are accepted, and then mostly uses
// the devices directly instead of through ports. The data are reached in two ways: by the
// IDEDevice, under a DriveLock and from the block given to seek(), and by the File from
// promGetRawFile(), which keeps its own position. The fixture's strings say what either way should
// find.
class IdeDrives : public IdeTest {
protected:
    static std::unique_ptr<File> rawFile(int position) {
        return std::unique_ptr<File>(ide_get_config(position)->device->promGetRawFile());
    }

    // The string shrinks to the number of bytes read, so a short read shows in its length.
    static std::string readFrom(File& file, unsigned size) {
        std::string bytes(size, '?');
        bytes.resize(file.read(bytes.data(), size));
        return bytes;
    }
};

TEST_F(IdeDrives, KindComesFromTheTypeKeyOrElseTheExtension) {
    EXPECT_EQ(ide_get_config(0)->protocol, IDEProtocol::ATA);
    EXPECT_EQ(ide_get_config(1)->protocol, IDEProtocol::ATAPI);
    EXPECT_EQ(ide_get_config(-1), nullptr);
    EXPECT_EQ(ide_get_config(2), nullptr);

    // The type key wins over the extension. It also lets in DISK.IMG, whose capital letters are
    // not recognised without it.
    powerOn(driveAt("master", scratch.path("disk.img")) + "pci_ide0_master_type = \"cdrom\"\n" +
            driveAt("slave", sparseFile("DISK.IMG", kCylinder)) + "pci_ide0_slave_type = \"hd\"\n");
    EXPECT_EQ(ide_get_config(0)->bytesPerSector, 2048U);
    EXPECT_EQ(ide_get_config(1)->bytesPerSector, 512U);
}

TEST_F(IdeDrives, NoDriveMeansNoController) {
    powerOn();
    EXPECT_FALSE(ide_get_config(0)->installed);
    EXPECT_EQ(readConfig(kSlot, 0), 0U);
}

TEST_F(IdeDrives, UnusableImagesAreRefused) {
    std::filesystem::create_directory(scratch.path("folder.img"));
    std::filesystem::create_directory(scratch.path("folder.iso"));
    mkfifo(scratch.path("pipe.iso").c_str(), 0600);
    const char* badSize = R"(<Error> invalid format \(filesize isn't a multiple of 516096\))";
    // A cylinder has 16 * 63 * 512 = 516096 bytes. The image huge.img is a whole number of them,
    // 65536, and is refused all the same.
    const std::pair<std::string, const char*> cases[] = {
        {sparseFile("short.img", kCylinder - 1), badSize},
        {sparseFile("long.img", kCylinder + kSector), badSize},
        {sparseFile("huge.img", 65536ULL * kCylinder), badSize},
        {sparseFile("DISK.IMG", kCylinder), "unknown disk image"},
        {scratch.path("missing.img"), R"(missing.img: could not open file \(No such file)"},
        {scratch.path("folder.img"), R"(could not open file \(Is a directory\))"},
        {scratch.path("folder.iso"), R"(could not open file \(Is a directory\))"},
        {scratch.path("pipe.iso"), "could not open file"},
    };
    for (const auto& refused : cases)
        EXPECT_FATAL(install(refused.first), refused.second) << refused.first;
    // The failed attempt to open the image must not have created it.
    EXPECT_FALSE(std::filesystem::exists(scratch.path("missing.img")));

    EXPECT_FATAL(powerOn(driveAt("slave", "a.img") + "pci_ide0_slave_type = \"tape\""),
                 "key 'pci_ide0_slave_type' must be set to 'hd' or 'cdrom'");
    // A missing image name is reported by an exception, while the bad type above is fatal.
    EXPECT_EQ(thrownBy([&] { powerOn("pci_ide0_slave_installed = 1"); }),
              "no disk image specified for ide0 slave.");
}

TEST_F(IdeDrives, PiecesOfAnySizeAddUpToWholeBlocks) {
    IDEDevice& drive = *ide_get_config(0)->device;
    const auto inPieces = [&](auto move, std::string& data) {
        const DriveLock lock(drive);
        drive.seek(5);
        auto* next = reinterpret_cast<unsigned char*>(data.data());
        // The first three pieces fill a block exactly, 1 begins the next, 1600 runs across
        // several, and 500 ends 53 bytes into the sixth: 2613 = 5 * 512 + 53.
        for (const int size : {100, 12, 400, 1, 1600, 500}) {
            EXPECT_EQ((drive.*move)(next, size), size);
            next += size;
        }
    };
    std::string written = noise(2613), found(2613, 0);
    inPieces(&IDEDevice::write, written);
    expectWritten(5, written.substr(0, 5 * kSector)); // the partial block at the end is never stored
    EXPECT_TRUE(imageIsAsExpected());
    inPieces(&IDEDevice::read, found);
    // The last 53 bytes must be the old ones, since only five whole blocks were noted as written.
    EXPECT_TRUE(same(found, disk.substr(5 * kSector, found.size())));
}

TEST_F(IdeDrives, EachFileReadsAtItsOwnPosition) {
    const auto first = rawFile(0), second = rawFile(0);
    second->seek(70001);
    EXPECT_EQ(readFrom(*first, 100), disk.substr(0, 100));
    EXPECT_EQ(readFrom(*second, 1000), disk.substr(70001, 1000));
    // A read by the guest in between must not move the position of either file.
    issue(Read, 900, 1);
    readData(kSector);
    EXPECT_EQ(readFrom(*first, 100), disk.substr(100, 100));
    EXPECT_EQ(second->tell(), 71001U);

    second->seek(disk.size() - 10);
    EXPECT_EQ(logOf([&] { EXPECT_EQ(readFrom(*second, 100).size(), 10U); }), "");
    // The refused seek leaves the position where the short read ended, at the end of the disk.
    EXPECT_NE(thrownBy([&] { second->seek(~0ULL); }), "no exception");
    EXPECT_EQ(second->tell(), disk.size());
    EXPECT_EQ(second->write("x", 1), 0U);
}

TEST_F(IdeDrives, FileFollowsTheDiscInTheDrive) {
    const auto file = rawFile(1);
    String name;
    EXPECT_EQ(file->getDesc(name).view(), "ide1");

    // The file was fetched before this change and must show the new disc. Its 2049 bytes count as
    // two blocks, so 2047 zeros follow.
    ASSERT_TRUE(cdrom().changeDataSource(scratch.write("short.iso", disc.substr(0, 2049)).c_str()));
    EXPECT_EQ(file->getSize(), 4096U);
    EXPECT_EQ(readFrom(*file, 5000), disc.substr(0, 2049) + std::string(2047, 0));

    // A directory cannot be opened, and the old disc does not come back: the file is then empty.
    EXPECT_FALSE(cdrom().changeDataSource(scratch.path().c_str()));
    EXPECT_THAT(cdrom().getError(), testing::HasSubstr("could not open file"));
    file->seek(0);
    EXPECT_EQ(readFrom(*file, 100), "");
    EXPECT_EQ(file->getSize(), 0U);
}

TEST(IdeHelpers, PlayingTimeAndMaskRuns) {
    MSF time{};
    // Times run 150 frames ahead of blocks: 4582 + 150 = 4732 = 60 * 75 + 3 * 75 + 7, which is
    // 1:03:07.
    CDROMDevice::MSFfromLBA(time, 4350 + 3 * 75 + 7);
    EXPECT_THAT(time, testing::FieldsAre(1, 3, 7));
    std::uint32_t block = 0;
    CDROMDevice::LBAfromMSF(block, time);
    EXPECT_EQ(block, 4582U);

    // Only the lowest run of ones counts: 0x1700 has bits 8 to 10 and, past a gap, bit 12, which
    // gives shift 8 and width 3. The empty and the full mask are the limits, with widths 0 and 32.
    for (const auto& [mask, shift, width] : {std::tuple{0U, 0, 0}, {0x1700U, 8, 3}, {~0U, 0, 32}}) {
        std::pair found{-1, -1};
        mask_shift_and_width(&found.first, &found.second, mask);
        EXPECT_EQ(found, std::pair(shift, width)) << mask;
    }
}

} // namespace
} // namespace vexmir
