#include "foundation/memory_file.h"

#include "foundation/exception.h"

#include <algorithm>
#include <cerrno>

namespace vexmir {
namespace {

constexpr unsigned kLeastBuffer = 32;
constexpr FileOffset kSizeLimit = FileOffset{1} << 31;

/// The part of `n` bytes at `position` that lies inside `block`.
template <typename Byte>
std::span<Byte> window(std::span<Byte> block, FileOffset position, unsigned n) {
    const std::span rest = block.subspan(std::min<FileOffset>(position, block.size()));
    return rest.first(std::min<std::size_t>(n, rest.size()));
}

unsigned readFrom(std::span<const std::uint8_t> block, FileOffset& position, void* buf, unsigned n) {
    const std::span bytes = window(block, position, n);
    std::ranges::copy(bytes, static_cast<std::uint8_t*>(buf));
    position += bytes.size();
    return bytes.size();
}

} // namespace

unsigned ConstMemMapFile::read(void* buf, unsigned n) { return readFrom(mBlock, mPosition, buf, n); }

unsigned MemMapFile::write(const void* buf, unsigned n) {
    const std::span bytes = window(mWritable, tell(), n);
    std::copy_n(static_cast<const std::uint8_t*>(buf), bytes.size(), bytes.begin());
    seek(tell() + bytes.size());
    return bytes.size();
}

int NullFile::setAccessMode(AccessMode mode) { return mode == getAccessMode() ? 0 : EACCES; }

void NullFile::requireZero(FileOffset offset) {
    if (offset != 0)
        throw new IOException(EINVAL);
}

MemoryFile::MemoryFile(FileOffset base, unsigned size, AccessMode access)
    : mBase(base), dsize(size), mBuffer(std::max(size, kLeastBuffer)) {
    Stream::setAccessMode(access);
}

int MemoryFile::setAccessMode(AccessMode mode) {
    mPosition = 0;
    return Stream::setAccessMode(mode);
}

void MemoryFile::seek(FileOffset pos) {
    if (pos < mBase)
        throw new IOException(EINVAL);
    mPosition = pos - mBase;
}

unsigned MemoryFile::read(void* buf, unsigned n) {
    return readFrom({mBuffer.data(), dsize}, mPosition, buf, n);
}

unsigned MemoryFile::write(const void* buf, unsigned n) {
    if (mPosition >= kSizeLimit || mPosition + n >= kSizeLimit)
        throw new IOException(EINVAL);
    resizeBuf(mPosition + n + 1);
    std::copy_n(static_cast<const std::uint8_t*>(buf), n, &mBuffer[mPosition]);
    mPosition += n;
    dsize = std::max<unsigned>(dsize, mPosition);
    ++mod_count;
    return n;
}

void MemoryFile::extend(FileOffset newsize) {
    if (newsize < dsize)
        throw new IOException(EINVAL);
    if (newsize > dsize)
        MemoryFile::truncate(newsize);
}

void MemoryFile::truncate(FileOffset newsize) {
    if (newsize >= kSizeLimit)
        throw new IOException(EINVAL);
    resizeBuf(newsize);
    if (newsize < dsize)
        std::fill_n(&mBuffer[newsize], dsize - newsize, 0);
    dsize = newsize;
    ++mod_count;
}

void MemoryFile::resizeBuf(unsigned needed) {
    unsigned size = bufsize();
    while (size < needed)
        size = extendBufSize(size);
    mBuffer.reserve(size);
    mBuffer.resize(size);
}

} // namespace vexmir
