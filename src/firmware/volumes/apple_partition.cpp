#include "firmware/volumes/apple_partition.h"

#include "firmware/volumes/disk_record.h"

#include <algorithm>

namespace vexmir {
namespace {

// clang-format off
constexpr char ApplePartition_struct[] = {
    FieldInt16, FieldInt16, FieldInt32, FieldInt32, FieldInt32, 32, 32,
    FieldInt32, FieldInt32, FieldInt32, FieldInt32, FieldInt32,
    FieldInt32, FieldInt32, FieldInt32, FieldInt32, FieldInt32, 16, 127, 127, 122, 0};
// clang-format on

} // namespace

FileOffset ApplePartition::offsetOf(FileOffset logicalBlock) const {
    return (pmPyPartStart + logicalBlock) * kSectorSize;
}

HFSDevice ApplePartition::volume(File* drive) const {
    const FileOffset limit = std::min(offsetOf(pmPartBlkCnt), drive->getSize());
    // Some partitioners leave the data area empty and mean the whole partition.
    if (pmDataCnt == 0)
        return {drive, offsetOf(0), limit};
    return {drive, offsetOf(pmLgDataStart), std::min(offsetOf(FileOffset{pmLgDataStart} + pmDataCnt), limit)};
}

std::optional<ApplePartition> readApplePartition(File& drive, FileOffset block) {
    return readRecord<ApplePartition>(drive, block * kSectorSize, ApplePartition_struct);
}

HFSDevice locateVolume(File* drive, int index) {
    const std::optional entry = index > 0 ? readApplePartition(*drive, index) : std::nullopt;
    return entry && entry->pmSig == kMapEntrySignature ? entry->volume(drive) : HFSDevice{drive, 0, 0};
}

} // namespace vexmir
