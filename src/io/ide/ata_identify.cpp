// The 256 words by which a drive describes itself.
#include "foundation/endianess.h"
#include "io/ide/ata.h"
#include "io/ide/ide_controller.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace vexmir {

namespace {

class IdentifyData {
public:
    struct Word {
        int index;
        std::uint32_t value; // cut to 16 bits
    };

    void set(std::initializer_list<Word> words) {
        for (const Word& word : words)
            store_le<std::uint16_t>(&mBytes[2 * word.index], word.value);
    }

    void setLong(int index, std::uint32_t value) { store_le(&mBytes[2 * index], value); }

    /// Padded with spaces. The first of a word's two characters goes into its high byte.
    void setText(int first, int last, std::string_view text) {
        for (int byte = 2 * first; byte < 2 * (last + 1); ++byte) {
            const std::size_t i = byte - 2 * first;
            mBytes[byte ^ 1] = i < text.size() ? text[i] : ' ';
        }
    }

    const auto& bytes() const { return mBytes; }

private:
    std::array<std::uint8_t, 512> mBytes{};
};

void describeDisk(IdentifyData& data, const IDEConfig& disk) {
    data.set({
        {0, 0x0c5a}, // a fixed disk
        {1, disk.cylinders},
        {3, disk.heads},
        {4, disk.sectorsPerTrack * disk.bytesPerSector},
        {5, disk.bytesPerSector},
        {6, disk.sectorsPerTrack},
        {21, 0x0200}, // buffer size in sectors
        {22, 4},      // ECC bytes
        {47, 1},      // sectors per interrupt
        {49, 0x0300}, // LBA and DMA
        {51, 0x0200}, // PIO timing mode 2
        {52, 0x0200}, // DMA timing mode 2
        {54, disk.cylinders},
        {55, disk.heads},
        {56, disk.sectorsPerTrack},
        {80, 0x0006}, // ATA-1 and ATA-2
        {82, 0x4228}, // command sets supported
        {83, 0x4000},
        {84, 0x4000},
        {85, 0x0020}, // command sets enabled: the write cache
        {86, 0x4000},
        {87, 0x4000},
        {93, 0x4001}, // result of the hardware reset
    });
    const std::uint32_t sectors = disk.cylinders * disk.heads * disk.sectorsPerTrack;
    data.setLong(57, sectors); // within reach of CHS
    data.setLong(60, sectors); // within reach of LBA
}

void describeCDROM(IdentifyData& data) {
    data.set({
        {0, 0x85c0},  // ATAPI, a CD-ROM, removable, 12-byte packets
        {21, 0x0100}, // buffer size in sectors
        {48, 1},      // double-word transfers
        {49, 0x0200}, // LBA
        {53, 0x0003}, // words 54 to 58 and 64 to 70 are valid
        {63, 0x0103}, // multiword DMA modes 0 and 1; 0 is selected
        {65, 180},    // cycle times in nanoseconds
        {66, 180},
        {67, 300},
        {68, 180},
        {71, 30}, // bus release times
        {72, 30},
        {80, 0x001e}, // ATA-1 to ATA/ATAPI-4
    });
}

} // namespace

void ata_identify() {
    IDEState& state = gIDEState;
    IdentifyData data;
    data.setText(10, 19, "          Foundation");                                       // serial number
    data.setText(23, 26, "FIRMWARE");                                                   // firmware revision
    data.setText(27, 46, state.commandDrive == 0 ? "EIN GEBUESCH!" : "ZWEI GEBUESCH!"); // model
    data.set({
        {20, 3}, // a dual-ported buffer with a read cache
        {64, 1}, // PIO mode 3
    });
    if (state.drive().protocol == IDEProtocol::ATA)
        describeDisk(data, state.drive());
    else
        describeCDROM(data);

    std::ranges::copy(data.bytes(), state.sectorBuffer.begin());
    state.sectorCount = 0;
    state.status = ide::Status::Transferring;
    ide_raise_interrupt();
}

} // namespace vexmir
