// The host file behind a drive. All access to a user's image passes through here: a write is with
// the host when the call returns, never makes the file longer, and never fails unnoticed.
#pragma once

#include "foundation/sys_file.h"

#include <cstdint>
#include <span>
#include <string>

namespace vexmir {

class ImageFile {
public:
    explicit ImageFile(unsigned blockSize) : mBlockSize(blockSize) {}
    ~ImageFile() { close(); }
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    /// Replaces the open file. Returns 0, or the host's error number and leaves the image empty.
    int open(const char* path, int mode);
    void close();

    /// The file's size when it was opened.
    FileOffset size() const { return mSize; }
    /// A short last block counts, and reads as if filled up with zeros.
    std::uint32_t blockCount() const;

    // Both return the number of bytes moved. They stop at the end of the image, and where the host
    // fails, which gives one warning line.
    unsigned readAt(FileOffset pos, std::span<unsigned char> bytes);
    unsigned writeAt(FileOffset pos, std::span<const unsigned char> bytes);
    /// False, after a warning line, if the host could not put the data on its storage.
    bool sync();

    // Reading as a stream, at a position that `readAt` and `writeAt` do not move.
    bool seek(FileOffset pos);
    unsigned read(std::span<unsigned char> bytes);

private:
    template <typename HostCall, typename Byte>
    unsigned transfer(HostCall call, const char* verb, FileOffset pos, std::span<Byte> bytes);

    unsigned mBlockSize;
    sys_file_handle mHandle = nullptr;
    std::string mPath;
    FileOffset mSize = 0;
    FileOffset mPosition = 0;
};

} // namespace vexmir
