// One block of an Apple partition map, with the field names of Inside Macintosh: Devices.
#pragma once

#include "firmware/volumes/hfs_device.h"

#include <array>
#include <optional>

namespace vexmir {

inline constexpr std::uint16_t kDriverDescriptorSignature = 0x4552; // "ER", in block 0
inline constexpr std::uint16_t kMapEntrySignature = 0x504d;         // "PM"

struct ApplePartition {
    std::uint16_t pmSig, pmSigPad;
    std::uint32_t pmMapBlkCnt;
    std::uint32_t pmPyPartStart, pmPartBlkCnt;
    std::array<char, 32> pmPartName, pmParType; // NUL-terminated unless full
    std::uint32_t pmLgDataStart, pmDataCnt;
    std::uint32_t pmPartStatus;
    std::uint32_t pmLgBootStart, pmBootSize;
    std::uint32_t pmBootAddr, pmBootAddr2, pmBootEntry, pmBootEntry2, pmBootCksum;
    std::array<char, 16> pmProcessor;
    std::array<std::uint8_t, 376> pmPad;

    /// The byte offset on the drive of a block of this partition.
    FileOffset offsetOf(FileOffset logicalBlock) const;
    /// The part of the drive in which this partition's volume would lie.
    HFSDevice volume(File* drive) const;
};

std::optional<ApplePartition> readApplePartition(File& drive, FileOffset block);

/// Where the volume of map entry `index` lies. Without such an entry the device is empty.
HFSDevice locateVolume(File* drive, int index);

} // namespace vexmir
