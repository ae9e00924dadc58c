#include "io/device_test.h"

#include "io/gcard.h"
#include "io/pic.h"

#include <algorithm>

namespace vexmir {
namespace {

using testing::ElementsAre;

constexpr std::uint32_t kScreen = 0x84000000;
constexpr std::uint32_t kScreenEnd = kScreen + 800 * 600 * 2;

class GraphicsCardTest : public DeviceTest {
protected:
    static constexpr std::uint32_t kMagic3 = 0x113724fa, kMagic4 = 0x77810f9b;

    /// r3 to r9.
    using Registers = std::array<std::uint32_t, 7>;

    Registers videoCall(std::uint32_t selector, std::uint32_t r6 = 0, std::uint32_t r7 = 0) {
        Registers registers{kMagic3, kMagic4, selector, r6, r7, 8, 9};
        std::ranges::copy(registers, &gCPU.gpr[3]);
        gcard_osi();
        std::copy_n(&gCPU.gpr[3], registers.size(), registers.begin());
        return registers;
    }
};

TEST_F(GraphicsCardTest, TheFramebufferIsBigEndianAtEveryWidthAndAlignment) {
    write8(kScreen, 0x01);
    write16(kScreen + 1, 0x0203);
    write32(kScreen + 3, 0x04050607);
    write64(kScreen + 7, 0x08090a0b0c0d0e0f);
    EXPECT_THAT(std::vector(framebuffer, framebuffer + 16),
                ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0));
    EXPECT_EQ(read8(kScreen + 14), 0x0f);
    EXPECT_EQ(read16(kScreen + 12), 0x0d0e);
    EXPECT_EQ(read32(kScreen + 8), 0x090a0b0cU);
    EXPECT_EQ(read64(kScreen), 0x0102030405060708U);
}

TEST_F(GraphicsCardTest, AccessesThatLeaveThePictureReadZeroAndWriteNothing) {
    constexpr std::uint64_t last = 0x1122334455667788;
    write64(kScreenEnd - 8, last);

    write8(kScreenEnd, 0xff);
    write16(kScreenEnd - 1, 0xffff);
    write32(kScreenEnd - 3, 0xffffffff);
    write64(kScreenEnd - 7, ~0ULL);
    write64(0x84ffffff, ~0ULL);
    EXPECT_EQ(read8(kScreenEnd) | read16(kScreenEnd - 1) | read32(kScreenEnd - 3) | read64(kScreenEnd - 7),
              0U);
    EXPECT_EQ(read64(kScreenEnd - 8), last);
    EXPECT_EQ(read8(kScreenEnd - 1), 0x88);
}

TEST_F(GraphicsCardTest, TheVideoCallChangesOnlyTheRegistersOfItsAnswer) {
    const Registers description{0, 0x10001, 0x10000, 0x03200258, 0x550000, 16, 0x06400000};
    EXPECT_EQ(videoCall(29, 0, 5), description);
    EXPECT_EQ(videoCall(29, 1, 0), description);

    const struct {
        std::uint32_t selector, r6, r7, r3;
    } cases[] = {
        {29, 1, 1, 1}, {29, 2, 0, 1},      {28, 1, 0, 0},       {28, 0, 0, 1},          {28, 1, 1, 1},
        {31, 0, 0, 0}, {4, 0, 0, kMagic3}, {47, 0, 0, kMagic3}, {116, 10, 20, kMagic3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(videoCall(c.selector, c.r6, c.r7),
                  (Registers{c.r3, kMagic4, c.selector, c.r6, c.r7, 8, 9}));

    EXPECT_EQ(logOf([&] { videoCall(116, 10, 20); }),
              "[IO/GCARD] osi: 116\n[IO/GCARD] hw cursor!! 10, 20, 8\n");
    EXPECT_FATAL(videoCall(30), "osi: 30\n.*<Error> unknown osi function");
}

TEST_F(GraphicsCardTest, PaletteEntriesSwapRedAndBlue) {
    EXPECT_EQ(videoCall(59, 5, 0xff112233)[0], 0U);
    EXPECT_EQ(display.getColor(5), 0x00332211U);
    display.setColor(6, 0xff665544);
    EXPECT_EQ(videoCall(64, 6)[0], 0x00445566U);

    for (const std::uint32_t outside : {256U, 0x80000000U, 0xffffffffU}) {
        videoCall(59, outside, 0x123456);
        EXPECT_EQ(videoCall(64, outside)[0], 0U);
    }
}

TEST_F(GraphicsCardTest, TheDriverSwitchesTheCardsInterrupt) {
    for (const std::uint32_t enable : {1, 0}) {
        EXPECT_EQ(videoCall(39, enable)[0], 0U);
        gcard_raise_interrupt();
        EXPECT_EQ(linePending(23), enable == 1);
        pic_cancel_interrupt(23);
    }
    EXPECT_FATAL(videoCall(39, 2), "video_ctrl: 2\n.*<Error> 39");
}

} // namespace
} // namespace vexmir
