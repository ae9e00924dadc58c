#include "io/cuda_driver.h"
#include "io/device_test.h"

#include <ctime>

namespace vexmir {
namespace {

using namespace cuda_driver;

constexpr int kCudaLine = 18;

struct Exchange {
    Packet request, reply;
};

class CudaTest : public DeviceTest {
protected:
    CudaTest() { start(); }

    static void expectReplies(std::initializer_list<Exchange> exchanges) {
        for (const Exchange& e : exchanges)
            EXPECT_EQ(exchange(e.request), e.reply) << "after " << testing::PrintToString(e.request);
    }

    void moveMouse(int dx, int dy, bool left = false, bool right = false) {
        display.queueEvent(DisplayEvent::of(MouseEvent{0, 0, dx, dy, left, right, true}));
    }

    static Packet keyReport(std::uint8_t code) { return {0x00, 0x40, 0x2c, code, 0xff}; }
    static Packet mouseReport(std::uint8_t y, std::uint8_t x) { return {0x00, 0x40, 0x3c, y, x}; }
};

TEST_F(CudaTest, TreqFollowsTackWhileADriverGetsInStep) {
    changePortB(0, TACK);
    EXPECT_TRUE(requesting() && shiftFlag());
    read8(SR);
    EXPECT_FALSE(shiftFlag());
    changePortB(0, TACK);
    EXPECT_TRUE(!requesting() && shiftFlag());
}

TEST_F(CudaTest, AdbDevicesAnswerAtTheirAddresses) {
    expectReplies({
        {{0, 0x00}, {0, 0, 0}},    // reset
        {{0, 0x51}, {0, 0, 0}},    // flush
        {{0, 0x2f}, {0, 0, 1, 2}}, // talk register 3
        {{0, 0x3f}, {0, 0, 2, 3}},
        {{0, 0x5f}, {0, 2}},       // nobody there
        {{0, 0x2a, 0, 5}, {0, 0}}, // the keyboard's lights
        {{0, 0x2e}, {0, 0, 0, 7}},
        {{0, 0x5a, 0, 5}, {0, 2}},
    });
    EXPECT_EQ(logOf([] {
                  expectReplies({{{0, 0x2d}, {0, 0}}, {{0, 0x3d}, {0, 0}}, {{0, 0x3e}, {0, 0}}});
              }),
              "[IO/CUDA] <Warning> keyb reg1\n"
              "[IO/CUDA] <Warning> read reg 1 of mouse unsupported.\n"
              "[IO/CUDA] <Warning> read reg 2 of mouse unsupported.\n");
}

TEST_F(CudaTest, ListeningToRegister3MovesDevices) {
    expectReplies({
        {{0, 0x2b, 0x65, 0x03}, {0, 0}}, // keyboard to 5, with handler 3
        {{0, 0x2f}, {0, 2}},
        {{0, 0x5f}, {0, 0, 3, 5}},
        {{0, 0x5b, 0x06, 0xfe}, {0, 0}}, // these three only move it
        {{0, 0x6b, 0x08, 0xfd}, {0, 0}},
        {{0, 0x8b, 0x09, 0x00}, {0, 0}},
        {{0, 0x9b, 0x0a, 0xff}, {0, 0}}, // a self-test does not even do that
        {{0, 0x9f}, {0, 0, 3, 9}},
        {{0, 0x3b, 0x07, 0x04}, {0, 0}}, // the mouse moves, and refuses the handler
        {{0, 0x7f}, {0, 0, 2, 7}},
    });
    display.press(0x01);
    EXPECT_EQ(receive(), keyReport(0x01));
}

TEST_F(CudaTest, TheControllerAnswersItsOwnCommands) {
    expectReplies({{{1, 0x01, 0x01}, {1, 0x01}}, {{1, 0x01, 0x00}, {1, 0x00}}});
    for (const std::uint8_t accepted : {0x09, 0x13, 0x14, 0x19, 0x21})
        expectReplies({{{1, accepted, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 0}}});

    const std::time_t before = std::time(nullptr);
    const Packet reply = exchange({1, 0x03});
    ASSERT_THAT(reply, testing::ElementsAre(1, 0, 0, testing::_, testing::_, testing::_, testing::_));
    const std::uint32_t since1970 = load_be<std::uint32_t>(&reply[3]) - (66 * 365 + 17) * 86400;
    EXPECT_GE(since1970, before);
    EXPECT_LE(since1970, std::time(nullptr));
}

TEST_F(CudaTest, WhatTheControllerDoesNotKnowIsFatal) {
    const std::pair<Packet, const char*> cases[] = {
        {{0, 0x2c}, "unknown reg 00 for device 02"},
        {{0, 0x59}, "unknown reg 01 for device 05"},
        {{0, 0x20}, "unknown adb command"},
        {{0, 0x27}, "unknown adb command"},
        {{1, 0x0a}, "power down!"},
        {{1, 0x11}, "reset!"},
        {{1, 0x2a}, "unknown cuda \\(2a\\)!"},
        {{2}, "error packet"},
        {{6}, "pmu packet"},
        {{7}, "unknown packet"},
        {Packet(11), "cuda overflow!"},
    };
    for (const auto& [packet, message] : cases)
        EXPECT_FATAL(send(packet), std::string("\\[IO/CUDA\\] <Error> ") + message);
    EXPECT_FATAL(read8(ORB + 1), "<Error> unknown service");
}

TEST_F(CudaTest, APacketMayBeAbandonedHalfRead) {
    send({1, 0x03});
    changePortB(0, TIP);
    EXPECT_EQ(read8(SR), 1);
    changePortB(TIP, 0);
    EXPECT_FALSE(requesting());
    expectReplies({{{0, 0x2f}, {0, 0, 1, 2}}});
}

TEST_F(CudaTest, ThePeriodicPollAnnouncesInputWithAnInterrupt) {
    acknowledgeInterrupt(kCudaLine);
    enableInterrupt(kCudaLine);
    EXPECT_FALSE(pic_check_interrupt());

    display.type(0x00);
    EXPECT_TRUE(pic_check_interrupt());
    EXPECT_TRUE(interruptRequested());
    EXPECT_EQ(receive(), keyReport(0x00));
    EXPECT_EQ(receive(), keyReport(0x80));
}

// Reading IFR at the end of one packet queues the next, and the SR read after it must not hide that.
TEST_F(CudaTest, ABurstOfInputArrivesWholeAndInOrder) {
    std::vector<Packet> expected, received;
    for (std::uint8_t i = 0; i < 40; ++i) {
        display.type(i);
        moveMouse(i, 1, true, true);
        expected.insert(expected.end(), {keyReport(i), keyReport(i | 0x80), mouseReport(1, i)});
    }
    for (Packet packet; !(packet = receive()).empty(); pic_check_interrupt())
        received.push_back(packet);
    EXPECT_EQ(received, expected);
}

TEST_F(CudaTest, InputWaitsForATransferAndForItsReply) {
    write8(ACR, kShiftOut);
    write8(SR, 0);
    changePortB(0, TIP);
    display.press(0x31);
    pic_check_interrupt();
    EXPECT_TRUE(shiftFlag());
    write8(SR, 0x3f);
    changePortB(0, TACK);
    write8(ACR, 0);
    changePortB(TIP, 0);
    pic_check_interrupt();

    EXPECT_EQ(receive(), (Packet{0, 0, 2, 3}));
    EXPECT_EQ(receive(), keyReport(0x31));
}

TEST_F(CudaTest, TheWindowIsStillAttendedWhileTheGuestIgnoresAPacket) {
    display.type(0x31);
    pic_check_interrupt();
    pic_check_interrupt();
    EXPECT_EQ(display.timesAttended, 1);
    EXPECT_EQ(receive(), keyReport(0x31));
}

TEST_F(CudaTest, MouseMotionIsLimitedToSevenBitsBesideTheButtons) {
    const struct {
        int dx, dy;
        bool left, right;
        Packet report;
    } cases[] = {
        {100, -5, true, true, mouseReport(0x7b, 0x3f)},
        {100, -5, false, false, mouseReport(0xfb, 0xbf)},
        {-64, -1000, true, false, mouseReport(0x41, 0xc1)},
        {0, 63, false, true, mouseReport(0xbf, 0x00)},
    };
    for (const auto& c : cases) {
        moveMouse(c.dx, c.dy, c.left, c.right);
        EXPECT_EQ(receive(), c.report);
    }
}

TEST_F(CudaTest, F11ComposesAChordInsteadOfReachingTheGuest) {
    for (const std::uint32_t key : {kAdbF11, 0x36U, 0x08U, kAdbF11})
        display.type(key);
    for (const std::uint8_t code : {0x36, 0x08, 0x88, 0xb6})
        EXPECT_EQ(receive(), keyReport(code));
    EXPECT_EQ(receive(), Packet{});
}

TEST_F(CudaTest, Timer1CountsDownAndExpiresOnTheTimeBase) {
    const auto expired = [] { return (read8(IFR) & kTimer1Flag) != 0; };
    EXPECT_TRUE(expired());

    gCPU.tb = 0xffffff00;
    write8(T1CL, 0x01);
    write8(T1CH, 0x20);
    gCPU.tb += 999999;
    EXPECT_FALSE(expired());
    gCPU.tb += 1;
    EXPECT_TRUE(expired());

    gCPU.tb += 0x0302 * 10240 - 1000000;
    EXPECT_EQ(read8(T1CH), 0x1d);
    EXPECT_EQ(read8(T1CL), 0xff);
    EXPECT_FALSE(expired());
}

TEST_F(CudaTest, Timer2CountsUpFromItsLastWrite) {
    gCPU.tb = 5000;
    write8(T2CH, 0x77);
    gCPU.tb += 0x0102 * 10240 + 10239;
    EXPECT_EQ(read8(T2CL), 0x02);
    EXPECT_EQ(read32(T2CH), 0x01U);
}

} // namespace
} // namespace vexmir
