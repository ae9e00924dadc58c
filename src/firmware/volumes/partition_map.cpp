/*
 * Lists the partitions of a drive and works out how those of an Apple map can be booted. The entry
 * point compares signatures in the first block, builds the matching map and falls back to one that
 * has just the whole drive. Parsing happens in the constructors: the base adds the whole drive
 * first, then the derived ones append their entries, which the map owns. A map that cannot be
 * parsed throws an Exception pointer, and tryMap turns that into null so that the next kind gets
 * its turn.
 */
#include "firmware/volumes/partition_map.h"

#include "firmware/volumes/apple_partition.h"
#include "firmware/volumes/disk_record.h"
#include "firmware/volumes/volume_probe.h"
#include "foundation/cropped_file.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace vexmir {
namespace {

struct FDiskPartition {
    std::uint8_t bootFlag;
    std::array<std::uint8_t, 3> firstCHS;
    std::uint8_t type;
    std::array<std::uint8_t, 3> lastCHS;
    std::uint32_t startSector, sectorCount;
};
constexpr char FDiskPartition_struct[] = {8, FieldInt32, FieldInt32, 0};

// Four entries of 16 bytes take up bytes 446 to 509, right up to the signature.
constexpr unsigned kFDiskTable = 446, kFDiskEntries = 4, kFDiskSignatureAt = 510;
constexpr std::uint16_t kFDiskSignature = 0x55aa;
constexpr std::uint8_t kFDiskTypeLinux = 0x83;

/// Probing a damaged volume can take a moment, and a map could name the same one in every block of the
/// drive. The usual map has room for 63 entries.
constexpr int kMostProbedEntries = 256;

/// Empty when the drive is shorter than one block.
std::vector<std::uint8_t> readFirstBlock(File& f, unsigned blockSize) {
    // A block size of 0 or 1 is replaced by one sector, so callers must go by the size of the
    // result and not by the argument they passed.
    std::vector<std::uint8_t> block(blockSize < 2 ? kSectorSize : blockSize);
    if (!readAt(f, 0, block.data(), block.size()))
        block.clear();
    return block;
}

// A name that fills its field has no terminator. The search then stops at the end of the field,
// and all 32 characters count.
String textOf(const std::array<char, 32>& field) {
    return std::string(field.begin(), std::ranges::find(field, '\0'));
}

// A volume takes precedence over boot code in the same partition. The entry must already have its
// index, because the probes mount by it. With neither a volume nor complete boot code, the entry
// keeps the method None.
void findBootMethod(File* f, const ApplePartition& block, PartitionEntry* entry) {
    const FileOffset volume = block.volume(f).offset;
    if (tryBootHFS(f, kSectorSize, volume, entry) || tryBootHFSPlus(f, kSectorSize, volume, entry))
        return;
    if (block.pmBootSize == 0 || block.pmBootAddr == 0 || block.pmBootEntry == 0)
        return;
    entry->bootMethod = PartitionBootMethod::BootCode;
    entry->bootFileOpener = openAppleBootCode;
    entry->bootData = {.offset = block.offsetOf(block.pmLgBootStart), .size = block.pmBootSize};
    entry->bootAddress = block.pmBootAddr;
    entry->bootEntry = block.pmBootEntry;
}

template <typename Map>
std::unique_ptr<PartitionMap> tryMap(File* f, unsigned blockSize) {
    try {
        return std::make_unique<Map>(f, blockSize);
    } catch (Exception* thrown) {
        // What is thrown is a pointer, so the handler has to delete the object.
        const std::unique_ptr<Exception> error(thrown);
        return nullptr;
    }
}

} // namespace

PartitionMap::PartitionMap(File* f, unsigned blockSize) : file(f), blockSize(blockSize) {
    addPartition(-1, "raw disk", "raw", 0, 0);
}

const PartitionEntry* PartitionMap::getPartition(int position) const {
    return static_cast<const PartitionEntry*>(partitions[position]);
}

PartitionEntry* PartitionMap::addPartition(int index, String name, String type, FileOffset offset,
                                           FileOffset length) {
    auto* entry = new PartitionEntry(index, std::move(name), std::move(type), offset, length);
    partitions.insert(entry);
    return entry;
}

PartitionMapApple::PartitionMapApple(File* f, unsigned blockSize) : PartitionMap(f, blockSize) {
    const std::optional descriptor = readApplePartition(*f, 0);
    if (!descriptor || descriptor->pmSig != kDriverDescriptorSignature)
        throw new Exception;

    // The length of the map is stored in its entries, so `count` starts at 1 just to get the first
    // one read. The cap of INT_MAX - 1 lets `i` step past `count` without overflowing.
    for (int i = 1, count = 1; i <= count; ++i) {
        const std::optional block = readApplePartition(*f, i);
        if (!block)
            break; // the end of the drive
        // A block without the signature discards the whole map, whereas the end of the drive keeps
        // the entries found so far.
        if (block->pmSig != kMapEntrySignature)
            throw new Exception;
        if (i == 1)
            count = std::min<std::uint32_t>(block->pmMapBlkCnt, INT_MAX - 1);
        PartitionEntry* entry =
            addPartition(i, textOf(block->pmPartName), textOf(block->pmParType),
                         block->offsetOf(block->pmLgDataStart), FileOffset{block->pmDataCnt} * kSectorSize);
        if (i <= kMostProbedEntries)
            findBootMethod(f, *block, entry);
    }
}

PartitionMapFDisk::PartitionMapFDisk(File* f, unsigned blockSize) : PartitionMap(f, blockSize) {
    const std::vector block = readFirstBlock(*f, blockSize);
    if (block.size() < kSectorSize)
        throw new Exception;

    for (unsigned i = 1; i <= kFDiskEntries; ++i) {
        FDiskPartition slot{};
        // The table starts at 446, which is no multiple of 4, so an entry is copied out before its
        // 32-bit fields are used.
        std::memcpy(&slot, &block[kFDiskTable + (i - 1) * sizeof slot], sizeof slot);
        createHostStructx(&slot, sizeof slot, FDiskPartition_struct, LittleEndian);
        // Sectors are counted in blocks of the size that was really read: with 2048 bytes, start
        // sector 63 becomes offset 129024. Widening before the multiplication keeps large disks
        // from wrapping at 32 bits.
        addPartition(i, String::format("partition %d", i), slot.type == kFDiskTypeLinux ? "Linux" : "unknown",
                     FileOffset{slot.startSector} * block.size(),
                     FileOffset{slot.sectorCount} * block.size());
    }
}

std::unique_ptr<PartitionMap> partitions_get_map(File* f, unsigned blockSize) {
    const std::vector block = readFirstBlock(*f, blockSize);
    // The bounds test comes first because the block may be empty or too short to reach byte 510.
    const auto holds = [&](unsigned at, std::uint16_t signature) {
        return at + sizeof signature <= block.size() && load_be<std::uint16_t>(&block[at]) == signature;
    };

    std::unique_ptr<PartitionMap> map;
    if (holds(0, kDriverDescriptorSignature))
        map = tryMap<PartitionMapApple>(f, blockSize);
    if (!map && holds(kFDiskSignatureAt, kFDiskSignature))
        map = tryMap<PartitionMapFDisk>(f, blockSize);
    return map ? std::move(map) : std::make_unique<PartitionMap>(f, blockSize);
}

std::unique_ptr<File> openAppleBootCode(std::unique_ptr<File> device, const BootData& bootData) {
    // A window would be cut to fit, and half a program would pass for a whole one.
    if (bootData.offset + bootData.size > device->getSize())
        return nullptr;
    // The window takes ownership of the drive's file, hence the release.
    return std::make_unique<CroppedFile>(device.release(), true, bootData.offset, bootData.size);
}

} // namespace vexmir
