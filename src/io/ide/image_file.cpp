/*
 * Gives access to a host file or drive as an image of fixed-size blocks. `open` measures the size
 * once, and the later transfers are clipped against that figure. Reads may run to the end of the
 * last block, with zeros for what the file lacks, while writes stop at the measured size. `readAt`
 * and `writeAt` take an explicit position; `read` uses and advances the one set by `seek`.
 */
#include "io/ide/image_file.h"

#include "foundation/log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace vexmir {

namespace {

constexpr Log log{"IO/IDE"};

/// The part of `bytes`, placed at `pos`, that lies below `end`.
template <typename Byte>
std::span<Byte> clip(std::span<Byte> bytes, FileOffset pos, FileOffset end) {
    constexpr FileOffset kLargestHostTransfer = std::numeric_limits<int>::max();
    // The inner `min` keeps the difference from dropping below zero, so a position at or past
    // `end` gives an empty span. 1000 bytes at 1500 with an end of 2048 are cut to 548. The last
    // limit is there because the host calls take their count as an `int`.
    return bytes.first(std::min<FileOffset>({bytes.size(), end - std::min(pos, end), kLargestHostTransfer}));
}

/// Seeks to the end rather than asking for the size, which the host gives as 0 for a real drive.
int measure(sys_file_handle handle, FileOffset& size) {
    pstat_t status;
    if (const int error = sys_fpstat(handle, status))
        return error;
    // Some hosts let a directory be opened like a file, so it is refused here.
    if ((status.mode & FileTypeMask) == FileTypeDirectory)
        return EISDIR;
    if (const int error = sys_fseek(handle, 0, SysSeekEnd))
        return error;
    size = sys_ftell(handle);
    return 0;
}

} // namespace

// Returns 0 or a host error code. After a failure the object is closed and its size is 0.
int ImageFile::open(const char* path, int mode) {
    close();
    mPath = path;
    mHandle = sys_fopen(path, mode);
    // The error is saved before `close` runs, since another host call could change `errno`.
    const int error = mHandle ? measure(mHandle, mSize) : errno;
    if (error)
        close();
    return error;
}

void ImageFile::close() {
    if (mHandle)
        sys_fclose(mHandle);
    mHandle = nullptr;
    mSize = 0;
}

// Rounds up, so a partial last block counts: 5000 bytes in blocks of 2048 give 7047 / 2048 = 3.
// The block size must not be zero.
std::uint32_t ImageFile::blockCount() const {
    return std::min<FileOffset>((mSize + mBlockSize - 1) / mBlockSize, UINT32_MAX);
}

template <typename HostCall, typename Byte>
unsigned ImageFile::transfer(HostCall call, const char* verb, FileOffset pos, std::span<Byte> bytes) {
    // A closed image has size 0, which clips each request to nothing, so the null handle is not
    // used.
    if (bytes.empty())
        return 0;
    int error = sys_fseek(mHandle, pos, SysSeekStart);
    const unsigned moved = error ? 0 : call(mHandle, bytes.data(), static_cast<int>(bytes.size()));
    if (moved < bytes.size()) {
        error = error ? error : errno;
        const FileOffset failedAt = pos + moved;
        log.warning("%s: could not %s at byte %qu (%s)\n", mPath.c_str(), verb, &failedAt,
                    error ? std::strerror(error) : "the file has shrunk");
    }
    return moved;
}

unsigned ImageFile::readAt(FileOffset pos, std::span<unsigned char> bytes) {
    // In a 5000-byte image with 2048-byte blocks, a read of 2048 bytes at 4096 has 904 stored
    // bytes and is filled up with 1144 zeros.
    const auto wanted = clip(bytes, pos, FileOffset{blockCount()} * mBlockSize);
    const auto stored = clip(wanted, pos, mSize);
    // A short host read returns before the fill, so that a failure does not pass for zeros.
    if (const unsigned moved = transfer(sys_fread, "read", pos, stored); moved < stored.size())
        return moved;
    std::ranges::fill(wanted.subspan(stored.size()), 0);
    return wanted.size();
}

// Clipped to the measured size, so a write does not make the image grow.
unsigned ImageFile::writeAt(FileOffset pos, std::span<const unsigned char> bytes) {
    return transfer(sys_fwrite, "write", pos, clip(bytes, pos, mSize));
}

bool ImageFile::sync() {
    // With no file open there is nothing to sync, which counts as success.
    const int error = mHandle ? sys_fsync(mHandle) : 0;
    if (error)
        log.warning("%s: could not sync (%s)\n", mPath.c_str(), std::strerror(error));
    return !error;
}

// Without an open file the position is just recorded. One past the end is accepted too, and reads
// there return 0.
bool ImageFile::seek(FileOffset pos) {
    if (mHandle && sys_fseek(mHandle, pos, SysSeekStart) != 0)
        return false;
    mPosition = pos;
    return true;
}

unsigned ImageFile::read(std::span<unsigned char> bytes) {
    const unsigned moved = readAt(mPosition, bytes);
    mPosition += moved;
    return moved;
}

} // namespace vexmir
