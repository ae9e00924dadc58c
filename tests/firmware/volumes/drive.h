// A drive in memory, for the tests of partition maps and volumes.
#pragma once

#include "firmware/volumes/partition_map.h"
#include "foundation/endianess.h"
#include "foundation/exception.h"
#include "support/media/media.h"

#include <array>
#include <cerrno>
#include <map>
#include <stdexcept>

namespace vexmir {

inline constexpr FileOffset kSector = 512;

// Fields of an Apple map entry.
inline constexpr FileOffset kMapCount = 4, kStart = 8, kBlockCount = 12, kName = 16, kType = 48,
                            kDataStart = 80, kDataCount = 84, kBootSize = 96;

/// Sparse, so that it can be larger than 4 GiB.
class Drive : public File {
public:
    explicit Drive(FileOffset size) : size(size) {}
    explicit Drive(const char* medium) { put(0, readMedium(medium)); }

    // Grows the drive if needed, never shrinks it, and leaves the read position alone. Data is
    // split where chunks meet: four bytes at 0xfffe put two into chunk 0 and two into chunk 1.
    void put(FileOffset at, std::string_view bytes) {
        size = std::max(size, at + bytes.size());
        for (std::size_t done = 0; done < bytes.size();) {
            const std::size_t inChunk = (at + done) % kChunk;
            done += bytes.copy(&mChunks[(at + done) / kChunk][inChunk], kChunk - inChunk, done);
        }
    }
    // Big-endian on any host, as the structures of Apple maps and HFS volumes are.
    void put16(FileOffset at, std::uint16_t value) { put(at, std::string{char(value >> 8), char(value)}); }
    void put32(FileOffset at, std::uint32_t value) {
        put16(at, value >> 16);
        put16(at + 2, value);
    }

    // Moves the read position, unlike put.
    std::string get(FileOffset at, unsigned count) {
        std::string bytes(count, '\0');
        seek(at);
        readx(bytes.data(), count);
        return bytes;
    }
    std::uint16_t get16(FileOffset at) { return load_be<std::uint16_t>(get(at, 2).data()); }
    std::uint32_t get32(FileOffset at) { return load_be<std::uint32_t>(get(at, 4).data()); }

    /// The byte offset of the partition of an Apple map entry.
    FileOffset startOf(int entry) { return get32(entry * kSector + kStart) * kSector; }

    // Built anew on each call, so a test sees its latest changes to the drive.
    std::unique_ptr<PartitionMap> map() { return partitions_get_map(this, kSector); }

    bool isBootable(int entry) { return map()->getPartition(entry)->bootMethod != PartitionBootMethod::None; }

    // The function is copied out of the map, which is gone after this statement. The file system
    // reads through this drive, so the drive must outlive it.
    std::unique_ptr<FileSystem> mount(int entry) {
        const auto create = map()->getPartition(entry)->createFileSystem;
        if (!create)
            throw std::runtime_error("no volume in this partition");
        return create(this, entry);
    }

    std::unique_ptr<File> openBootFile(int entry) {
        // A copy, because the map and its entries are destroyed at the end of this statement. The
        // opener may still return null, which differs from having no opener.
        const PartitionEntry partition = *map()->getPartition(entry);
        if (!partition.bootFileOpener)
            throw std::runtime_error("not bootable");
        return partition.bootFileOpener(std::make_unique<FileLayer>(this, false), partition.bootData);
    }

    unsigned read(void* buf, unsigned n) override {
        // A read is cut at the end of the drive and gives 0 there. The subtraction relies on the
        // position never being greater than the size.
        n = std::min<FileOffset>(n, size - mPosition);
        for (unsigned done = 0; done < n;) {
            const unsigned count = std::min<FileOffset>(n - done, kChunk - mPosition % kChunk);
            std::memcpy(static_cast<char*>(buf) + done, &mChunks[mPosition / kChunk][mPosition % kChunk],
                        count);
            done += count;
            mPosition += count;
        }
        return n;
    }
    unsigned write(const void*, unsigned) override { throw std::logic_error("the firmware never writes"); }
    FileOffset getSize() const override { return size; }
    void seek(FileOffset pos) override {
        // The end itself is a valid position. The exception is thrown as a pointer.
        if (pos > size)
            throw new IOException(EIO);
        mPosition = pos;
    }
    FileOffset tell() const override { return mPosition; }

    // Public so that tests can cut the drive short. The position must not be left behind the new
    // end.
    FileOffset size = 0;

private:
    static constexpr FileOffset kChunk = 0x10000;

    // Chunks are made on first access, by reads too, and start out as zeros. Space that was never
    // written therefore reads as zeros.
    std::map<FileOffset, std::array<char, kChunk>> mChunks;
    FileOffset mPosition = 0;
};

/// What one read of up to `most` bytes gives.
inline std::string readFrom(File& file, unsigned most = 100000) {
    std::string bytes(most, '\0');
    bytes.resize(file.read(bytes.data(), most));
    return bytes;
}

} // namespace vexmir
