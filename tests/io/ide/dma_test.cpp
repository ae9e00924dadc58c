// The bus master: pairing commands with starts, and walking the guest's table.
#include "io/ide/ide_test.h"

namespace vexmir {
namespace {

using IdeDma = IdeTest;

// Pairs DMA commands with starts of the bus master and checks memory, image and status bits. Data
// move once a command and a start are both there, in either order, and the engine then walks the
// table that setTable() wrote. stopDma() returns and clears the status, so it comes between
// transfers whose status is compared.
TEST_F(IdeDma, MovesScatteredBuffersInEitherOrderOfCommandAndStart) {
    // Pieces that split sectors, that are smaller than one, and the size written as 0.
    const Regions regions{{0x500000, 100}, {0x400001, 3},      {0x300000, 0x10000},
                          {0x200000, 921}, {0x600000, 0xfa00}, {kRamSize - kSector, kSector}};
    // The sizes add up to 131072 bytes, the 256 sectors that a count of 0 stands for. One call
    // serves both rounds, so the table address must outlive a transfer.
    setTable(regions);
    for (const bool startFirst : {false, true}) {
        const auto transfer = [&](AtaCode command, Direction direction, std::uint32_t sector) {
            startFirst ? startDma(direction) : issue(command, sector, 0);
            EXPECT_FALSE(interruptRequested());
            EXPECT_EQ(in(DmaStatus), startFirst ? DmaActive : 0);
            startFirst ? issue(command, sector, 0) : startDma(direction);
            EXPECT_EQ(interruptStatus(), Done);
            EXPECT_EQ(stopDma(), DmaDone);
            EXPECT_EQ(lba(), sector + 256);
        };
        transfer(ReadDma, ToMemory, 10 + startFirst);
        EXPECT_TRUE(same(gather(regions), sectors(10 + startFirst, 256)));

        const std::string data = noise(256 * kSector, startFirst);
        scatter(regions, data);
        transfer(WriteDma, ToDrive, kDiskSectors - 256);
        expectWritten(kDiskSectors - 256, data);
        EXPECT_TRUE(imageIsAsExpected());
    }
}

TEST_F(IdeDma, LongerTableLeavesTheEngineActiveAndTheRestUntouched) {
    setTable({{kBuffer, 4096}});
    issue(ReadDma, 3, 4);
    startDma(ToMemory);
    EXPECT_TRUE(same(gather({{kBuffer, 4096}}), sectors(3, 4) + std::string(2048, 0)));
    // Four sectors use only 2048 of the 4096 bytes, so the end of the table is not reached and the
    // active bit stays.
    EXPECT_EQ(stopDma(), DmaDone | DmaActive);
    EXPECT_FALSE(interruptRequested());
}

TEST_F(IdeDma, CanBeDrivenThroughConfigurationSpace) {
    setTable({{kBuffer, kSector}}, 0x12340);
    EXPECT_EQ(readConfig(kSlot, 0x74), 0x12340U);
    // Clears the address through the port, so that the value read back must come from
    // configuration space.
    writeLe32(DmaTable, 0);
    writeConfig(kSlot, 0x74, 0x12340);
    EXPECT_EQ(readLe32(DmaTable), 0x12340U);

    issue(ReadDma, 3, 1);
    writeConfig(kSlot, 0x70, 0xff, 1);
    // From the low byte up: 0x09 is the start bit with ToMemory, all that stays of 0xff; then 0x04
    // for the interrupt and 0x04 for DmaDone.
    EXPECT_EQ(readConfig(kSlot, 0x70), 0x00040409U);
    EXPECT_TRUE(same(gather({{kBuffer, kSector}}), sectors(3)));
}

TEST_F(IdeDma, EachTransferNeedsItsOwnCommandAndItsOwnStart) {
    const auto nothingMoved = [&] { return !(in(DmaStatus)&DmaDone) && imageIsAsExpected(); };
    setTable({{kBuffer, 0x10000}, {kBuffer, 0x10000}});

    startDma(ToDrive);
    stopDma();
    startDma(ToDrive);
    EXPECT_TRUE(nothingMoved()) << "two starts";

    stopDma();
    EXPECT_EQ(in(DmaStatus), 0);
    issue(WriteDma, 1, 1);
    EXPECT_TRUE(nothingMoved()) << "a start that was withdrawn";

    issue(WriteDma, 2, 1);
    EXPECT_TRUE(nothingMoved()) << "two commands";

    selectDrive(1);
    // The reset goes to the CD-ROM, yet it also withdraws the disk's waiting command.
    out(Command, 0x08);
    EXPECT_FALSE(ide_get_config(0)->device->release()) << "the disk's lock is free again";
    startDma(ToDrive);
    EXPECT_TRUE(nothingMoved()) << "a command that was withdrawn";

    // The start above is still waiting, so this command completes the pair at once and stores the
    // buffer's zeros.
    issue(WriteDma, 3, 1);
    expectWritten(3, std::string(kSector, 0));
    // Clears the status but not the start bit, so the next startDma() changes nothing and does not
    // count as a new start.
    out(DmaStatus, DmaDone);
    issue(WriteDma, 4, 1);
    startDma(ToDrive);
    EXPECT_TRUE(nothingMoved()) << "a start bit that stayed set";
}

TEST_F(IdeDma, BadTableIsFatalBeforeAnythingIsWritten) {
    const auto write = [](const Regions& regions, std::uint32_t table = kTable) {
        setTable(regions, table);
        // Byte 7 holds the end mark; without it the walk goes on to an entry beyond RAM.
        if (table != kTable && !regions.empty())
            write8(table + 7, 0); // not the last entry after all
        issue(WriteDma, 0, 4);
        startDma(ToDrive);
    };
    EXPECT_FATAL(write({{kBuffer, 512}, {kBuffer, 512}, {kBuffer, 512}}), "<Error> false1\n");
    EXPECT_FATAL(write({{kBuffer, 2047}}), "<Error> false1\n");
    EXPECT_FATAL(write({{kRamSize - 2047, 2048}}), "<Error> false 46\n");
    // 0xffffff00 + 2048 wraps to 0x700, which must not pass for an address in RAM.
    EXPECT_FATAL(write({{0xffffff00, 2048}}), "<Error> false 46\n");
    // Only 1536 bytes of the second region are needed, and those lie in RAM, but its full size is
    // checked.
    EXPECT_FATAL(write({{kBuffer, 512}, {kRamSize - 4096, 0x10000}}), "<Error> false2\n");
    EXPECT_FATAL(write({}, kRamSize - 4), "<Error> false 47\n");
    EXPECT_FATAL(write({{kBuffer, 512}}, kRamSize - 8), "<Error> false 47\n");
    EXPECT_TRUE(imageIsAsExpected());
}

} // namespace
} // namespace vexmir
