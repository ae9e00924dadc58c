// The controller's identity, its registers and its interrupt.
#include "io/ide/ide_test.h"

namespace vexmir {
namespace {

using IdeController = IdeTest;

// Checks what a guest sees of the controller itself: configuration space, the registers of both
// positions, the interrupt and the accesses that are fatal. Identify mostly serves as a simple
// command that raises the interrupt without changing the image. Reading Status withdraws that
// interrupt, so a test must look at everything else first.
TEST_F(IdeController, DriverFindsItOnTheBus) {
    // The low bit marks a port range: 0x1c41 is the base 0x1c40 of Data, 0x1c01 that of
    // DmaCommand. The low byte of register 0x3c, 0x1a, is kIrq.
    const std::pair<std::uint32_t, std::uint32_t> registers[] = {
        {0x00, 0x06461095}, {0x04, 0x00000001}, {0x08, 0x01018f07}, {0x10, 0x1c41}, {0x14, 0x1c31},
        {0x18, 0},          {0x20, 0x1c01},     {0x3c, 0x0402011a}, {0x50, 0x0400}, {0x70, 0},
    };
    for (const auto& [reg, value] : registers)
        EXPECT_EQ(readConfig(kSlot, reg), value) << reg;

    writeConfig(kSlot, 0x30, 0x12340003);
    EXPECT_EQ(readConfig(kSlot, 0x30), 0x12340000U);
    writeConfig(kSlot, 0x10, 0x2000);
    // Status is port 7 of the range, which has moved with its base.
    EXPECT_EQ(read8(kPorts + 0x2007), Idle);
}

TEST_F(IdeController, SelectingShowsSignaturesUntilTheFirstCommand) {
    selectDrive(1);
    EXPECT_EQ(cylinder(), 0xeb14);
    selectDrive(0);
    EXPECT_THAT((std::array{in(Status), in(Error), in(Count), in(Sector), cylinder()}),
                testing::ElementsAre(Done, 1, 1, 1, 0));
    issue(Identify, 0x123456, 0);
    // Bit 4 of 0x53 selects the slave, but after a command the registers keep their values and no
    // signature appears. The drive register reads back with 0xa0 added: 0x53 | 0xa0 is 0xf3.
    out(DriveHead, 0x53);
    EXPECT_EQ(cylinder(), 0x1234);
    EXPECT_EQ(in(DriveHead), 0xf3);
}

TEST_F(IdeController, EmptyPositionRefusesWhatNeedsADrive) {
    install(scratch.path("disk.img"));
    selectDrive(1);
    EXPECT_EQ(in(Status), Failed);
    EXPECT_EQ(in(Error), Aborted);
    EXPECT_EQ(in(Status), Idle) << "reading the error clears the bit";

    for (const int command : {0x08, 0x10, 0x20, 0x30, 0x91, 0xa0, 0xa1, 0xc8, 0xca, 0xec}) {
        out(Command, command);
        EXPECT_EQ(reportedError(), command == 0x10 || command == 0x91 ? 2 : Aborted) << command;
    }
    sendPacket({0x00});
    EXPECT_EQ(reportedError(), Aborted) << "the packet goes nowhere";
}

TEST_F(IdeController, InterruptStaysUntilTheStatusIsRead) {
    issue(Identify, 0, 0);
    // Acknowledging at the interrupt controller is not enough; the drive holds its request until
    // Status is read.
    acknowledgeInterrupt(kIrq);
    EXPECT_EQ(in(Control), WantsData);
    EXPECT_TRUE(interruptRequested());
    EXPECT_EQ(in(DmaInterrupt), 0x04);
    in(Status);
    EXPECT_FALSE(interruptRequested());
    EXPECT_EQ(in(DmaInterrupt), 0);
}

TEST_F(IdeController, MaskedInterruptIsNotedAndDeliveredLater) {
    out(Control, 0x02);
    issue(Identify, 0, 0);
    EXPECT_FALSE(interruptRequested());
    EXPECT_EQ(in(DmaInterrupt), 0x04);
    // Withdraws the first interrupt, so that the second half starts without one.
    in(Status);
    out(Control, 0);

    writeConfig(kSlot, 0x71, 0xff, 1);
    issue(Identify, 0, 0);
    EXPECT_FALSE(interruptRequested());
    // 0x30 are the mask bits that stay of 0xff, and 0x04 is the noted interrupt.
    EXPECT_EQ(readConfig(kSlot, 0x71, 1), 0x34U);
    out(DmaInterrupt, 0);
    EXPECT_TRUE(interruptRequested());
    // Writing ones clears the interrupt here, while 0x60 stays.
    out(DmaStatus, 0xff);
    EXPECT_FALSE(interruptRequested());
    EXPECT_EQ(in(DmaStatus), 0x60);
}

TEST_F(IdeController, InterruptOnALineThatTheGuestChoseIsWithdrawnToo) {
    writeConfig(kSlot, 0x3c, 22, 1);
    issue(Identify, 0, 0);
    EXPECT_TRUE(linePending(22));
    in(Status);
    EXPECT_FALSE(linePending(22));
}

TEST_F(IdeController, DataReadWithoutARequestOnlyWarns) {
    issue(Identify, 0, 0);
    readData(kSector);
    EXPECT_EQ(logOf([] { read16(Data); }),
              "[IO/IDE] <Warning> read data w/o DRQ, last command: 0x000000ec\n");
    EXPECT_EQ(in(Status), Idle);
}

TEST_F(IdeController, AccessesThatItCannotServeAreFatal) {
    EXPECT_FATAL(read8(Data), "ide size bla");
    EXPECT_FATAL(write16(Control, 0), "ide size bla");
    EXPECT_FATAL(read8(Data + 8), "hae\\?");
    EXPECT_FATAL(write8(Control + 1, 0), "hae\\?");
    EXPECT_FATAL(read16(DmaTable), "IDE-Controller: reg: 4: 00000004 read\\(2\\) unimpl");
    EXPECT_FATAL(writeConfig(kSlot, 0x70, 0, 2), "size != 1 bla in writeConfig");
    EXPECT_FATAL(out(Command, 0x24), "command '24' not impl");
    EXPECT_FATAL((issue(Write, 0, 1), read16(Data)), "data read \\+ DRQ after 0x0830");
    EXPECT_FATAL((issue(Read, 0, 1), startDma(ToMemory)), "invalid gIDEState.mode in write_bmdma_reg");
    // The first sector repeats what sector 0 already holds, so storing it does not upset the image
    // check below.
    EXPECT_FATAL((issue(Write, 0, 1), writeData(sectors(0) + sectors(9))),
                 "invalid state in ata_transfer:[0-9]+");
    EXPECT_TRUE(imageIsAsExpected());
}

} // namespace
} // namespace vexmir
