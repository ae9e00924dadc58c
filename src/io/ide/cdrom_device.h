// The CD-ROM drive with its tray and lock, and the exchangeable ISO image behind it.
#pragma once

#include "foundation/tree.h"
#include "io/ide/ide_device.h"
#include "io/ide/image_file.h"

#include <span>

namespace vexmir {

inline constexpr int kCDBlockSize = 2048, kCDRawSectorSize = kMaxBlockSize;

/// A CD-ROM's mode for `setMode` is a set of these parts of a sector, coded as in READ CD.
namespace SectorPart {
enum : std::uint8_t {
    ErrorCorrection = 0x08,
    UserData = 0x10,
    Header = 0x20,
    SubHeader = 0x40, // mode 1 sectors have none
    Sync = 0x80,
};
} // namespace SectorPart

/// Which features `getConfig` lists.
enum FeatureRequest : std::uint8_t { AllFeatures = 0, CurrentFeatures = 1, OneFeature = 2 };
/// Feature codes for `getConfig`: the lowest of all, and one that is never assigned.
enum FeatureCode : int { ProfileListFeature = 0x0000, NoFeature = 0x10000 };

/// An address on the disc as playing time.
struct MSF {
    std::uint8_t minute, second, frame;
};

class CDROMDevice : public IDEDevice {
public:
    explicit CDROMDevice(const char* name);

    int getBlockSize() const override { return kCDBlockSize; }
    std::uint32_t getBlockCount() const override { return getCapacity(); }
    virtual std::uint32_t getCapacity() const = 0;
    virtual bool validLBA(std::uint32_t /*lba*/) const { return true; }
    virtual int modeSense(unsigned char* /*buf*/, int /*len*/, int /*pc*/, int /*page*/) { return 0; }

    /// Whether a medium is in.
    virtual bool isReady() const { return ready; }
    /// Refused while the medium is locked.
    virtual bool setReady(bool isIn);
    bool isLocked() const { return locked; }
    /// Refused without a medium.
    virtual bool setLock(bool lock);
    bool toggleLock() { return setLock(!isLocked()); }

    // A GET CONFIGURATION reply, and one feature's descriptor in it. Both store at most `len` bytes
    // and return their number.
    virtual int getConfig(unsigned char* buf, int len, unsigned char rt, int first) const;
    virtual int getFeature(unsigned char* buf, int len, int feature) const;
    void addFeature(int feature);
    void addProfile(int profile);

    static void MSFfromLBA(MSF& msf, std::uint32_t lba);
    static void LBAfromMSF(std::uint32_t& lba, MSF msf);

private:
    void addStandardFeatures();
    static int createFeature(unsigned char* buf, int len, int feature, int version,
                             std::span<const unsigned char> data);
    static int put(unsigned char* buf, int len, std::span<const unsigned char> bytes);

    bool locked = false;
    bool ready = false;
    AVLTree features{true};
    AVLTree profiles{true};
    int currentProfile = 0;
};

class CDROMDeviceFile : public CDROMDevice {
public:
    using CDROMDevice::CDROMDevice;

    /// Replaces the image. After a failure the drive has none, and `getError` says why.
    bool changeDataSource(const char* path);

    std::uint32_t getCapacity() const override { return file.blockCount(); }
    bool seek(std::uint32_t lba) override;
    bool promSeek(FileOffset pos) override { return file.seek(pos); }
    unsigned promRead(unsigned char* buf, unsigned n) override { return file.read({buf, n}); }

private:
    int readBlocks(unsigned char* buf, int count) override;
    int writeBlocks(const unsigned char* buf, int count) override;
    int readUserData(unsigned char* buf, int count);
    int assembleSector(unsigned char* buf);

    ImageFile file{kCDBlockSize};
    std::uint32_t currentLBA = 0;
};

} // namespace vexmir
