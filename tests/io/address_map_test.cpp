#include "io/device_test.h"

#include "cpu/ppc_exc.h"

namespace vexmir {
namespace {

using AddressMapTest = DeviceTest;
using testing::HasSubstr;

TEST_F(AddressMapTest, AnUnclaimedAddressWarnsStopsInTheDebuggerAndTakesAMachineCheck) {
    // The first address outside each window.
    for (const std::uint32_t pa : {kRamSize, 0x7fffffffU, 0x81000000U, 0x83ffffffU, 0x85000000U, 0xfdffffffU,
                                   0xfe200000U, 0xfebfffffU, 0xfef00000U, 0xff000005U}) {
        SCOPED_TRACE(pa);
        gCPU.pc = 0x1234;
        gCPU.msr = Msr::ME;
        gSinglestep = false;
        std::uint8_t value = 0x5a;
        const std::string log = logOf([&] { EXPECT_EQ(ppc_read_physical_byte(pa, value), kAccessFaulted); });

        EXPECT_THAT(log, HasSubstr(String::format("[IO/Generic] <Warning> no one is responsible for address "
                                                  "%08x (read from 00001234)\nsinglestep set from io:",
                                                  pa)
                                       .c_str()));
        EXPECT_EQ(value, 0x5a);
        EXPECT_TRUE(gSinglestep);
        EXPECT_EQ(gCPU.next_pc, static_cast<std::uint32_t>(Vector::MachineCheck));
    }
}

TEST_F(AddressMapTest, TheConstantRegisterCanOnlyBeRead) {
    EXPECT_EQ(read8(0xff000004), 1);
    EXPECT_EQ(read32(0xff000004), 1U);

    gCPU.pc = 0x1234;
    gCPU.msr = Msr::ME;
    EXPECT_THAT(logOf([] { EXPECT_EQ(ppc_write_physical_word(0xff000004, 0xbeef), kAccessFaulted); }),
                HasSubstr("address ff000004 (write: 0000beef from 00001234)\n"));
}

TEST_F(AddressMapTest, EightByteAccessesToRegistersAreFatal) {
    gCPU.pc = 0x1234;
    EXPECT_FATAL(read64(0x80800020), "address 80800020 \\(read64 from 00001234\\)");
    EXPECT_FATAL(write64(0x80800000, 0x0023456789abcdef),
                 "address 80800000 \\(write64: 0023456789abcdef from 00001234\\)");
}

TEST_F(AddressMapTest, TheMacIoControllerGetsWhatItsInnerWindowsLeave) {
    EXPECT_FATAL(read32(0x80800040), "pci-macio: reg: 0: 00000040 read unimpl.");
    EXPECT_FATAL(read8(0x80815e00), "pci-macio: reg: 0: 00015e00 read unimpl.");
    EXPECT_FATAL(write8(0x80818000, 0), "pci-macio: reg: 0: 00018000 write unimpl.");
    EXPECT_FATAL(read8(0x8085fff0), "pci-macio: reg: 0: 0005fff0 read unimpl.");
}

TEST_F(AddressMapTest, EmptyPciSpaceReadsAsZeroAndOnlyPortsWarn) {
    const std::string log = logOf([] {
        write32(0x80900000, 1);
        EXPECT_EQ(read32(0x80900000), 0U);
        write8(kPorts + 0x100, 1);
        EXPECT_EQ(read16(kPorts + 0x100), 0);
    });
    EXPECT_EQ(log, "[IO/PCI] <Warning> port 00000100 not registered! (for write)\n"
                   "[IO/PCI] <Warning> port 00000100 not registered! (for read)\n");
}

} // namespace
} // namespace vexmir
