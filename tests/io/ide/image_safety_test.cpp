// The promise about a user's disk image: a write that the guest saw completed is in it, a failed one
// is reported, and nothing else in it changes.
#include "io/ide/ide_test.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <memory>

#include <sys/resource.h>

namespace {

// Calls of fdatasync that reached the wrapper below. The test that uses it sets it to zero before
// each command, so that 1 means exactly one sync for that command.
int gSyncs = 0;
bool gSyncFails = false;

} // namespace

// The linker sends the emulator's calls of fdatasync here.
extern "C" int __wrap_fdatasync(int) {
    // The host's own fdatasync is not called, so only the count and the chosen result matter.
    // errno is set on success too, which does no harm, because callers may look at it only after a
    // -1.
    ++gSyncs;
    errno = EIO;
    return gSyncFails ? -1 : 0;
}

namespace vexmir {
namespace {

using testing::MatchesRegex;

/// While it lives, the host refuses to write at or beyond `limit` in any file.
class FileSizeLimit {
public:
    // Only the soft limit is lowered. The hard one keeps its value, as an ordinary process could
    // not raise it again in the destructor. The limit holds for the whole process, so a log file
    // would be hit as well. SIGXFSZ comes with it and is left alone here; unless the process
    // ignores that signal, it ends the process before the write can return an error.
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &mBefore);
        const rlimit lowered{limit, mBefore.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &mBefore); }

private:
    rlimit mBefore{};
};

// Pio moves data through the data port, Dma from one region of memory, and SplitDma from many
// regions of half a sector each, so that no sector lies in one piece.
enum class Path { Pio, Dma, SplitDma };

/// Runs each test for every way that data takes.
class ImageSafety : public IdeTest, public testing::WithParamInterface<Path> {
protected:
    /// Returns the final status. Like many a driver, it sends all its data whatever the drive says.
    int writeSectors(std::uint32_t first, const std::string& data) {
        // Rounds down, so data must be a whole number of sectors for all of it to be sent.
        const std::uint32_t count = data.size() / kSector;
        if (GetParam() == Path::Pio) {
            issue(Write, first, count);
            writeData(data);
            return interruptStatus();
        }
        // The data must lie in guest memory before the transfer starts, at the same regions that
        // transferByDma puts into the table.
        scatter(buffers(count), data);
        return transferByDma(WriteDma, first, count);
    }

    /// Returns the sectors that arrived, and leaves the status to be read.
    std::string readSectors(std::uint32_t first, std::uint32_t count) {
        if (GetParam() != Path::Pio) {
            transferByDma(ReadDma, first, count);
            // The count register is taken as the number of sectors still to be moved. If 4 were
            // asked for and it reads 3, one sector has arrived and the rest of the buffer is cut
            // off.
            return gather(buffers(count)).substr(0, (count - in(Count)) * kSector);
        }
        std::string data;
        // Each turn takes one sector, as long as the drive offers data. Success and failure both
        // end the loop, so after an error the string just holds fewer sectors than were asked for.
        for (issue(Read, first, count); in(Status) == WantsData;)
            data += readData(kSector);
        return data;
    }

    // Call this right after the failed transfer, since it reads the drive's registers as they
    // stand. `sector` is the first one that was not moved. A DMA transfer ends with DmaDone either
    // way, but DmaError joins it only for an aborted command, not for an address past the end.
    void expectFailure(ErrorValue error, std::uint32_t sector) const {
        EXPECT_EQ(in(Status), Failed);
        EXPECT_EQ(in(Error), error);
        EXPECT_EQ(lba(), sector);
        if (GetParam() != Path::Pio) {
            EXPECT_EQ(mDmaStatus, error == Aborted ? DmaDone | DmaError : DmaDone);
        }
    }

private:
    // Both the table and the memory helpers take their regions from here, so they agree. For
    // SplitDma, 2 sectors give 4 regions of 256 bytes, at kBuffer, +0x1000, +0x2000 and +0x3000.
    // Data that ran on past the end of a region would land in the gap and be missed when gathered.
    static Regions buffers(std::uint32_t count) {
        if (GetParam() == Path::Dma)
            return {{kBuffer, count * kSector}};
        Regions halves;
        for (std::uint32_t i = 0; i < 2 * count; ++i)
            halves.push_back({kBuffer + i * 0x1000, kSector / 2});
        return halves;
    }

    // The table comes first, then the command, then the start of the bus master. The drive's
    // status is fetched before the bus master is stopped, and what stopDma returns is kept for
    // expectFailure.
    int transferByDma(AtaCode command, std::uint32_t first, std::uint32_t count) {
        setTable(buffers(count));
        issue(command, first, count);
        startDma(command == ReadDma ? ToMemory : ToDrive);
        const int status = interruptStatus();
        mDmaStatus = stopDma();
        return status;
    }

    int mDmaStatus = 0;
};

INSTANTIATE_TEST_SUITE_P(Ide, ImageSafety, testing::Values(Path::Pio, Path::Dma, Path::SplitDma));

TEST_P(ImageSafety, CompletedWriteSurvivesAKill) {
    const std::string data = noise(3 * kSector);
    // The statement runs in a child process. SIGKILL lets no destructor run and no buffer be
    // flushed, so whatever is still inside the process when the drive reports Done is lost. If the
    // write is not Done, nobody raises the signal and the test fails.
    EXPECT_EXIT(
        {
            if (writeSectors(77, data) == Done)
                std::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
    // The child's memory is gone, so the parent has to note the expected sectors itself before it
    // compares the image.
    expectWritten(77, data);
    EXPECT_TRUE(imageIsAsExpected());
}

TEST_P(ImageSafety, NothingIsMovedPastTheEnd) {
    const std::string data = noise(4 * kSector);
    const std::string log = logOf([&] {
        // The first sector past the end, the sector at byte 2^32, and the highest 28-bit address.
        // Cut to 32 bits, the byte offset of 1U << 23 would be 0, and the write would land on the
        // first sector of the image.
        for (const std::uint32_t outside : {kDiskSectors, 1U << 23, 0x0fffffffU}) {
            EXPECT_EQ(writeSectors(outside, data), Failed);
            expectFailure(IdNotFound, outside);
            EXPECT_EQ(readSectors(outside, 4), "");
            expectFailure(IdNotFound, outside);
        }
        EXPECT_TRUE(imageIsAsExpected());

        // Two of the four sectors still fit. They are written, and the error names the first that
        // does not, kDiskSectors. The read below begins one sector earlier and so gets three.
        EXPECT_EQ(writeSectors(kDiskSectors - 2, data), Failed);
        expectFailure(IdNotFound, kDiskSectors);
        expectWritten(kDiskSectors - 2, data.substr(0, 2 * kSector));
        EXPECT_TRUE(same(readSectors(kDiskSectors - 3, 4), sectors(kDiskSectors - 3, 3)));
        expectFailure(IdNotFound, kDiskSectors);
    });
    // An address past the end is the guest's mistake, not the host's, so nothing is logged.
    EXPECT_EQ(log, "");
    EXPECT_TRUE(imageIsAsExpected());
}

TEST_P(ImageSafety, FailingHostWriteIsReportedOnce) {
    const std::string data = noise(4 * kSector);
    const std::string log = logOf([&] {
        // The limit is byte 101 * 512 = 51712, where sector 100 ends and 101 begins. One sector of
        // the four gets through. The limit ends with this block, which lets the second try below
        // succeed.
        const FileSizeLimit limit(101 * kSector);
        EXPECT_EQ(writeSectors(100, data), Failed);
    });
    // The pattern has to match the whole log and allows one newline, so a second warning would
    // fail the test.
    EXPECT_THAT(log,
                MatchesRegex("\\[IO/IDE] <Warning> [^\n]*disk.img: could not write at byte 51712 [^\n]*\n"));
    expectFailure(Aborted, 101);
    expectWritten(100, data.substr(0, kSector));
    EXPECT_TRUE(imageIsAsExpected());

    EXPECT_EQ(writeSectors(100, data), Done) << "a second try, with the host well again";
    expectWritten(100, data);
    EXPECT_TRUE(imageIsAsExpected());
}

TEST_P(ImageSafety, ShortHostReadIsReportedOnce) {
    // Sector 100 is whole, but only 7 bytes of sector 101 are left. Those 7 must not reach the
    // guest as part of a sector; the command stops at 101 instead.
    std::filesystem::resize_file(scratch.path("disk.img"), 101 * kSector + 7);
    const std::string log = logOf([&] { EXPECT_TRUE(same(readSectors(100, 4), sectors(100))); });
    EXPECT_THAT(log, MatchesRegex("\\[IO/IDE] <Warning> [^\n]*could not read[^\n]*\n"));
    expectFailure(Aborted, 101);
}

TEST_P(ImageSafety, LargestImageWorksToItsLastSector) {
    // 65535 cylinders of 1008 sectors are 66059280 sectors, or about 33.8 GB. The file has to be
    // sparse to fit on an ordinary disk.
    constexpr std::uint64_t kSize = 65535ULL * kCylinder;
    const std::string path = sparseFile("large.img", kSize);
    install(path);
    // The caller owns this second view of the image, which must see what the drive has written.
    const std::unique_ptr<File> firmwareView(ide_get_config(0)->device->promGetRawFile());
    EXPECT_EQ(firmwareView->getSize(), kSize);

    // Across 4 GiB, across the carry into the drive/head register, and at the very end.
    for (const std::uint32_t sector : {(1U << 23) - 1, (1U << 24) - 1, 65535U * 1008 - 2}) {
        // The sector number seeds the noise, so each place gets its own data, and a read from the
        // wrong place cannot match by chance.
        const std::string data = noise(2 * kSector, sector);
        EXPECT_EQ(writeSectors(sector, data), Done);
        // The address ends one past the last sector moved. In the last round that equals the
        // number of sectors on the disk.
        EXPECT_EQ(lba(), sector + 2);
        EXPECT_TRUE(same(readSectors(sector, 2), data));

        std::string found(data.size(), 0);
        std::ifstream(path).seekg(std::streamoff{sector} * kSector).read(found.data(), std::ssize(found));
        EXPECT_TRUE(same(found, data));
        // Only the second sector is read here, the one beyond the boundary. The offset is widened
        // before it is multiplied, as the product does not fit in 32 bits.
        firmwareView->seek(FileOffset{sector} * kSector + kSector);
        firmwareView->readx(found.data(), kSector);
        EXPECT_TRUE(same(found.substr(0, kSector), data.substr(kSector)));
    }
    // An offset cut to 32 bits would have put the sector at 4 GiB here.
    EXPECT_TRUE(same(readSectors(0, 1), std::string(kSector, 0)));
    EXPECT_EQ(std::filesystem::file_size(path), kSize);
}

using IdeWrites = IdeTest;

TEST_F(IdeWrites, FlushingCommandsSyncTheImageAndReportAFailure) {
    for (const auto& entry : {std::pair{0xe7, "FLUSH CACHE"}, {0xe0, "STANDBY_IMMEDIATE"}, {0xe6, "SLEEP"}}) {
        const auto flush = [&] { out(Command, entry.first); };
        selectDrive(0);
        gSyncs = 0;
        EXPECT_EQ(logOf(flush), "[IO/IDE] <Warning> command " + std::string(entry.second) + " stub\n");
        EXPECT_EQ(gSyncs, 1);
        EXPECT_EQ(interruptStatus() & Failed, Idle);

        // The flag is global. It is taken back before the next check, so that neither the next
        // round nor a later test inherits the failure.
        gSyncFails = true;
        EXPECT_THAT(logOf(flush), testing::HasSubstr("could not sync"));
        gSyncFails = false;
        EXPECT_EQ(reportedError(), Aborted);
    }
}

TEST_F(IdeWrites, GoWhereTheCommandSaidWhateverHappensMeanwhile) {
    const std::string other = noise(kCylinder, 1), data = noise(2 * kSector);
    install(scratch.path("disk.img"), scratch.write("other.img", other));
    const std::unique_ptr<File> firmwareView(ide_get_config(0)->device->promGetRawFile());
    // What a guest may do between a command and its data: use the firmware's view of the same
    // image, load other values into the registers, and select the second drive, which is bit 4 of
    // 0x50. A drive that read its registers again when the data came would write to sector 99 or
    // to other.img.
    const auto interfere = [&] {
        firmwareView->seek(12345);
        out(Sector, 99);
        out(Count, 8);
        out(DriveHead, 0x50);
    };

    issue(Write, 10, 2);
    interfere();
    writeData(data);
    expectWritten(10, data);

    scatter({{kBuffer, 2 * kSector}}, data);
    // The table offers 64 KiB for a command of 1 KiB, so the command's count has to end the
    // transfer.
    setTable({{kBuffer, 0x10000}});
    issue(WriteDma, 20, 2);
    interfere();
    startDma(ToDrive);
    expectWritten(20, data);

    EXPECT_TRUE(imageIsAsExpected());
    EXPECT_TRUE(same(scratch.read("other.img"), other));
}

TEST_F(IdeWrites, BusMasterSetAgainstTheCommandMovesNothing) {
    setTable({{kBuffer, kSector}});
    for (const AtaCode command : {ReadDma, WriteDma}) {
        issue(command, 0, 1);
        // Each command meets a bus master set to the opposite direction. If the bus master's
        // setting won, ReadDma would write to the disk and WriteDma would overwrite memory; the
        // checks after the loop cover both.
        EXPECT_THAT(logOf([&] { startDma(command == ReadDma ? ToDrive : ToMemory); }),
                    testing::HasSubstr("direction"));
        EXPECT_EQ(reportedError(), Aborted);
        EXPECT_EQ(stopDma(), DmaDone | DmaError);
    }
    EXPECT_TRUE(imageIsAsExpected());
    EXPECT_EQ(gather({{kBuffer, kSector}}), std::string(kSector, 0));
}

} // namespace
} // namespace vexmir
