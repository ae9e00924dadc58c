/*
 * Checks how the interrupt controller turns devices' signals into a request to the processor.
 * Devices raise and cancel lines by number, the guest enables and acknowledges them through
 * registers, and the request must follow from both. An edge is remembered until it is
 * acknowledged, while a level lasts as long as the device asserts it. Most tests call the
 * controller directly and play the processor's part; one runs real PowerPC code with an interrupt
 * handler.
 */
#include "io/device_test.h"

#include "cpu/ppc_dec.h"
#include "cpu/ppc_exc.h"
#include "io/pci/pci.h"
#include "io/pic.h"

#include <utility>

namespace vexmir {
namespace {

using PicTest = DeviceTest;

constexpr std::uint32_t kHighBank = 0x10; // below the low bank's registers

TEST_F(PicTest, AnEdgeStaysPendingUntilItIsAcknowledged) {
    for (const int line : {0, 18, 19, 29, 31, 32, 58, 63}) {
        SCOPED_TRACE(line);
        powerOn();
        const std::uint32_t bank = line < 32 ? 0 : kHighBank, bit = 1U << line % 32;

        pic_raise_interrupt(line);
        EXPECT_EQ(readLe32(kPicPending - bank), bit);
        EXPECT_EQ(readLe32(kPicLevel) | readLe32(kPicLevel - kHighBank), 0U);
        // Every line of this bank but the raised one is enabled, so a mix-up of bits would show as
        // a request.
        writeLe32(kPicEnable - bank, ~bit);
        EXPECT_FALSE(interruptRequested() || pic_check_interrupt());
        writeLe32(kPicEnable - bank, bit);
        EXPECT_TRUE(interruptRequested());

        // Once the processor has taken it, only the periodic poll brings it up again.
        ppc_cancel_ext_exception();
        // The edge is already pending, so raising it again adds nothing. pic_check_interrupt finds
        // it because it is still pending and enabled.
        pic_raise_interrupt(line);
        EXPECT_FALSE(interruptRequested());
        EXPECT_TRUE(pic_check_interrupt());

        writeLe32(kPicAcknowledge - bank, bit);
        EXPECT_FALSE(pic_check_interrupt());
        pic_raise_interrupt(line);
        EXPECT_TRUE(interruptRequested());
        writeLe32(kPicAcknowledge - bank, bit);
        EXPECT_FALSE(interruptRequested());
    }
}

TEST_F(PicTest, ALevelStaysAssertedUntilTheDeviceWithdrawsIt) {
    for (const int line : {20, 26, 28}) {
        SCOPED_TRACE(line);
        enableInterrupt(line);
        pic_raise_interrupt(line);
        ppc_cancel_ext_exception();
        pic_raise_interrupt(line);
        // Unlike an edge, a level that is raised again asks again, even though nobody has
        // acknowledged it.
        EXPECT_TRUE(interruptRequested());

        // This clears the pending bit only. The device still holds the line, so the request stands
        // until the device cancels it.
        acknowledgeInterrupt(line);
        EXPECT_EQ(readLe32(kPicPending), 0U);
        EXPECT_EQ(readLe32(kPicLevel), 1U << line);
        EXPECT_TRUE(interruptRequested());

        pic_cancel_interrupt(line);
        EXPECT_FALSE(linePending(line) || interruptRequested());
    }
}

/// Writing a line's number to port 0 raises it and to port 1 withdraws it. Port 2 stops the machine.
struct Doorbell : PCI_Device {
    Doorbell() : PCI_Device("doorbell", 2, 0) { addBar(0, PciBarIo, {0, 4}); }

    bool writeDeviceIO(unsigned, std::uint32_t port, std::uint32_t line, unsigned) override {
        port == 0 ? pic_raise_interrupt(line) : port == 1 ? pic_cancel_interrupt(line) : ppc_stop();
        return true;
    }
};

TEST_F(PicTest, TheProcessorTakesAnEdgeOnceAndALevelUntilItIsWithdrawn) {
    const auto place = [](std::uint32_t pa, std::initializer_list<std::uint32_t> code) {
        // The exchange writes each word at the old address and moves pa on by 4.
        for (const std::uint32_t word : code)
            write32(std::exchange(pa, pa + 4), word);
    };
    // The handler withdraws the line on its third run. An edge, acknowledged in the first run,
    // never gets that far; a level comes back after each rfi until then.
    for (const auto& [line, timesTaken] : {std::pair{18, 1U}, std::pair{26, 3U}}) {
        powerOn();
        pci_add_device(std::make_unique<Doorbell>());
        enableInterrupt(line);
        // The main program rings the doorbell and then stops the machine. The interrupt has to be
        // taken between the two stores.
        place(0x1000, {
                          0x98c70000, // stb r6,0(r7)
                          0x98c70002, // stb r6,2(r7)
                      });
        // 0x500 is the processor's vector for external interrupts. The handler counts,
        // acknowledges, and on runs 1 and 2 branches over the store that withdraws the line.
        place(0x500, {
                         0x394a0001, // addi r10,r10,1
                         0x7c802d2c, // stwbrx r4,0,r5
                         0x2c0a0003, // cmpwi r10,3
                         0x41800008, // blt .+8
                         0x98c70001, // stb r6,1(r7)
                         0x4c000064, // rfi
                     });
        gCPU.gpr[4] = 1U << line;
        gCPU.gpr[5] = kPicAcknowledge;
        gCPU.gpr[6] = line;
        gCPU.gpr[7] = kPorts;
        gCPU.pc = 0x1000;
        gCPU.msr = Msr::EE;
        gCPU.dec = 1000;
        ppc_dec_init();
        ppc_run();

        EXPECT_EQ(gCPU.gpr[10], timesTaken) << "line " << line;
        // The address of the stopping store: each interrupt came before it ran.
        EXPECT_EQ(gCPU.srr0, 0x1004U);
    }
}

TEST_F(PicTest, WithdrawingOneLineLeavesTheOthersRequest) {
    // In memory the bytes are 00 00 04 04. Read in little-endian order they are 0x04040000, which
    // is bits 18 and 26.
    write32(kPicEnable, 0x00000404); // not byte-reversed: lines 18 and 26
    pic_raise_interrupt(18);
    pic_raise_interrupt(26);
    pic_cancel_interrupt(26);
    EXPECT_TRUE(interruptRequested());
    write8(kPicEnable, 0x04); // lands in the top byte: line 26 alone
    EXPECT_EQ(readLe32(kPicEnable), 1U << 26);
    EXPECT_FALSE(interruptRequested());
}

TEST_F(PicTest, NumbersThatAreNoLineAreIgnored) {
    pic_raise_interrupt(32);
    for (const int number : {-1, 64, 65, 90, 255})
        pic_raise_interrupt(number);
    pic_cancel_interrupt(64);
    EXPECT_EQ(readLe32(kPicPending), 0U);
    EXPECT_EQ(readLe32(kPicPending - kHighBank), 1U);
}

TEST_F(PicTest, RegistersThatDoNotExistAreFatal) {
    write32(0x80800038, 0xffffffff);
    EXPECT_EQ(read32(0x80800038), 0U);

    gCPU.pc = 0x1234;
    EXPECT_FATAL(read16(kPicAcknowledge), "<Error> unknown service 00000028 \\(read\\(2\\) from 00001234\\)");
    EXPECT_FATAL(write32(kPicPending, 0xab),
                 "unknown service 00000020 \\(write\\(4\\) 000000ab from 00001234\\)");
}

} // namespace
} // namespace vexmir
