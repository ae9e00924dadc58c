// The hard disk, and the raw sector image behind it.
#pragma once

#include "io/ide/ide_device.h"
#include "io/ide/image_file.h"

namespace vexmir {

inline constexpr int kSectorSize = 512;

/// A disk's modes for `setMode`.
inline constexpr int kDiskModePlain = 0, kDiskModeEcc = 1;

class ATADevice : public IDEDevice {
public:
    using IDEDevice::IDEDevice;

    void init(int headCount, int cylinderCount, int sectors);
    int getBlockSize() const override { return kSectorSize; }
    std::uint32_t getBlockCount() const override { return blockCount; }

    std::uint32_t cylinders = 0;
    std::uint32_t heads = 0;
    std::uint32_t sectorsPerTrack = 0;
    std::uint32_t blockCount = 0;
};

class ATADeviceFile : public ATADevice {
public:
    /// `getError` tells whether the image was accepted.
    ATADeviceFile(const char* name, const char* path);

    bool seek(std::uint32_t block) override;
    bool flush() override { return file.sync(); }
    bool promSeek(FileOffset pos) override { return file.seek(pos); }
    unsigned promRead(unsigned char* buf, unsigned n) override { return file.read({buf, n}); }

private:
    int readBlocks(unsigned char* buf, int count) override;
    int writeBlocks(const unsigned char* buf, int count) override;

    ImageFile file{kSectorSize};
    FileOffset mOffset = 0; // of the next block
};

} // namespace vexmir
