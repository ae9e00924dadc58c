// The CD-ROM's packet commands.
#include "io/ide/ide_test.h"

#include <fstream>

namespace vexmir {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;
using Bytes = std::vector<int>;

// Sends packets to the CD-ROM at the slave position and checks its replies, sense codes, warnings
// and fatal errors. A command goes out through sendPacket(), receive() takes its data, and
// outcome() must follow to consume the closing interrupt; run() and replyTo() join these steps for
// commands without and with data. With DMA the bus master moves the data, so outcome() follows the
// start and the command directly.
class Atapi : public IdeTest {
protected:
    /// A sense key and its additional code.
    enum Sense {
        Good = 0,
        NotReady = 0x23a,
        MediumError = 0x311,
        OutOfRange = 0x521,
        InvalidField = 0x524,
        NoSaving = 0x539
    };

    Atapi() { selectDrive(1); }

    static std::string text(const Bytes& bytes, std::size_t paddedSize = 0) {
        std::string result(bytes.begin(), bytes.end());
        result.resize(std::max(result.size(), paddedSize));
        return result;
    }

    // The block is big-endian in bytes 2 to 5: 1000 gives 0, 0, 3, 0xe8. Excess high bits of the
    // count fall off when sendPacket() turns the list into chars.
    static Bytes read10(std::uint32_t block, int count) {
        const auto byte = [&](int shift) { return static_cast<int>(block >> shift & 0xff); };
        return {0x28, 0, byte(24), byte(16), byte(8), byte(0), 0, count >> 8, count};
    }

    // The count has 24 bits here: 0x10000 leaves bytes 7 and 8 zero and puts 1 in byte 6. The
    // parts become byte 9.
    static Bytes readCd(std::uint32_t block, int count, int parts) {
        Bytes packet = read10(block, count);
        packet[0] = 0xbe;
        packet[6] = count >> 16;
        packet.push_back(parts);
        return packet;
    }

    /// Takes DRQ blocks for as long as the drive offers them.
    std::string receive() {
        std::string data;
        drqBlocks.clear();
        // Control shows the status without withdrawing the interrupt. The closing interrupt has
        // another status, so it ends the loop and stays pending for outcome().
        while (interruptRequested() && in(Control) == WantsData) {
            // Withdraws this block's interrupt, so that the next pass sees only a new one.
            in(Status);
            EXPECT_EQ(in(Count), 2) << "interrupt reason";
            drqBlocks.push_back(cylinder());
            data += readData(cylinder());
        }
        return data;
    }

    /// Ends the command, asking for the sense data if it failed.
    int outcome() {
        EXPECT_EQ(in(Count), 3) << "interrupt reason";
        const int status = interruptStatus();
        // The -1 covers a missing interrupt as well as a drive that still offers data, and equals
        // no Sense value.
        if (status != Failed)
            return status == Done ? Good : -1;
        const int key = in(Error) >> 4;
        const std::string sense = replyTo({0x03, 0, 0, 0, 255});
        // Byte 12 is compared with itself, so this checks only the frame around the code; the code
        // reaches the caller in the result.
        EXPECT_EQ(sense, text({0xf0, 0, key, 0, 0, 0, 0, 10, 0, 0, 0, 0, sense[12]}, 18));
        return key << 8 | sense[12];
    }

    int run(const Bytes& packet) {
        sendPacket(packet);
        return outcome();
    }

    std::string replyTo(const Bytes& packet, int byteCount = 0xffff) {
        sendPacket(packet, byteCount);
        std::string reply = receive();
        EXPECT_EQ(outcome(), Good);
        return reply;
    }

    // Builds 16 + 2048 + 288 = 2352 bytes. The address is minute 0, second 2 and the block as
    // frame, which holds for blocks below 75; the disc has 40.
    std::string rawSector(int block) const {
        return text({0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 2, block, 1}) +
               disc.substr(block * kBlock, kBlock) + std::string(288, 0);
    }

    /// What the change-CD button does.
    static bool changeDisc(const std::string& path) {
        const DriveLock lock(cdrom());
        // A step runs only if the one before succeeded: a locked drive keeps its disc, and an
        // image that cannot be opened leaves the drive not ready.
        return cdrom().setReady(false) && cdrom().changeDataSource(path.c_str()) && cdrom().setReady(true);
    }

    // Sizes from the latest receive() alone; the sense request after a failed command replaces
    // them.
    Bytes drqBlocks;
};

TEST_F(Atapi, Replies) {
    const std::string profileList = text({0, 0, 3, 4, 0, 8, 1, 0});
    // The length 10 leaves out its own two bytes. The cases add the last two bytes of the address:
    // 0, 0 for a block or 2, 0 for the time 0:02:00.
    const std::string toc = text({0, 10, 1, 1, 0, 0x16, 1, 0, 0, 0});
    const auto tocPoint = [](int point, const Bytes& time) {
        return text({1, 0x16, 0, point}, 8) + text(time);
    };
    // A header of 4 bytes and four points of 11 make 48, less 2 for the length field itself.
    const std::string fullToc = text({0, 46, 1, 1}) + tocPoint(0xa0, {1, 0, 0}) + tocPoint(0xa1, {1, 0, 0}) +
                                tocPoint(0xa2, {0, 2, 40}) + tocPoint(1, {0, 2, 0});
    // Lengths tell what the drive has, even where the allocation length cuts the reply: 0x46
    // reports 68 for 72 bytes, less the field's own 4, though only 8 are asked for. For 0x43 the
    // format comes from byte 2 or the top bits of byte 9, where 0x80 >> 6 is 2.
    const std::pair<Bytes, std::string> cases[] = {
        {{0x12, 0, 0, 0, 255}, text({5, 0x80, 0, 0x32, 0x3a}, 8) + "DAVOZ   DUZIRORI 3000   0.1 "},
        {{0x12, 0, 0, 0, 5}, text({5, 0x80, 0, 0x32, 0x3a})},
        {{0x25}, text({0, 0, 0, 39, 0, 0, 8, 0})},
        {{0x1a, 0, 0x1a, 0, 255}, text({0, 0x12}, 8) + text({0x1a, 0x0a}, 12)},
        {{0x1a, 0, 0x2a, 0, 8}, text({0, 0x22}, 8)},
        {{0x5a, 0, 0x2a, 0, 0, 0, 0, 1, 0},
         text({0, 0x22}, 8) + text({0x2a, 0x1c, 3, 0, 0, 0x60, 0x29, 0, 2, 0xc2, 0, 2, 2, 0, 2, 0xc2}, 28)},
        {{0x5a, 0, 0x31}, text({0, 0x0e}, 8) + text({0x31, 6, 0x2e, 0x41, 0x70, 0x70, 0, 0})},
        {{0x43, 0, 0, 0, 0, 0, 0, 1, 0}, toc + text({0, 0})},
        {{0x43, 2, 1, 0, 0, 0, 0, 1, 0}, toc + text({2, 0})},
        {{0x43, 0, 2, 0, 0, 0, 0, 1, 0}, fullToc},
        {{0x43, 2, 0, 0, 0, 0, 0, 1, 0, 0x80}, fullToc},
        {{0x46, 2, 0, 0, 0, 0, 0, 1, 0}, text({0, 0, 0, 12, 0, 0, 0, 8}) + profileList},
        {{0x46, 2, 0, 1, 0, 0, 0, 1, 0}, text({0, 0, 0, 4, 0, 0, 0, 8})},
        {{0x46, 0, 0, 0, 0, 0, 0, 0, 8}, text({0, 0, 0, 68, 0, 0, 0, 8})},
        {{0x46, 0, 0, 0x1e, 0, 0, 0, 1, 0},
         text({0, 0, 0, 68, 0, 0, 0, 8}) + profileList + text({0, 1, 3, 4, 0, 0, 0, 2}) +
             text({0, 2, 7, 4}, 8) + text({0, 3, 3, 4, 0x19}, 8) +
             text({0, 0x10, 3, 8, 0, 0, 8, 0, 0, 0x10}, 12) + text({0, 0x1e, 0x0b, 4}, 8) +
             text({1, 0, 3, 0}) + text({1, 5, 7, 4}, 8)},
    };
    for (const auto& [packet, reply] : cases)
        EXPECT_EQ(replyTo(packet), reply) << testing::PrintToString(packet);
}

TEST_F(Atapi, CommandsWithoutData) {
    struct Case {
        Bytes packet;
        Sense withDisc, without;
    };
    // A seek may go to 40, one past the last block, but a read must not pass that end, so 39 + 2
    // fails. 0xffffffff + 2 and 0xffff0001 + 0x10000 both come to 1 in 32 bits and must still be
    // refused. Reading no blocks, or no parts of them, succeeds without data.
    const Case cases[] = {
        {{0x00}, Good, NotReady},
        {{0x1b, 0, 0, 0, 2}, Good, Good},
        {{0x1e}, Good, NotReady},
        {{0xbb}, Good, Good},
        {{0x2b, 0, 0, 0, 0, 40}, Good, NotReady},
        {{0x2b, 0, 0, 0, 0, 41}, OutOfRange, NotReady},
        {{0x1a, 0, 0x3f}, InvalidField, InvalidField},
        {{0x1a, 0, 0x71}, InvalidField, InvalidField},
        {{0x5a, 0, 0xea}, NoSaving, NoSaving},
        {{0x51}, InvalidField, InvalidField},
        {read10(1000, 0), Good, NotReady},
        {read10(39, 2), OutOfRange, NotReady},
        {read10(0xffffffff, 2), OutOfRange, NotReady},
        {readCd(0xffff0001, 0x10000, 0x10), OutOfRange, NotReady},
        {readCd(0, 0, 0x07), Good, NotReady},
        {readCd(0, 1, 0x00), Good, NotReady},
    };
    // The round without a disc comes last and leaves 0x3a as the sense code for the check after
    // the loop.
    for (const bool discIn : {true, false}) {
        cdrom().setReady(discIn);
        for (const Case& c : cases)
            EXPECT_EQ(run(c.packet), discIn ? c.withDisc : c.without) << testing::PrintToString(c.packet);
    }
    EXPECT_EQ(run({0xbb}), Good);
    EXPECT_EQ(replyTo({0x03, 0, 0, 0, 18})[12], 0x3a) << "the sense data outlasts a good command";
}

TEST_F(Atapi, WhatItCannotDoIsFatal) {
    // The top two bits of the mode page byte choose the kind of values and the rest the page: 0x6a
    // is 0x40 with page 0x2a, 0xbf is 0x80 with page 0x3f.
    const std::pair<Bytes, const char*> cases[] = {
        {{0xa8}, "unknown ATAPI command 0x000000a8\n.*deshalb"},
        {{0x1a, 0, 0x01}, "MODE SENSE error recovery"},
        {{0x1a, 0, 0x05}, "query MODE SENSE not impl. for 0x00000005"},
        {{0x1a, 0, 0x6a}, "change MODE SENSE not impl. for 0x0000002a"},
        {{0x1a, 0, 0xbf}, "default MODE SENSE not impl. for 0x0000003f"},
        {{0x43, 0, 3}, "read toc: format 3 not supported"},
        {{0x46, 1}, "moepmoep"},
        {{0xbe, 4, 0, 0, 0, 0, 0, 0, 1}, "sec_type not supported"},
        {readCd(0, 1, 0x12), "c2 not supported"},
        {readCd(0, 1, 0x30), "unknown main channel selection"},
    };
    for (const auto& fatal : cases)
        EXPECT_FATAL(sendPacket(fatal.first), fatal.second);
    // An odd limit is rounded down to an even one, so 1 becomes 0.
    EXPECT_FATAL(sendPacket(read10(0, 1), 1), "byte_count==0");
    EXPECT_FATAL((sendPacket({0x00}), write16(Data, 0)), "sectorpos >= PACKET_SIZE");
    EXPECT_FATAL((setTable({{kBuffer, kBlock}}), sendPacket(read10(0, 1), kBlock, true), startDma(ToDrive)),
                 "attempt to write to CDROM");
}

TEST_F(Atapi, ReadsInDrqBlocksOfTheSizeAskedFor) {
    // 3001 is rounded down to 3000, and 10240 - 3 * 3000 leaves 1240 for the last block.
    const std::pair<int, Bytes> cases[] = {
        {0x1000, {4096, 4096, 2048}},
        {3001, {3000, 3000, 3000, 1240}},
        {0xffff, {10240}},
    };
    for (const auto& [byteCount, blocks] : cases) {
        EXPECT_TRUE(same(replyTo(read10(35, 5), byteCount), disc.substr(35 * kBlock)));
        EXPECT_EQ(drqBlocks, blocks);
    }
    EXPECT_TRUE(same(replyTo(read10(0, 40)), disc));
    EXPECT_THAT(drqBlocks, ElementsAre(0xfffe, 16386));

    EXPECT_TRUE(same(replyTo(readCd(7, 2, 0xf8), 1000), rawSector(7) + rawSector(8)));
    EXPECT_TRUE(same(replyTo(readCd(7, 2, 0x10)), disc.substr(7 * kBlock, 2 * kBlock)));
}

TEST_F(Atapi, ReadsByDmaInEitherOrder) {
    std::string rawSectors;
    for (int block = 9; block < 37; ++block)
        rawSectors += rawSector(block);
    const std::pair<Bytes, std::string> cases[] = {
        {read10(3, 33), disc.substr(3 * kBlock, 33 * kBlock)},
        {readCd(9, 28, 0xf8), rawSectors},
    };
    for (const auto& [packet, data] : cases) {
        for (const bool startFirst : {false, true}) {
            // Both replies exceed 64 KiB (67584 and 65856 bytes), while the rest after 2100 bytes
            // still fits one table entry.
            const auto rest = static_cast<std::uint32_t>(data.size() - 2100);
            const Regions regions{{0x300000, 100}, {0x200000, 2000}, {kBuffer, rest}};
            // Overwrites what the round before left in memory, which would otherwise pass for
            // freshly read data.
            scatter(regions, noise(data.size()));
            setTable(regions);
            startFirst ? startDma(ToMemory) : sendPacket(packet, kBlock, true);
            EXPECT_FALSE(interruptRequested());
            startFirst ? sendPacket(packet, kBlock, true) : startDma(ToMemory);
            EXPECT_EQ(outcome(), Good);
            EXPECT_EQ(stopDma(), DmaDone);
            EXPECT_TRUE(same(gather(regions), data));
        }
    }
}

TEST_F(Atapi, OnlyReadsUseDma) {
    EXPECT_EQ(logOf([] { sendPacket(read10(0, 1), kBlock, true); }), "");
    EXPECT_EQ(logOf([] { sendPacket(readCd(0, 1, 0), kBlock, true); }), "");
    EXPECT_EQ(logOf([] { sendPacket({0x25}, 8, true); }),
              "[IO/IDE] <Warning> can't use dma with atapi command 25\n");
    EXPECT_EQ(receive().size(), 8U);
}

TEST_F(Atapi, ShortLastBlockIsFilledWithZeros) {
    // Reads a full block first, so that bytes left over from it would show behind "abc".
    replyTo(read10(0, 1));
    ASSERT_TRUE(changeDisc(scratch.write("short.iso", "abc")));
    EXPECT_EQ(logOf([&] { EXPECT_TRUE(same(replyTo(read10(0, 1)), text({'a', 'b', 'c'}, kBlock))); }), "");
}

TEST_F(Atapi, ShortHostReadIsAMediumErrorWithOneWarning) {
    const auto oneWarning = MatchesRegex("\\[IO/IDE] <Warning> [^\n]*disc.iso: could not read[^\n]*\n");
    // The drive has the file open and still accepts three blocks, but the data now end 10 bytes
    // into the second. The two blocks that fail must give a single warning.
    std::filesystem::resize_file(scratch.path("disc.iso"), kBlock + 10);
    for (const Bytes& packet : {read10(0, 3), readCd(0, 3, 0xf8)}) {
        sendPacket(packet);
        EXPECT_THAT(logOf([&] { receive(); }), oneWarning);
        EXPECT_EQ(outcome(), MediumError);

        setTable({{kBuffer, 0x10000}});
        sendPacket(packet, kBlock, true);
        EXPECT_THAT(logOf([] { startDma(ToMemory); }), oneWarning);
        EXPECT_EQ(outcome(), MediumError);
        EXPECT_EQ(stopDma(), DmaDone | DmaError);
    }
}

TEST_F(Atapi, ReadsOfMoreThan4GiBAreCountedRight) {
    constexpr int kBlocksIn4GiB = 1 << 21;
    const std::string path = sparseFile("large.iso", (kBlocksIn4GiB + 2ULL) * kBlock);
    // Block 2^21 starts at byte 2^32; an offset cut to 32 bits would find the zeros at the start
    // instead.
    std::fstream(path).seekp(1LL << 32) << "beyond";
    ASSERT_TRUE(changeDisc(path));
    EXPECT_TRUE(replyTo(read10(kBlocksIn4GiB, 1)).starts_with("beyond"));

    // The 2^32 + 2048 bytes would shrink to 2048 in 32 bits, and the command would end before the
    // two blocks below are taken.
    sendPacket(readCd(0, kBlocksIn4GiB + 1, 0x10), kBlock);
    readData(2 * kBlock);
    EXPECT_EQ(interruptStatus(), WantsData);
}

TEST_F(Atapi, DiscCanBeChangedUnlessLocked) {
    const std::string other = noise(3 * kBlock), path = scratch.write("other.iso", other);
    EXPECT_EQ(run({0x1e, 0, 0, 0, 1}), Good);
    EXPECT_EQ(replyTo({0x1a, 0, 0x2a, 0, 36})[14], 0x2b);
    EXPECT_FALSE(changeDisc(path));
    EXPECT_TRUE(same(replyTo(read10(0, 1)), disc.substr(0, kBlock)));

    EXPECT_EQ(run({0x1e}), Good);
    // The old disc is already out when the open fails, so the drive is left empty.
    EXPECT_FALSE(changeDisc(scratch.path("missing.iso")));
    EXPECT_EQ(run({0x25}), NotReady);
    EXPECT_EQ(run({0x43}), NotReady);
    EXPECT_FALSE(cdrom().toggleLock());

    EXPECT_TRUE(changeDisc(path));
    EXPECT_EQ(replyTo({0x25})[3], 2);
    EXPECT_TRUE(same(replyTo(read10(0, 3)), other));
}

TEST_F(Atapi, DiscTakenOutDuringARead) {
    sendPacket(read10(0, 3));
    readData(kBlock);
    changeDisc("");
    EXPECT_EQ(logOf([] { readData(2 * kBlock); }), "[IO/IDE] <Warning> read with cdrom not ready\n");
    EXPECT_EQ(outcome(), NotReady);

    ASSERT_TRUE(changeDisc(scratch.path("disc.iso")));
    setTable({{kBuffer, kBlock}});
    sendPacket(read10(0, 1), kBlock, true);
    // The disc goes between command and start, so readiness must be checked again when the data
    // move.
    changeDisc("");
    startDma(ToMemory);
    EXPECT_EQ(outcome(), NotReady);
}

} // namespace
} // namespace vexmir
