#include "firmware/volumes/hfs_glue.h"
#include "firmware/volumes/mac_file_system.h"
#include "foundation/exception.h"

#include <algorithm>
#include <string>

namespace vexmir {
namespace {

using namespace libhfs;

class HFSFile : public File {
public:
    explicit HFSFile(hfsfile* handle) : mHandle(handle) {}
    ~HFSFile() override { hfs_close(mHandle); }

    unsigned read(void* buf, unsigned n) override {
        deviceOf(mHandle->vol).beginOperation();
        // A failed read leaves the library somewhere in the middle, so the position is kept here.
        hfs_seek(mHandle, static_cast<long>(std::min(mPosition, getSize())), HFS_SEEK_SET);
        const unsigned long count = hfs_read(mHandle, buf, n);
        if (count > n)
            return 0;
        mPosition += count;
        return count;
    }
    FileOffset getSize() const override { return mHandle->cat.u.fil.filLgLen; }
    void seek(FileOffset pos) override { mPosition = pos; }
    FileOffset tell() const override { return mPosition; }

private:
    hfsfile* mHandle;
    FileOffset mPosition = 0;
};

/// "/System/Loader" becomes ":System:Loader". The leading colon starts at the root; without it the
/// first name would choose among the mounted volumes. A doubled colon would lead to the parent.
std::string toLibraryPath(std::string_view path) {
    std::string result = ":";
    for (const char c : path) {
        if (c != '/')
            result += c == ':' ? '/' : c;
        else if (result.back() != ':')
            result += ':';
    }
    return result;
}

bool isBootFile(const hfsdirent& entry) {
    return !(entry.flags & HFS_ISDIR) && std::string_view(entry.u.file.type) == "tbxi";
}

} // namespace

HFSFileSystem::HFSFileSystem(File* f, int index)
    : MacFileSystem(f, index), mVolume(hfs_mount(reinterpret_cast<char*>(&mDevice), 0, HFS_MODE_RDONLY)) {
    if (!mVolume)
        throw new MsgException("couldn't mount HFS file system");
    limitNodesToMap(mVolume->cat);
}

HFSFileSystem::~HFSFileSystem() { hfs_umount(mVolume); }

std::unique_ptr<File> HFSFileSystem::open(const String& path) {
    mDevice.beginOperation();
    hfsfile* handle = hfs_open(mVolume, toLibraryPath(path.view()).c_str());
    return handle ? std::make_unique<HFSFile>(handle) : nullptr;
}

std::unique_ptr<File> HFSFileSystem::openBootFile() {
    mDevice.beginOperation();
    // No folder has the ID 0, which the library takes for the list of mounted volumes.
    if (blessedFolder() == 0)
        return nullptr;
    errno = 0;
    const std::unique_ptr<hfsdir, int (*)(hfsdir*)> folder(hfs_opendir_by_id(mVolume, blessedFolder()),
                                                           hfs_closedir);
    for (hfsdirent entry{}; folder && hfs_readdir(folder.get(), &entry) == 0;) {
        if (hfsfile* handle = isBootFile(entry) ? hfs_open_by_dirent(mVolume, &entry) : nullptr)
            return std::make_unique<HFSFile>(handle);
    }
    // Some damage the library notices by itself. A search that merely finds nothing gives ENOENT.
    mDevice.damaged |= errno == EIO;
    return nullptr;
}

std::uint32_t HFSFileSystem::blessedFolder() const { return mVolume->mdb.drFndrInfo[0]; }

std::optional<MacFileSystem::Thread> HFSFileSystem::findThread(std::uint32_t folder) {
    CatDataRec thread;
    if (v_getthread(mVolume, folder, &thread, nullptr, cdrThdRec) <= 0)
        return std::nullopt;
    return Thread{static_cast<std::uint32_t>(thread.u.dthd.thdParID), thread.u.dthd.thdCName};
}

} // namespace vexmir
