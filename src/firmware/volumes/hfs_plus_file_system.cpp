#include "firmware/volumes/hfs_plus_glue.h"
#include "firmware/volumes/mac_file_system.h"
#include "foundation/endianess.h"
#include "foundation/exception.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vexmir {
namespace {

using namespace libhfsp;

constexpr std::uint32_t kBootFileType = 0x74627869; // "tbxi"

/// The data fork of a file, read through a buffer of one allocation block.
class HFSPlusFile : public File {
public:
    HFSPlusFile(volume* vol, const hfsp_cat_file& catalogRecord)
        : mVolume(vol), mCatalogRecord(catalogRecord), mBlockBuffer(vol->blksize) {}

    unsigned read(void* buf, unsigned n) override;
    FileOffset getSize() const override { return mCatalogRecord.data_fork.total_size; }
    void seek(FileOffset pos) override;
    FileOffset tell() const override { return mPosition; }

private:
    /// Brings the block that holds byte `pos` into the buffer. 0 or an error number.
    int loadBlockAt(FileOffset pos);

    volume* mVolume;
    hfsp_cat_file mCatalogRecord;
    std::vector<std::uint8_t> mBlockBuffer;
    std::optional<UInt32> mBlockIndex; // of the block in the buffer, on which the iterator stands
    blockiter mIterator{};
    FileOffset mPosition = 0;
};

int HFSPlusFile::loadBlockAt(FileOffset pos) {
    const int blockShift = mVolume->blksize_bits;
    const FileOffset wanted = pos >> blockShift;
    if (mBlockIndex == wanted)
        return 0;
    if (wanted >= mCatalogRecord.data_fork.total_blocks)
        return EIO;

    // The iterator only goes forwards, and is of no use after a failure.
    std::optional current = std::exchange(mBlockIndex, std::nullopt);
    if (!current || *current > wanted) {
        blockiter_init(&mIterator, mVolume, &mCatalogRecord.data_fork, HFSP_EXTENT_DATA, mCatalogRecord.id);
        current = 0;
    }
    if (blockiter_skip(&mIterator, wanted - *current) != 0 || mIterator.e->block_count == 0)
        return EIO;

    const UInt32 block = blockiter_curr(&mIterator);
    if (hfsp_os_seek(mVolume, block, blockShift) != block ||
        hfsp_os_read(mVolume, mBlockBuffer.data(), 1, blockShift) != 1)
        return ENOSYS;
    mBlockIndex = wanted;
    return 0;
}

unsigned HFSPlusFile::read(void* buf, unsigned n) {
    deviceOf(mVolume).beginOperation();
    unsigned done = 0;
    while (done < n && mPosition < getSize() && loadBlockAt(mPosition) == 0) {
        const std::size_t inBlock = mPosition % mBlockBuffer.size();
        const auto count =
            std::min<FileOffset>({n - done, mBlockBuffer.size() - inBlock, getSize() - mPosition});
        std::copy_n(&mBlockBuffer[inBlock], count, static_cast<std::uint8_t*>(buf) + done);
        done += count;
        mPosition += count;
    }
    return done;
}

void HFSPlusFile::seek(FileOffset pos) {
    deviceOf(mVolume).beginOperation();
    // The end of the file is a valid position even where no block holds it.
    if (const int error = pos == getSize() ? 0 : loadBlockAt(pos))
        throw new IOException(error);
    mPosition = pos;
}

bool findFolderThread(volume* vol, std::uint32_t folder, record& thread) {
    return record_init_cnid(&thread, &vol->catalog, folder) == 0 && thread.record.type == HFSP_FOLDER_THREAD;
}

} // namespace

void HFSPlusFileSystem::CloseVolume::operator()(volume* vol) const {
    volume_close(vol);
    delete vol;
}

HFSPlusFileSystem::HFSPlusFileSystem(File* f, int index) : MacFileSystem(f, index), mVolume(new volume{}) {
    if (openCheckedVolume(mVolume.get(), mDevice))
        return;
    if (!std::has_single_bit(mVolume->blksize))
        throw new MsgfException("invalid blocksize: %d (not a power of 2)", mVolume->blksize);
    throw new MsgException("can't open HFS+ volume");
}

std::unique_ptr<File> HFSPlusFileSystem::openBootFile() {
    mDevice.beginOperation();
    record thread{}, entry{};
    if (!findFolderThread(mVolume.get(), blessedFolder(), thread) || record_init_parent(&entry, &thread) != 0)
        return nullptr;
    do {
        if (entry.record.type == HFSP_FILE && entry.record.u.file.user_info.fdType == kBootFileType)
            return std::make_unique<HFSPlusFile>(mVolume.get(), entry.record.u.file);
    } while (record_next(&entry) == 0);
    return nullptr;
}

std::uint32_t HFSPlusFileSystem::blessedFolder() const {
    return load_be<std::uint32_t>(mVolume->vol.finder_info);
}

std::optional<MacFileSystem::Thread> HFSPlusFileSystem::findThread(std::uint32_t folder) {
    record found{};
    if (!findFolderThread(mVolume.get(), folder, found))
        return std::nullopt;
    const hfsp_cat_thread& thread = found.record.u.thread;
    std::array<char, 256> name{};
    unicode_uni2asc(name.data(), &thread.nodeName, name.size());
    return Thread{thread.parentID, name.data()};
}

} // namespace vexmir
