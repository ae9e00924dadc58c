/*
 * Runs guest programs that question the firmware and compares what they report with fixed text.
 * Both tests use one helper, which builds the machine in a fresh directory, loads the guest by
 * force, waits for the emulator to end and hands back the report. One guest lists the whole device
 * tree, and the other claims memory and reads from the disk. The expected tree belongs to the
 * configuration in the helper, so the two have to change together.
 */
#include "support/media/media.h"
#include "support/ppc_process.h"

#include <gtest/gtest.h>

namespace vexmir {
namespace {

/// Runs a guest on a machine with a hard disk and a CD, and returns its report.
std::string reportOf(const std::string& guest) {
    const ScratchDirectory directory;
    // The names must match those in the configuration below. Both drives also show up in the
    // expected tree, as disk0 and disk1.
    directory.write("disk.img", readMedium("hfs.img"));
    directory.write("cd.iso", readMedium("hybrid.iso"));
    PpcProcess ppc(directory, forceBoot(builtFile(guest)) + R"(
        memory_size = 0x8000000
        cpu_pvr = 0x000c0201
        ppc_start_resolution = 4
        pci_ide0_master_installed = 1
        pci_ide0_master_type = "hd"
        pci_ide0_master_image = "disk.img"
        pci_ide0_slave_installed = 1
        pci_ide0_slave_type = "cdrom"
        pci_ide0_slave_image = "cd.iso"
    )");
    // A failed run is recorded along with its output, but the report is returned all the same and
    // compared by the caller.
    EXPECT_EQ(ppc.run(), 0) << ppc.output() << ppc.errors();
    return guestReport(directory);
}

// Guests depend on every one of these values, so a checksum changes only on purpose.
TEST(ClientInterface, AGuestWalksTheWholeDeviceTree) {
    // The rows follow a walk that goes into each node before its next sibling, with siblings in
    // ASCII order of their names. The first column is therefore not sorted: 14 comes after 4
    // because that node lies inside /cpus.
    const std::string_view nodes = R"(
 1  9 32575159 /
 2 11 20a88bca /aliases
 3  7 282d7de5 /chosen
 4  2 299f6d6d /cpus
14 21 3f0e2b52 /cpus/PowerPC,G4
15  8 e6812f99 /cpus/PowerPC,G4/cache
11  1 660b1f41 /keyboard
 5  4 a6831c9c /memory
10  1 07baa76f /mmu
 6  3 748d9d82 /openprom
 7  1 2034b79d /options
 8  1 aec48f81 /packages
13 16 3fcdbc3e /pci@80000000
33 18 8e760595 /pci@80000000/VexmirVideo
18 19 175b291c /pci@80000000/pci-bridge@d
19 13 546509d3 /pci@80000000/pci-bridge@d/mac-io@5
17  6 5b7b9dc6 /pci@80000000/pci-bridge@d/mac-io@5/interrupt-controller@10
28  4 216ef4c8 /pci@80000000/pci-bridge@d/mac-io@5/nvram@60000
29  5 77f0886e /pci@80000000/pci-bridge@d/mac-io@5/power-mgt
24  6 86797a8c /pci@80000000/pci-bridge@d/mac-io@5/via-cuda@16000
25  2 17ba7e3c /pci@80000000/pci-bridge@d/mac-io@5/via-cuda@16000/adb
26  2 42b660a8 /pci@80000000/pci-bridge@d/mac-io@5/via-cuda@16000/adb/keyboard
27  2 9470ec54 /pci@80000000/pci-bridge@d/mac-io@5/via-cuda@16000/rtc
20 11 1b03a299 /pci@80000000/pci-bridge@d/pci-ata@1
21  6 01d003fd /pci@80000000/pci-bridge@d/pci-ata@1/ata-4
22  5 80ea2974 /pci@80000000/pci-bridge@d/pci-ata@1/ata-4/disk0@0
23  5 95a78f3e /pci@80000000/pci-bridge@d/pci-ata@1/ata-4/disk1@1
30 15 f24a16c3 /pci@80000000/pci-bridge@d/pci10b7,9200@4
31 18 360f9876 /pci@80000000/pci-bridge@d/usb@6
32  5 e68bf55c /pci@80000000/pci-bridge@d/usb@6/hub@1
12  4 01280088 /rom@ff800000
16  6 a359cf90 /rom@ff800000/boot-rom@fff00000
 9  1 df94103c /rtas
)";
    // The raw string opens with a line break, which the report does not have.
    EXPECT_EQ(reportOf("tree_walk.elf"), nodes.substr(1));
}

TEST(ClientInterface, AGuestClaimsMemoryAndReadsAFileAndARawPartitionInTurn) {
    const std::string numbers = readMedium("numbers");
    // Each page lies 0x1000 below the one before. Neither 5000 nor 2100 is a multiple of 512, so
    // the pieces begin or end inside a sector, and the bars show where each piece stops.
    EXPECT_EQ(reportOf("disk_reader.elf"),
              "pages at a000 9000 8000\n" + numbers.substr(5000, 2100) + "|" + numbers.substr(0, 2100) + "|");
}

} // namespace
} // namespace vexmir
