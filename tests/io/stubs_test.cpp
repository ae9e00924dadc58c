// The devices that are only there to be found: DBDMA, USB and the network card.
#include "io/device_test.h"

namespace vexmir {
namespace {

using StubsTest = DeviceTest;

constexpr std::uint32_t kDbdma = 0x80808000, kOhci = 0x80881000;

TEST_F(StubsTest, DbdmaRegistersLogAndStayZero) {
    const std::string log = logOf([] {
        write32(kDbdma + 0x24, 0x1234);
        EXPECT_EQ(read32(kDbdma + 0x2c), 0U);
    });
    EXPECT_EQ(log, "[IO/MACIO] dbdma: write(4) @00000024: 00001234\n[IO/MACIO] dbdma: read(4) @0000002c\n");

    // The access is logged first and then refused one layer up, which counts from the start of the
    // mac-io BAR: 0x8000 + 0x28.
    EXPECT_FATAL(read32(kDbdma + 0x28), "@00000028\n.*pci-macio: reg: 0: 00008028 read unimpl.");
    EXPECT_FATAL(write32(kDbdma + 0x02, 0), "00008002 write unimpl.");
    EXPECT_FATAL(read8(kDbdma), "<Error> read with size != 4");
    EXPECT_FATAL(write16(kDbdma, 0), "<Error> write with size != 4");
}

TEST_F(StubsTest, UsbRegistersHoldTheirValuesUntilAReset) {
    powerOn("pci_usb_installed = 1");
    // Each register gets a value with its own offset in it, so two that shared storage would be
    // noticed.
    for (std::uint32_t offset = 0x04; offset <= 0x50; offset += 4)
        writeLe32(kOhci + offset, 0xab000000 | offset);
    writeLe32(kOhci + 0x54, 0x00010001);
    for (std::uint32_t offset = 0x04; offset <= 0x50; offset += 4)
        EXPECT_EQ(readLe32(kOhci + offset), 0xab000000 | offset);
    // This register does not simply store what is written, so it is kept out of the loops above.
    EXPECT_EQ(readLe32(kOhci + 0x54), 0x00010100U);

    // Bit 0 of this register resets the controller. Afterwards three registers have start values
    // of their own and the rest are 0, including the one at 0x54.
    writeLe32(kOhci + 0x08, 1);
    for (std::uint32_t offset = 0x04; offset <= 0x54; offset += 4) {
        const std::uint32_t expected = offset == 0x34   ? 11999
                                       : offset == 0x44 ? 1576
                                       : offset == 0x48 ? 0x1201
                                                        : 0;
        EXPECT_EQ(readLe32(kOhci + offset), expected) << offset;
    }
}

TEST_F(StubsTest, UsbIgnoresStrayWritesButNotStrayReads) {
    powerOn("pci_usb_installed = 1");
    const std::string log = logOf([] {
        // Offset 0 is the read-only revision and the only one that warns. The others are
        // misaligned or past the last register, and they are dropped silently.
        for (const std::uint32_t offset : {0x00, 0x01, 0x05, 0x58, 0xffc})
            writeLe32(kOhci + offset, 0xffffffff);
    });
    EXPECT_EQ(log, "[IO/USB] <Warning> revision is read only.\n");
    EXPECT_EQ(readLe32(kOhci), 0x10U);
    // Shows that the write to 0x05 was not rounded down to this register.
    EXPECT_EQ(readLe32(kOhci + 0x04), 0U);
    EXPECT_EQ(readLe32(kOhci + 0x57), 0U);

    EXPECT_FATAL(read32(kOhci + 0x58), "pci-usb: reg: 0: 00000058 read unimpl.");
    EXPECT_FATAL(read32(kOhci + 0x05), "00000005 read unimpl.");
    // The offset is a valid one, but a single byte is not accepted there.
    EXPECT_FATAL(write8(kOhci + 0x04, 0), "00000004 write unimpl.");
}

TEST_F(StubsTest, TheNetworkCardIsRefusedAtStartUp) {
    // Giving an address for the card is allowed; only installing it ends the start.
    powerOn("pci_3c90x_mac = \"de:ad:ca:fe:12:34\"");
    EXPECT_FATAL(powerOn("pci_3c90x_installed = 1"), "\\[IO/3c90x\\] <Error> network can't be used");
}

} // namespace
} // namespace vexmir
