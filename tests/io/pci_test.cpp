/*
 * Drives the emulated PCI buses as a guest would. An address written to one port stays latched and
 * selects the register that the data port then reaches; some tests use the data port directly and
 * rely on the latch that the last readConfig or writeConfig left. Others move a device by its BAR
 * and then access it at the new place, to see who answers. Values are little-endian, so the Le
 * helpers swap them for the big-endian processor.
 */
#include "io/device_test.h"

#include "io/pci/pci.h"

#include <utility>
#include <vector>

namespace vexmir {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr PciSlot kGraphics{0, 7}, kBridge{0, 13}, kMacIo{1, 5}, kUsb{1, 6};

class PciTest : public DeviceTest {
protected:
    /// Bus, device, device and vendor ID, class and revision, BAR 0, interrupt pin and line.
    using Found = std::array<std::uint32_t, 6>;

    static std::vector<Found> enumerate() {
        std::vector<Found> found;
        // Walks 3 buses of 32 devices, so place 45 is bus 1, device 13. An empty slot reads as 0
        // and is skipped. The results come in bus and device order, which ElementsAre depends on.
        for (std::uint32_t place = 0; place < 3 * 32; ++place) {
            const PciSlot slot{place / 32, place % 32};
            if (const std::uint32_t id = readConfig(slot, PciVendorId))
                found.push_back({slot.bus, slot.device, id, readConfig(slot, PciRevision),
                                 readConfig(slot, PciBar0), readConfig(slot, PciInterruptLine, 2)});
        }
        return found;
    }
};

TEST_F(PciTest, EnumerationFindsTheConfiguredDevices) {
    const Found graphics{0, 7, 0x66666666, 0x03000000, 0x84000008, 0x0117};
    const Found bridge{0, 13, 0x00261011, 0x06040002, 0, 0};
    const Found macIo{1, 5, 0x0017106b, 0xff000000, 0x80800000, 0x0118};
    const Found usb{1, 6, 0xc8611045, 0x0c031010, 0x80881000, 0x0303};
    EXPECT_THAT(enumerate(), ElementsAre(graphics, bridge, macIo));
    powerOn("pci_usb_installed = 1");
    EXPECT_THAT(enumerate(), ElementsAre(graphics, bridge, macIo, usb));
}

TEST_F(PciTest, TheBridgeDescribesBusOneAndHasOnlyTwoBarSlots) {
    EXPECT_EQ(readConfig(kBridge, PciHeaderType, 1), 1U);
    // Lowest byte first, these are the bridge's own bus 0, the bus behind it, 1, and the highest
    // bus behind it, also 1. The byte write below changes only the highest.
    EXPECT_EQ(readConfig(kBridge, 0x18), 0x00010100U);
    EXPECT_EQ(readConfig(kBridge, 0x1c), 0x00002010U);
    // The low half is the start of the memory window and the high half its end, in units of 1 MiB:
    // 0x80800000 to 0x809fffff, which takes in the devices on bus 1. The next register gives
    // 0x84000000 to 0x850fffff in the same way.
    EXPECT_EQ(readConfig(kBridge, 0x20), 0x80908080U);
    EXPECT_EQ(readConfig(kBridge, 0x24), 0x85008400U);
    writeConfig(kBridge, 0x1a, 5, 1);
    EXPECT_EQ(readConfig(kBridge, 0x18), 0x00050100U);
}

TEST_F(PciTest, SizingABarDoesNotMoveIt) {
    powerOn("pci_usb_installed = 1");
    for (const auto& [slot, mask] :
         {std::pair{kGraphics, 0xffc00008}, std::pair{kMacIo, 0xfff80000}, std::pair{kUsb, 0xfffff000}}) {
        const std::uint32_t original = readConfig(slot, PciBar0);
        // After all ones are written, the bits that stay clear give the size: 0xffc00008 means 4
        // MiB with flag 8, 0xfff80000 means 512 KiB, and 0xfffff000 means 4 KiB.
        writeConfig(slot, PciBar0, 0xffffffff);
        EXPECT_EQ(readLe32(kConfigData), mask);
        EXPECT_EQ(readConfig(slot, PciBar0), mask);
        writeConfig(slot, PciBar0, 0);
        // In the USB round its own BAR holds 0 at this point, yet it still answers at its old
        // address.
        EXPECT_EQ(readLe32(0x80881000), 0x10U);
        // The flags are left out of the write, but they have to be there again when the register
        // is read.
        writeConfig(slot, PciBar0, original & ~0xfU);
        EXPECT_EQ(readConfig(slot, PciBar0), original);
    }
}

TEST_F(PciTest, AccessesFollowAMovedBarAndTheFirstDeviceOnTheBusWins) {
    powerOn("pci_usb_installed = 1");
    writeConfig(kUsb, PciBar0, 0x80400000);
    // The registers moved as one block of 4 KiB: the next page is empty, and so is the old
    // address.
    EXPECT_EQ(readLe32(0x80400000), 0x10U);
    EXPECT_EQ(readLe32(0x80401000), 0U);
    EXPECT_EQ(readLe32(0x80881000), 0U);

    // Both devices now claim this address. The graphics card is on bus 0, so it gets the access,
    // as the log shows.
    writeConfig(kGraphics, PciBar0, 0x80400000);
    const std::string log = logOf([] {
        write16(0x80400010, 0xabcd);
        EXPECT_EQ(read32(0x80400000), 0U);
    });
    EXPECT_EQ(log, "[IO/GCARD] write 0, 00000010, 0000abcd, 2\n[IO/GCARD] read 0, 00000000, 4\n");
}

/// Sixteen ports, of which the first reads as 0x42.
struct PortDevice : PCI_Device {
    PortDevice() : PCI_Device("ports", 2, 0) { addBar(1, PciBarIo, {0x300, 16}); }

    // Only offset 0 is answered. A false return makes the access fatal, which shows that the
    // device was reached.
    bool readDeviceIO(unsigned, std::uint32_t offset, std::uint32_t& data, unsigned) override {
        data = 0x42;
        return offset == 0;
    }
};

TEST_F(PciTest, AnIoBarIsSizedMovedAndKeptOutOfMemorySpace) {
    constexpr PciSlot slot{2, 0};
    constexpr std::uint32_t bar1 = PciBar0 + 4;
    pci_add_device(std::make_unique<PortDevice>());
    EXPECT_EQ(readConfig(slot, PciCommand), 1U);
    // Bit 0 marks a BAR for ports, so the base is 0x300. After sizing, 0xfffffff1 without that bit
    // gives 16 ports.
    EXPECT_EQ(readConfig(slot, bar1), 0x301U);
    writeConfig(slot, bar1, 0xffffffff);
    EXPECT_EQ(readConfig(slot, bar1), 0xfffffff1U);
    EXPECT_EQ(read8(kPorts + 0x300), 0x42);

    writeConfig(slot, bar1, 0x501);
    EXPECT_EQ(read8(kPorts + 0x500), 0x42);
    // The last two ports of the moved range, so the access is still passed to the device as offset
    // 0xe.
    EXPECT_FATAL(read16(kPorts + 0x50e), "ports: reg: 1: 0000000e read\\(2\\) unimpl.");
    EXPECT_FATAL(write8(kPorts + 0x500, 0), "ports: reg: 1: 00000000 write\\(1\\) unimpl.");

    // Neither of these may answer: one is no memory address, the other would have to wrap around.
    writeConfig(slot, bar1, 0x80000001);
    EXPECT_EQ(read8(0x80000000), 0);
    writeConfig(slot, bar1, 0xfffffff9);
    EXPECT_THAT(logOf([] { read8(kPorts); }), HasSubstr("not registered"));
}

TEST_F(PciTest, NarrowAccessesReachTheirBytesThroughEitherAlias) {
    writeLe32(kConfigAddress + 0xcf8, kGraphics.address(0x40));
    // Bit 31 enables the address, device 7 shifted by 11 gives 0x3800, and 0x40 is the register.
    EXPECT_EQ(readLe32(kConfigAddress), 0x80003840U);

    constexpr std::uint32_t alias = kConfigData + 0xcfc;
    writeLe32(alias, 0x44332211);
    write8(alias + 1, 0xaa);
    writeLe16(kConfigData + 2, 0xccbb);
    // From the lowest byte up: 0x11 is left from the first write, 0xaa came as a byte, and 0xbb
    // and 0xcc came as a halfword.
    EXPECT_EQ(readConfig(kGraphics, 0x40), 0xccbbaa11U);
    EXPECT_EQ(readLe16(alias), 0xaa11);
    EXPECT_EQ(readLe16(alias + 2), 0xccbb);
    EXPECT_EQ(read8(alias + 3), 0xcc);
}

TEST_F(PciTest, ADisabledAddressKeepsTheLatchAndWritesNothing) {
    readConfig(kMacIo, PciVendorId);
    // The address names the graphics card but lacks bit 31. It is dropped, and the data port still
    // shows the ID of the device latched before.
    EXPECT_EQ(logOf([] { writeLe32(kConfigAddress, 0x00003800); }), "[IO/PCI] <Warning> PCI: ecd != 1\n");
    EXPECT_EQ(readLe32(kConfigData), 0x0017106bU);
    logOf([] { writeLe32(kConfigData, 0); });
    EXPECT_EQ(readConfig(kGraphics, PciVendorId), 0x66666666U);
}

TEST_F(PciTest, MalformedConfigurationAccessesAreFatal) {
    // 0x100 asks for function 1, and in the next line the low bits ask for access type 1.
    EXPECT_FATAL(writeLe32(kConfigAddress, 0x80003900), "<Error> PCI: func != 0");
    EXPECT_FATAL(writeLe32(kConfigAddress, 0x80003801), "<Error> PCI: type != 0");
    EXPECT_FATAL(write16(kConfigAddress, 0), "<Error> pci bla");
    EXPECT_FATAL(read16(kConfigData + 1), "<Error> pci bla");
    EXPECT_FATAL(write32(kConfigData + 2, 0), "<Error> pci bla");
}

TEST_F(PciTest, OtherHostBridgeAddressesStopInTheDebugger) {
    EXPECT_THAT(logOf([] { EXPECT_EQ(read32(kConfigData + 4), 0U); }), HasSubstr("00200004 unknown service"));
    // The flag is cleared as it is read, so the second access has to set it again by itself.
    EXPECT_TRUE(std::exchange(gSinglestep, false));
    EXPECT_THAT(logOf([] { write32(kConfigAddress + 4, 0); }), HasSubstr("info: unknown service"));
    EXPECT_TRUE(gSinglestep);
}

} // namespace
} // namespace vexmir
