// The two Macintosh file systems, each on its volume library.
#pragma once

#include "firmware/volumes/file_system.h"
#include "firmware/volumes/hfs_device.h"

#include <optional>

namespace libhfs {
struct _hfsvol_;
}
namespace libhfsp {
struct volume;
}

namespace vexmir {

/// What the two have in common: a place on the drive, and a blessed folder in a catalog of threads.
class MacFileSystem : public FileSystem {
public:
    /// A '/' inside a folder's name appears as ':', which no name can hold.
    bool getBlessedPath(String& path) override;
    /// Whether any operation so far met a node that makes no sense.
    bool isDamaged() const { return mDevice.damaged; }

protected:
    /// The way up from a folder.
    struct Thread {
        std::uint32_t parent;
        String name;
    };

    /// `index` is that of an entry of the drive's Apple partition map.
    MacFileSystem(File* f, int index);

    virtual std::uint32_t blessedFolder() const = 0;
    virtual std::optional<Thread> findThread(std::uint32_t folder) = 0;

    HFSDevice mDevice;
};

class HFSFileSystem : public MacFileSystem {
public:
    /// Throws a `MsgException` unless the volume mounts.
    HFSFileSystem(File* f, int index);
    ~HFSFileSystem() override;

    std::unique_ptr<File> open(const String& path) override;
    std::unique_ptr<File> openBootFile() override;

private:
    std::uint32_t blessedFolder() const override;
    std::optional<Thread> findThread(std::uint32_t folder) override;

    libhfs::_hfsvol_* mVolume;
};

/// Reads native volumes and those inside an HFS wrapper.
class HFSPlusFileSystem : public MacFileSystem {
public:
    /// Throws a `MsgException` unless the volume opens.
    HFSPlusFileSystem(File* f, int index);

    /// Not supported: only the boot file can be opened.
    std::unique_ptr<File> open(const String& /*path*/) override { return nullptr; }
    std::unique_ptr<File> openBootFile() override;

private:
    struct CloseVolume {
        void operator()(libhfsp::volume* volume) const;
    };

    std::uint32_t blessedFolder() const override;
    std::optional<Thread> findThread(std::uint32_t folder) override;

    std::unique_ptr<libhfsp::volume, CloseVolume> mVolume;
};

} // namespace vexmir
