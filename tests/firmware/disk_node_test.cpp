/*
 * Opens disks, partitions and files through the firmware's client calls and compares what they
 * deliver with the image on the host. The fixture attaches a hard disk and a CD. open() turns a
 * specifier into an ihandle, and ask() then seeks, reads or writes with it, passing data through
 * guest memory at kBuffer. The file "numbers" exists both as the content of partition 2 and as a
 * file on the volumes, so raw and file access can be held against the same bytes.
 */
#include "firmware/firmware_test.h"
#include "firmware/tree/device_tree.h"
#include "firmware/tree/disk_node.h"
#include "support/media/media.h"

namespace vexmir {
namespace {

class Disk : public FirmwareTest {
protected:
    // The members below are initialised before this body runs, so `image` is ready to be written
    // to the disk.
    Disk() {
        powerOn(drive(0, "hd", scratch.write("disk", image)) + drive(1, "cdrom", mediumPath("hybrid.iso")));
    }

    // The inner call runs first and returns the number of bytes read, so a short read gives a
    // short string and not stale bytes from the buffer.
    static std::string read(std::uint32_t ihandle, std::uint32_t size) {
        return peek(kBuffer, ask("read", {ihandle, kBuffer, size}));
    }

    const std::string image = readMedium("hfs.img");
    const std::string numbers = readMedium("numbers");
};

TEST_F(Disk, TheArgumentsChooseAPartitionOrAFile) {
    // Specifiers that name a file but no partition use these two.
    gBootNodeID = find("hd");
    gBootPartNum = 3;
    // Without a path, a partition that does not exist means the whole disk, and so does 0. An
    // empty path after the comma opens the partition itself.
    const std::pair<const char*, std::string> cases[] = {
        {"hd", image},
        {"hd:0", image},
        {"hd:99", image},
        {"hd:2", numbers},
        {"hd:2,", numbers},
        {"/pci@80000000/pci-bridge@d/pci-ata@1/ata-4/disk0@0:2", numbers},
        {R"(hd:3,\Data\numbers)", numbers},
        {R"(hd:4,numbers)", numbers},
        {R"(hd:3,\\program)", readMedium("program.elf")},
        {R"(cd:2,\\program)", readMedium("program.elf")},
        {R"(hd:,\Data\numbers)", numbers},
        {R"(hd:\Data\numbers)", numbers},
    };
    for (const auto& [specifier, content] : cases)
        EXPECT_EQ(read(open(specifier), 600), content.substr(0, 600)) << specifier;
}

TEST_F(Disk, AFileThatCannotBeOpenedGivesNoIHandle) {
    // No boot partition is set here, so the first case cannot fall back on one. With a file name,
    // an unknown partition is an error, unlike above. 4294967295 must not pass for -1.
    const std::pair<std::string, const char*> cases[] = {
        {"hd:,numbers", "can't determine boot partition number"},
        {"hd:2,numbers", "can't instantiate file system"},
        {"hd:99,numbers", "can't instantiate file system"},
        {"hd:4294967295,numbers", "can't instantiate file system"},
        {"hd:3,numbers", "disk0@0: can't create instance"},
        {R"(hd:3,\Data)", "disk0@0: can't create instance"},
        {R"(hd:4,\\numbers)", "disk0@0: can't create instance"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(logOf([&] { EXPECT_EQ(open(c.first), 0) << c.first; }), HasSubstr(c.second));
}

TEST_F(Disk, AHugePathDoesNotStallTheHost) {
    // Millions of separators may follow each other here if RAM is large, and time that grows with
    // the square of their number would hang the test.
    const std::string path = "hd:4,." + std::string(kRamSize / 4, '\\');
    // Starts with another value, so that the 0 must come from the call.
    std::uint32_t ihandle = kUnset;
    findDevice(path, FindMode::Open, &ihandle);
    EXPECT_EQ(ihandle, 0);
}

TEST_F(Disk, AVolumeThatWasOverwrittenSinceStartUpNoLongerMounts) {
    // The size stays the same and only the contents are gone. The partition is still known from
    // the start, but its file system is read again on opening.
    scratch.write("disk", std::string(image.size(), '\0'));
    EXPECT_THAT(logOf([] { EXPECT_EQ(open("hd:4,numbers"), 0); }),
                HasSubstr("can't instantiate file system"));
}

TEST_F(Disk, EveryInstanceKeepsItsOwnPosition) {
    // Two instances share a partition and two share a file, so a position kept per node or per
    // file would be noticed.
    const Words instances{open("hd:2"), open("hd:2"), open(R"(hd:3,\Data\numbers)"), open("hd:4,numbers"),
                          open("hd:4,numbers")};
    // The first instance is left where it opened, which has to be the beginning.
    for (std::size_t i = 1; i < instances.size(); ++i)
        EXPECT_EQ(ask("seek", {instances[i], 0, 1000 * i}), 0);
    // Ten rounds of 700 bytes, taking turns: instance i continues at 1000 * i + done.
    for (std::size_t done = 0; done < 7000; done += 700) {
        for (std::size_t i = 0; i < instances.size(); ++i)
            ASSERT_EQ(read(instances[i], 700), numbers.substr(1000 * i + done, 700)) << i;
    }
}

TEST_F(Disk, AReadEndsWithTheDataAndNeedsNoBufferBeyondIt) {
    // The buffer ends exactly where the guest's window ends. The requested size reaches far
    // beyond, but only the bytes delivered need room.
    const std::uint32_t file = open("hd:4,numbers"), buffer = kWindowEnd - numbers.size();
    EXPECT_EQ(ask("read", {file, buffer, 0xffffffff}), numbers.size());
    EXPECT_EQ(peek(buffer, numbers.size()), numbers);
    EXPECT_EQ(read(file, 1), "");

    const std::uint32_t whole = open("hd");
    EXPECT_EQ(read(whole, 70000), image.substr(0, 70000));
    ask("seek", {whole, 0, image.size() - 10});
    EXPECT_EQ(read(whole, 100).size(), 10);
    // Here there is data for both bytes but room for one. The spelling is that of the firmware's
    // message.
    EXPECT_FATAL(ask("read", {open("hd"), kWindowEnd - 1, 2}), "nciht gut");
}

TEST_F(Disk, AFailedSeekSaysSo) {
    // Partition 2 reaches to the end of the disk, so its size is what follows the first appearance
    // of the numbers.
    const std::pair<const char*, std::size_t> ends[] = {{"hd:4,numbers", numbers.size()},
                                                        {"hd:2", image.size() - image.find(numbers)},
                                                        {"cd", readMedium("hybrid.iso").size()}};
    for (const auto& [specifier, end] : ends) {
        const std::uint32_t instance = open(specifier);
        // One byte past the end fails, and a read after that delivers nothing. The end itself is a
        // valid position.
        EXPECT_EQ(ask("seek", {instance, 0, end + 1}), kPromFailure) << specifier;
        EXPECT_EQ(read(instance, 1), "") << specifier;
        EXPECT_EQ(ask("seek", {instance, 0, end}), 0) << specifier;
    }
    // The second argument is the high word of the position. A file reports failure for it, while a
    // partition, in the last line of this test, treats it as fatal.
    EXPECT_EQ(ask("seek", {open("hd:4,numbers"), 1, 0}), kPromFailure);

    struct Broken : File {
        // Thrown as a pointer, so the code under test has to catch it as one.
        void seek(FileOffset) override { throw new IOException(EIO); }
    };
    EXPECT_EQ(PromInstanceDiskFile(nullptr, std::make_unique<Broken>()).seek(0, 1), kPromFailure);
    EXPECT_FATAL(ask("seek", {open("hd:2"), 1, 0}), "seek > 2\\^32 not impl\n");
}

TEST_F(Disk, NothingIsEverWritten) {
    EXPECT_EQ(logOf([] {
                  EXPECT_EQ(ask("write", {open("hd"), "abc", 3}), 0);
                  EXPECT_EQ(ask("write", {open("hd:4,numbers"), "abc", 3}), 0);
              }),
              "[IO/PROM] <Warning> will not write to part disk..\n"
              "[IO/PROM] <Warning> will not write to disk file..\n");
    // Shuts the firmware down before comparing, so that a write still held back would have reached
    // the file. EXPECT_TRUE keeps a failure from printing the whole image.
    prom_done();
    EXPECT_TRUE(scratch.read("disk") == image);
}

TEST_F(Disk, OnlyARawPartitionHasMethods) {
    // The first word returned is the status, and the second is the method's own result: 512 bytes
    // a block for the hard disk and 2048 for the CD.
    EXPECT_EQ(call("call-method", {"block-size", open("hd:2")}, 2), (Words{0, 512}));
    EXPECT_EQ(call("call-method", {"block-size", open("cd")}, 2), (Words{0, 2048}));
    EXPECT_EQ(call("call-method", {"dma-alloc", open("hd"), 1, 2, 3}, 2), (Words{0, 1}));
    EXPECT_EQ(call("call-method", {"dma-free", open("hd"), 1, 2, 3, 4}, 1), Words{0});
    // An unknown method of a partition is fatal, and so is block-size on an open file.
    EXPECT_FATAL(ask("call-method", {"load", open("hd")}), "partDisk:load not impl.\n");
    EXPECT_FATAL(ask("call-method", {"block-size", open("hd:4,numbers")}), "diskFile:block-size not impl.\n");
}

} // namespace
} // namespace vexmir
