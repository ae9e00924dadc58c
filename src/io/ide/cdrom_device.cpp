/*
 * Keeps the state of the tray and its lock, converts between block numbers and playing time, and
 * serves sectors from an image file. A seek only notes the block; the file is read when blocks are
 * requested, and the position then moves on. The mode decides how: user data alone comes straight
 * from the image, while other modes build each sector from its selected parts.
 */
#include "io/ide/cdrom_device.h"

#include "foundation/log.h"

#include <algorithm>

namespace vexmir {

namespace {

constexpr Log log{"IO/IDE"};

constexpr std::uint32_t kFramesPerSecond = 75, kFramesPerMinute = 60 * kFramesPerSecond;
/// Block 0 lies two seconds into the disc.
constexpr std::uint32_t kPregapFrames = 2 * kFramesPerSecond;

constexpr std::array<unsigned char, 12> kSyncPattern{0x00, 0xff, 0xff, 0xff, 0xff, 0xff,
                                                     0xff, 0xff, 0xff, 0xff, 0xff, 0x00};
constexpr unsigned char kSectorMode1 = 1;
constexpr int kErrorCorrectionSize = 288;

} // namespace

CDROMDevice::CDROMDevice(const char* name) : IDEDevice(name) {
    setMode(SectorPart::UserData, kCDBlockSize);
    addStandardFeatures();
}

bool CDROMDevice::setReady(bool isIn) {
    if (locked)
        return false;
    ready = isIn;
    return true;
}

// Unlocking an empty drive is refused as well. Together with setReady, this means that a locked
// drive has a medium.
bool CDROMDevice::setLock(bool lock) {
    if (!isReady())
        return false;
    locked = lock;
    return true;
}

void CDROMDevice::MSFfromLBA(MSF& msf, std::uint32_t lba) {
    // Block 16 becomes frame 166, which is minute 0, second 2, frame 16.
    const std::uint32_t frames = lba + kPregapFrames;
    msf.minute = frames / kFramesPerMinute;
    msf.second = frames % kFramesPerMinute / kFramesPerSecond;
    msf.frame = frames % kFramesPerSecond;
}

void CDROMDevice::LBAfromMSF(std::uint32_t& lba, MSF msf) {
    // The inverse of MSFfromLBA. Times before 00:02:00 wrap around to very high block numbers.
    lba = msf.minute * kFramesPerMinute + msf.second * kFramesPerSecond + msf.frame - kPregapFrames;
}

bool CDROMDeviceFile::changeDataSource(const char* path) {
    const int error = file.open(path, SysOpenRead);
    if (error)
        setOpenError(path, error);
    return !error;
}

bool CDROMDeviceFile::seek(std::uint32_t lba) {
    currentLBA = lba;
    return true;
}

int CDROMDeviceFile::readBlocks(unsigned char* buf, int count) {
    // User data lies in the image without gaps, so one read covers all the blocks.
    if (mode == SectorPart::UserData) {
        const int size = readUserData(buf, count);
        currentLBA += count;
        return size;
    }
    int size = 0;
    // The position must advance with each sector, because assembleSector takes both the header
    // address and the data from it. After a failure it stays at the failed sector.
    for (; count > 0; --count, ++currentLBA) {
        const int sectorSize = assembleSector(buf + size);
        if (sectorSize == 0)
            break;
        size += sectorSize;
    }
    return size;
}

int CDROMDeviceFile::writeBlocks(const unsigned char*, int) { log.fatal("attempt to write to CDROM\n"); }

int CDROMDeviceFile::readUserData(unsigned char* buf, int count) {
    return file.readAt(FileOffset{currentLBA} * kCDBlockSize, {buf, std::size_t{kCDBlockSize} * count});
}

/// An image holds only user data; the rest of a sector is made up. Returns 0 if the host fails.
int CDROMDeviceFile::assembleSector(unsigned char* buf) {
    unsigned char* end = buf;
    if (mode & SectorPart::Sync)
        end = std::ranges::copy(kSyncPattern, end).out;
    if (mode & SectorPart::Header) {
        MSF address{};
        MSFfromLBA(address, currentLBA);
        end = std::ranges::copy(std::array{address.minute, address.second, address.frame, kSectorMode1}, end)
                  .out;
    }
    if (mode & SectorPart::UserData) {
        if (readUserData(end, 1) < kCDBlockSize)
            return 0;
        end += kCDBlockSize;
    }
    // Filled with zeros, not computed. With all parts selected, a sector has 12 + 4 + 2048 + 288 =
    // 2352 bytes.
    if (mode & SectorPart::ErrorCorrection)
        end = std::fill_n(end, kErrorCorrectionSize, 0);
    return static_cast<int>(end - buf);
}

} // namespace vexmir
