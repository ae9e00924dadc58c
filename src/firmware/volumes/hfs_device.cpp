#include "firmware/volumes/hfs_device.h"

#include "firmware/volumes/disk_record.h"

#include <algorithm>

namespace vexmir {
namespace {

// Enough to list a folder that fills the volume, or to find the end of a file scattered all over it.
constexpr FileOffset kVisitsPerSector = 4, kMostVisits = 1 << 18;

template <typename Operation>
unsigned long orOnFailure(unsigned long failure, Operation operation) {
    try {
        return operation();
    } catch (IOException* thrown) {
        const std::unique_ptr<Exception> error(thrown);
        return failure;
    }
}

/// The bytes of as many of `count` blocks as lie between the drive's position and the window's end.
unsigned bytesInside(const HFSDevice& device, unsigned long count, int shift) {
    const FileOffset rest = device.end - std::min(device.file->tell(), device.end);
    return std::min<FileOffset>({count, rest >> shift, UINT32_MAX >> shift}) << shift;
}

} // namespace

unsigned long HFSDevice::seek(unsigned long block, int shift) const {
    return orOnFailure(kFailed, [&] {
        file->seek(offset + (std::min<FileOffset>(block, size() >> shift) << shift));
        return (file->tell() - offset) >> shift;
    });
}

unsigned long HFSDevice::read(void* buf, unsigned long count, int shift) const {
    return orOnFailure(0, [&] { return file->read(buf, bytesInside(*this, count, shift)) >> shift; });
}

unsigned long HFSDevice::write(const void* buf, unsigned long count, int shift) const {
    return orOnFailure(0, [&] { return file->write(buf, bytesInside(*this, count, shift)) >> shift; });
}

bool HFSDevice::visitNodes(unsigned count) {
    nodesVisited += count;
    return nodesVisited <= std::min(size() / kSectorSize * kVisitsPerSector, kMostVisits);
}

} // namespace vexmir
