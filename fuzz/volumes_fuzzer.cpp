// A drive: its partition map, and everything the firmware does with the volumes and boot code in it.
#include "firmware/volumes/partition_map.h"
#include "foundation/exception.h"
#include "harness.h"
#include "sparse_drive.h"

#include <array>
#include <cstdlib>
#include <map>
#include <random>

namespace vexmir {
namespace {

// The capacity is 8192 sectors of 512 bytes, or 4 MiB. The map holds spans into the fuzz input
// rather than copies, so the input bytes have to outlive the drive.
class SparseDrive : public File {
public:
    explicit SparseDrive(FuzzInput input) {
        while (!input.empty()) {
            const auto number = input.take<std::uint16_t>();
            // A repeated number replaces the earlier sector, and the last sector may be short.
            // Numbers from 8192 up are stored, but read() stops at the drive's size and never
            // reaches them.
            mSectors[number] = input.bytes(kSparseSectorSize);
        }
    }

    unsigned read(void* buf, unsigned n) override {
        // Capping the position at the size makes a read from beyond the end return 0 bytes instead
        // of letting the subtraction go below zero.
        n = std::min<FileOffset>(n, getSize() - std::min(mPosition, getSize()));
        const std::span out(static_cast<std::uint8_t*>(buf), n);
        std::ranges::fill(out, 0);
        // With position 700 and n 600, the loop starts at sector 1, copies 324 bytes from its
        // offset 188 to out[0], then 276 bytes of sector 2 to out[324], and stops at sector 3.
        for (auto it = mSectors.lower_bound(mPosition / kSparseSectorSize); it != mSectors.end(); ++it) {
            const FileOffset start = it->first * kSparseSectorSize;
            if (start >= mPosition + n)
                break;
            const FileOffset from = std::max(start, mPosition),
                             to = std::min(start + it->second.size(), mPosition + n);
            if (from < to)
                std::copy_n(&it->second[from - start], to - from, &out[from - mPosition]);
        }
        mPosition += n;
        return n;
    }
    unsigned write(const void*, unsigned) override { std::abort(); }
    FileOffset getSize() const override { return kSparseDriveSectors * kSparseSectorSize; }
    void seek(FileOffset pos) override { mPosition = pos; }
    FileOffset tell() const override { return mPosition; }

private:
    std::map<FileOffset, std::span<const std::uint8_t>> mSectors;
    FileOffset mPosition = 0;
};

// A refused seek is swallowed, and the read then goes on from wherever the file stands. Any other
// exception ends the whole input.
void readAround(File* file) {
    if (!file)
        return;
    static std::array<std::uint8_t, 20000> buffer;
    const FileOffset size = file->getSize();
    for (const FileOffset position : {FileOffset{0}, size - 1, size / 2, size}) {
        try {
            file->seek(position);
        } catch (IOException* thrown) {
            const std::unique_ptr<Exception> error(thrown);
        }
        file->read(buffer.data(), buffer.size());
    }
}

void usePartition(File& drive, const PartitionEntry& entry) {
    if (entry.bootFileOpener)
        readAround(entry.bootFileOpener(std::make_unique<FileLayer>(&drive, false), entry.bootData).get());
    if (!entry.createFileSystem)
        return;
    const std::unique_ptr<FileSystem> volume = entry.createFileSystem(&drive, entry.index);
    String blessed;
    volume->getBlessedPath(blessed);
    for (const String& path : {blessed + "program", String("/Data/numbers"), String("/numbers"), String("/")})
        readAround(volume->open(path).get());
}

} // namespace

void fuzz_one(FuzzInput input) {
    SparseDrive drive(input);
    const std::unique_ptr<PartitionMap> map = partitions_get_map(&drive, 512);
    for (const PartitionEntry* entry : map->getPartitions()->elements<PartitionEntry>())
        usePartition(drive, *entry);
}

} // namespace vexmir

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

/// Inserting or erasing bytes scrambles every later sector, so most mutations stay inside one.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
    constexpr std::size_t kEntrySize = sizeof(std::uint16_t) + vexmir::kSparseSectorSize;
    std::minstd_rand random(seed);
    // The plain mutator is the only path that can change the input's length, and so add or drop
    // sectors.
    if (size < kEntrySize || random() % 8 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    // Entries are 514 bytes, so an input of 1100 holds two, at offsets 0 and 514. The returned
    // length is ignored, since shortening one entry would shift those behind it.
    LLVMFuzzerMutate(data + random() % (size / kEntrySize) * kEntrySize, kEntrySize, kEntrySize);
    return size;
}
