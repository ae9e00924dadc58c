/*
 * Serves a hard disk from a raw image file. The constructor accepts an image by its size alone and
 * derives the geometry from it; a refused image leaves an error and a block count of 0. After
 * that, a seek sets the position and the block transfers run on from there.
 */
#include "io/ide/ata_device.h"

#include "foundation/log.h"

#include <utility>

namespace vexmir {

namespace {

constexpr Log log{"IO/IDE"};

constexpr int kHeads = 16, kSectorsPerTrack = 63, kMaxCylinders = 65535;
constexpr FileOffset kCylinderSize = FileOffset{kHeads} * kSectorsPerTrack * kSectorSize;

} // namespace

void ATADevice::init(int headCount, int cylinderCount, int sectors) {
    heads = headCount;
    cylinders = cylinderCount;
    sectorsPerTrack = sectors;
    blockCount = heads * cylinders * sectorsPerTrack;
}

ATADeviceFile::ATADeviceFile(const char* name, const char* path) : ATADevice(name) {
    setMode(kDiskModePlain, kSectorSize);
    if (const int error = file.open(path, SysOpenRead | SysOpenWrite)) {
        setOpenError(path, error);
    } else if (file.size() % kCylinderSize != 0 || file.size() / kCylinderSize > kMaxCylinders) {
        file.close();
        setError("invalid format (filesize isn't a multiple of 516096)");
    } else {
        init(kHeads, static_cast<int>(file.size() / kCylinderSize), kSectorsPerTrack);
    }
}

bool ATADeviceFile::seek(std::uint32_t block) {
    // Widened before multiplying, as the product no longer fits in 32 bits from block 8388608 on.
    mOffset = FileOffset{block} * kSectorSize;
    return true;
}

int ATADeviceFile::readBlocks(unsigned char* buf, int count) {
    if (mode & kDiskModeEcc)
        log.fatal("ATADeviceFile: ECC not implemented\n");
    const std::size_t size = std::size_t{kSectorSize} * count;
    // The position moves on by the full size even if the transfer comes up short, so a retry needs
    // a new seek.
    return file.readAt(std::exchange(mOffset, mOffset + size), {buf, size});
}

int ATADeviceFile::writeBlocks(const unsigned char* buf, int count) {
    const std::size_t size = std::size_t{kSectorSize} * count;
    return file.writeAt(std::exchange(mOffset, mOffset + size), {buf, size});
}

} // namespace vexmir
