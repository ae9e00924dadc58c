/*
 * Decides whether a partition holds a usable HFS or HFS+ volume, and supplies the functions that
 * later open it. A probe first compares signatures in the header, 1024 bytes into the volume, and
 * then mounts the volume and opens its boot file as a trial. Nothing from the trial is kept: the
 * entry receives just function pointers and its partition index, and booting mounts the volume
 * again. An HFS volume that wraps an HFS+ one is handled as HFS+.
 */
#include "firmware/volumes/volume_probe.h"

#include "firmware/volumes/disk_record.h"
#include "firmware/volumes/mac_file_system.h"

namespace vexmir {
namespace {

constexpr FileOffset kVolumeHeaderAt = 1024;
constexpr std::uint16_t kHFSSignature = 0x4244;     // "BD"
constexpr std::uint16_t kHFSPlusSignature = 0x482b; // "H+"
constexpr std::uint16_t kHFSXSignature = 0x4858;    // "HX"

/// The start of a volume header, of which the probes need only the signatures.
template <std::size_t Size>
struct VolumeHeader {
    std::uint16_t signature;
    std::array<std::uint8_t, 122> between;
    std::uint16_t embeddedSignature; // of an HFS master directory block
    std::array<std::uint8_t, Size - 126> rest;

    bool isWrapper() const { return signature == kHFSSignature && embeddedSignature == kHFSPlusSignature; }
};

using HFSMDB = VolumeHeader<162>;
using HFSPlusVolumeHeader = VolumeHeader<512>;
constexpr char HFSMDB_struct[] = {FieldInt16, 122, FieldInt16, 36, 0};
// The 386 bytes of `rest` are split into 127 + 127 + 127 + 5, as a signed char holds no more than
// 127.
constexpr char HFSPlusVolumeHeader_struct[] = {FieldInt16, 122, FieldInt16, 127, 127, 127, 5, 0};

/// A boot file that keeps its file system and its drive alive.
class BootFile : public FileLayer {
public:
    // The base is initialised before the members, so `file` still has its pointer when the base
    // takes it. The base must not own it: bases are destroyed after members, by which time the
    // file system would be gone.
    BootFile(std::unique_ptr<File> device, std::unique_ptr<FileSystem> fileSystem, std::unique_ptr<File> file)
        : FileLayer(file.get(), false), mDevice(std::move(device)), mFileSystem(std::move(fileSystem)),
          mFile(std::move(file)) {}

private:
    // Each borrows the one before it.
    std::unique_ptr<File> mDevice;
    std::unique_ptr<FileSystem> mFileSystem;
    // Members are destroyed in reverse order, so the file goes first, then the file system, then
    // the drive. Reordering these declarations would leave a borrower with a dangling pointer.
    std::unique_ptr<File> mFile;
};

template <typename Volume>
std::unique_ptr<File> openBootFileOf(std::unique_ptr<File> device, int index) {
    // The file system borrows the drive, which moves into the BootFile as a pointer and so stays
    // at the same address.
    auto fileSystem = std::make_unique<Volume>(device.get(), index);
    std::unique_ptr<File> file = fileSystem->openBootFile();
    if (!file)
        return nullptr;
    return std::make_unique<BootFile>(std::move(device), std::move(fileSystem), std::move(file));
}

/// Whether the volume mounts and shows no damage on the way to its boot file. It need not have one.
template <typename Volume>
bool isSound(File* f, int index) {
    try {
        Volume fileSystem(f, index);
        // Opened for its side effect: nodes read on the way can mark the volume as damaged. The
        // file itself is dropped at the end of this statement, before the volume closes.
        fileSystem.openBootFile();
        return !fileSystem.isDamaged();
    } catch (Exception* thrown) {
        const std::unique_ptr<Exception> error(thrown);
        return false;
    }
}

// Call this after a successful probe only, since it overwrites the entry's boot data. The index is
// all that the opener needs to mount the volume again.
void makeBootable(PartitionEntry& entry, decltype(entry.bootFileOpener) opener,
                  decltype(entry.createFileSystem) factory) {
    entry.bootMethod = PartitionBootMethod::FileSystem;
    entry.bootData = {.index = entry.index};
    entry.bootFileOpener = opener;
    entry.createFileSystem = factory;
}

bool probeHFSVolume(File* f, PartitionEntry* entry) {
    if (!isSound<HFSFileSystem>(f, entry->index))
        return false;
    makeBootable(*entry, openHFSBootFile, createHFSFileSystem);
    return true;
}

bool probeHFSPlusVolume(File* f, PartitionEntry* entry) {
    if (!isSound<HFSPlusFileSystem>(f, entry->index))
        return false;
    makeBootable(*entry, openHFSPlusBootFile, createHFSPlusFileSystem);
    return true;
}

} // namespace

// `offset` serves to read the header, while mounting goes by the entry's index, so both must
// describe the same partition. A wrapper is never probed as plain HFS.
bool tryBootHFS(File* f, unsigned blockSize, FileOffset offset, PartitionEntry* entry) {
    const std::optional mdb = readRecord<HFSMDB>(*f, offset + kVolumeHeaderAt, HFSMDB_struct);
    if (!mdb || mdb->signature != kHFSSignature)
        return false;
    return mdb->isWrapper() ? tryBootHFSPlus(f, blockSize, offset, entry) : probeHFSVolume(f, entry);
}

bool tryBootHFSPlus(File* f, unsigned /*blockSize*/, FileOffset offset, PartitionEntry* entry) {
    const std::optional header =
        readRecord<HFSPlusVolumeHeader>(*f, offset + kVolumeHeaderAt, HFSPlusVolumeHeader_struct);
    // The header may be that of a native volume, with either signature, or that of the HFS wrapper
    // around one.
    return header &&
           (header->signature == kHFSPlusSignature || header->signature == kHFSXSignature ||
            header->isWrapper()) &&
           probeHFSPlusVolume(f, entry);
}

std::unique_ptr<File> openHFSBootFile(std::unique_ptr<File> device, const BootData& bootData) {
    return openBootFileOf<HFSFileSystem>(std::move(device), bootData.index);
}

std::unique_ptr<File> openHFSPlusBootFile(std::unique_ptr<File> device, const BootData& bootData) {
    return openBootFileOf<HFSPlusFileSystem>(std::move(device), bootData.index);
}

std::unique_ptr<FileSystem> createHFSFileSystem(File* device, int index) {
    return std::make_unique<HFSFileSystem>(device, index);
}

std::unique_ptr<FileSystem> createHFSPlusFileSystem(File* device, int index) {
    return std::make_unique<HFSPlusFileSystem>(device, index);
}

} // namespace vexmir
