// The ATA commands, with data moved through the data register.
#include "io/ide/ide_test.h"

#include <map>

namespace vexmir {
namespace {

class Ata : public IdeTest {
protected:
    using Words = std::map<int, int>;

    /// Checks every word of the IDENTIFY data: the texts, those listed, and zero for the rest.
    static void expectIdentity(std::string model, Words words) {
        ASSERT_EQ(interruptStatus(), WantsData);
        const std::string data = readData(kSector);
        EXPECT_EQ(in(Control), Idle);

        model.resize(40, ' ');
        const std::pair<int, std::string> texts[] = {{10, "          Foundation"}, {23, "FIRMWARE" + model}};
        for (const auto& [first, text] : texts) {
            for (std::size_t i = 0; i < text.size(); i += 2)
                words[first + i / 2] = load_be<std::uint16_t>(&text[i]);
        }
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(load_le<std::uint16_t>(&data[2 * i]), words[i]) << "word " << i;
    }

    static void issueChs(AtaCode command, int cylinder, int head, int sector, int count) {
        out(DriveHead, head);
        setCylinder(cylinder);
        out(Sector, sector);
        out(Count, count);
        out(Command, command);
    }
};

TEST_F(Ata, IdentifiesADisk) {
    install(sparseFile("large.img", 1000 * kCylinder));
    issue(Identify, 0, 0);
    expectIdentity("EIN GEBUESCH!",
                   {{0, 0x0c5a},  {1, 1000},   {3, 16},      {4, 32256},   {5, 512},     {6, 63},
                    {20, 3},      {21, 0x200}, {22, 4},      {47, 1},      {49, 0x300},  {51, 0x200},
                    {52, 0x200},  {54, 1000},  {55, 16},     {56, 63},     {57, 0x6180}, {58, 0xf},
                    {60, 0x6180}, {61, 0xf},   {64, 1},      {80, 6},      {82, 0x4228}, {83, 0x4000},
                    {84, 0x4000}, {85, 0x20},  {86, 0x4000}, {87, 0x4000}, {93, 0x4001}});
}

TEST_F(Ata, ProbeRecognisesACdRom) {
    issue(Identify, 0, 0);
    out(DriveHead, 0x17);
    out(Command, Identify);
    EXPECT_EQ(reportedError(), Aborted);
    EXPECT_THAT((std::array{in(Count), in(Sector), cylinder(), in(DriveHead)}),
                testing::ElementsAre(1, 1, 0xeb14, 0xb0));

    setCylinder(0);
    out(Command, 0x08);
    EXPECT_FALSE(interruptRequested());
    EXPECT_THAT((std::array{in(Status), in(Error), cylinder()}), testing::ElementsAre(Done, 0, 0xeb14));

    out(Command, 0xa1);
    expectIdentity("ZWEI GEBUESCH!", {{0, 0x85c0},
                                      {20, 3},
                                      {21, 0x100},
                                      {48, 1},
                                      {49, 0x200},
                                      {53, 3},
                                      {63, 0x103},
                                      {64, 1},
                                      {65, 180},
                                      {66, 180},
                                      {67, 300},
                                      {68, 180},
                                      {71, 30},
                                      {72, 30},
                                      {80, 30}});
}

TEST_F(Ata, ReadsWithAnInterruptBeforeEachSector) {
    issue(Read, 200, 0);
    for (std::uint32_t sector = 200; sector < 456; ++sector) {
        ASSERT_EQ(interruptStatus(), WantsData);
        ASSERT_EQ(lba(), sector);
        ASSERT_TRUE(same(readData(kSector), sectors(sector)));
    }
    EXPECT_FALSE(interruptRequested());
    EXPECT_EQ(in(Status), Idle);
}

TEST_F(Ata, WritesWithAnInterruptAfterEachSector) {
    issue(Write, 255, 3);
    EXPECT_FALSE(interruptRequested());
    for (unsigned i = 0; i < 3; ++i) {
        writeData(noise(kSector, i));
        expectWritten(255 + i, noise(kSector, i));
        EXPECT_EQ(interruptStatus(), i < 2 ? WantsData : Done);
        EXPECT_TRUE(imageIsAsExpected());
    }
}

TEST_F(Ata, ChsAddressCarriesIntoHeadAndCylinder) {
    issueChs(Read, 0, 15, 63, 2);
    EXPECT_TRUE(same(readData(kSector), sectors(1007)));
    EXPECT_THAT((std::array{cylinder(), in(DriveHead), in(Sector), in(Count)}),
                testing::ElementsAre(1, 0xa0, 1, 1));
    EXPECT_TRUE(same(readData(kSector), sectors(1008)));

    setTable({{kBuffer, 128 * kSector}});
    issueChs(ReadDma, 0, 14, 60, 128);
    startDma(ToMemory);
    EXPECT_TRUE(same(gather({{kBuffer, 128 * kSector}}), sectors(941, 128)));
    EXPECT_THAT((std::array{cylinder(), in(DriveHead), in(Sector), in(Count)}),
                testing::ElementsAre(1, 0xa0, 62, 0));
}

TEST_F(Ata, ChsAddressOutsideTheDiskIsNotFound) {
    setTable({{kBuffer, kSector}});
    for (const auto& [cylinder, head, sector] : {std::array{0, 0, 0}, {1, 3, 0}, {0, 0, 64}, {2, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << cylinder << "/" << head << "/" << sector);
        for (const AtaCode command : {Read, Write, ReadDma, WriteDma}) {
            issueChs(command, cylinder, head, sector, 1);
            startDma(command == ReadDma ? ToMemory : ToDrive);
            EXPECT_EQ(reportedError(), IdNotFound) << command;
            stopDma();
        }
    }
    EXPECT_TRUE(imageIsAsExpected());
}

TEST_F(Ata, NewCommandReplacesAnUnfinishedOne) {
    issue(Write, 5, 2);
    writeData(noise(100));
    issue(Read, 7, 3);
    EXPECT_TRUE(same(readData(100), sectors(7).substr(0, 100)));
    issue(Identify, 0, 0);
    readData(kSector);
    EXPECT_EQ(in(Status), Idle) << "no sector of the read may follow";
    EXPECT_TRUE(imageIsAsExpected());
}

TEST_F(Ata, CommandsWithoutData) {
    struct Case {
        int drive, command, features, status;
        std::string warning;
    };
    const Case cases[] = {
        {0, 0x10, 0, Done, ""},
        {0, 0x91, 0, Done, ""},
        {0, 0xef, 0x03, Idle, ""},
        {1, 0xef, 0xcc, Idle, ""},
        {0, 0xef, 0x42, Failed, "set feature: unkown sub-command (0x42)"},
        {0, 0x08, 0, Failed, "reset non ATAPI-Drive"},
        {0, 0xa0, 0, Failed, ""},
        {0, 0xa1, 0, Failed, ""},
        {0, 0xc6, 0, Failed, "command SET MULTIPLE not implemented"},
        {0, 0xf8, 0, Failed, "command READ NATIVE MAX ADDRESS not implemented"},
        {1, 0x91, 0, Failed, "recalibrate non ATA-Drive"},
        {1, Read, 0, Failed, "read sector from non ATA-Disk"},
        {1, ReadDma, 0, Failed, "read sector from non ATA-Disk"},
        {1, Write, 0, Failed, "write sector to non ATA-Disk"},
        {1, WriteDma, 0, Failed, "write sector to non ATA-Disk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drive " << c.drive << ", command " << c.command);
        selectDrive(c.drive);
        out(Features, c.features);
        EXPECT_EQ(logOf([&] { out(Command, c.command); }),
                  c.warning.empty() ? "" : "[IO/IDE] <Warning> " + c.warning + "\n");
        EXPECT_EQ(interruptStatus(), c.status);
        EXPECT_EQ(in(Error), c.status == Failed ? Aborted : 0);
    }
}

} // namespace
} // namespace vexmir
