#include "foundation/stream.h"

#include "foundation/assertion.h"
#include "foundation/exception.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace vexmir {
namespace {

constexpr FileOffset kCopyPiece = 65536, kMovePiece = 4096;

/// Appends `count` zeros; 0 or EIO.
int appendZeros(File& file, FileOffset count) {
    static constexpr std::array<std::uint8_t, kMovePiece> kZeros{};
    file.seek(file.getSize());
    while (count > 0) {
        const unsigned piece = std::min(count, kMovePiece);
        if (file.write(kZeros.data(), piece) != piece)
            return EIO;
        count -= piece;
    }
    return 0;
}

} // namespace

FileOffset Stream::copyAllTo(Stream* dst) { return copyAtMost(dst, UINT64_MAX); }

unsigned Stream::copyTo(Stream* dst, unsigned n) { return copyAtMost(dst, n); }

FileOffset Stream::copyAtMost(Stream* dst, FileOffset limit) {
    std::vector<std::uint8_t> buffer(kCopyPiece);
    FileOffset total = 0;
    while (total < limit) {
        const unsigned k = std::min(limit - total, kCopyPiece);
        const unsigned r = read(buffer.data(), k);
        KZ_ASSERT(r <= k);
        const unsigned t = dst->write(buffer.data(), r);
        KZ_ASSERT(t <= r);
        total += t;
        if (t != k)
            break;
    }
    return total;
}

int Stream::setAccessMode(AccessMode mode) {
    mAccessMode = mode;
    return 0;
}

unsigned Stream::readx(void* buf, unsigned n) {
    if (read(buf, n) != n)
        throw new IOException(EIO);
    return n;
}

unsigned Stream::writex(const void* buf, unsigned n) {
    if (write(buf, n) != n)
        throw new IOException(EIO);
    return n;
}

void File::del(unsigned n) {
    const FileOffset position = tell(), size = getSize();
    if (position > size || n > size - position)
        throw new IOException(EINVAL);
    fileMove(this, position + n, position, size - position - n);
    truncate(size - n);
    seek(position);
}

void File::insert(const void* buf, unsigned n) {
    const FileOffset position = tell(), size = getSize();
    if (position > size)
        throw new IOException(EINVAL);
    extend(size + n);
    fileMove(this, position, position + n, size - position);
    seek(position);
    writex(buf, n);
}

void File::extend(FileOffset newsize) {
    const FileOffset size = getSize(), position = tell();
    if (newsize < size)
        throw new IOException(EINVAL);
    if (newsize == size)
        return;

    const AccessMode mode = getAccessMode();
    const bool borrowWrite = !(mode & AccessWrite);
    if (const int refused = borrowWrite ? setAccessMode(mode | AccessWrite) : 0)
        throw new IOException(refused);
    int error = appendZeros(*this, newsize - size);
    if (const int refused = borrowWrite ? setAccessMode(mode) : 0)
        error = refused;
    if (error)
        throw new IOException(error);
    seek(position);
}

void File::seek(FileOffset) { throw new NotImplementedException(); }

void File::truncate(FileOffset newsize) {
    if (newsize > getSize())
        throw new IOException(EINVAL);
    if (newsize < getSize())
        throw new NotImplementedException();
}

int File::vcntl(unsigned cmd, std::va_list args) {
    if (cmd != FileControlGetModCount)
        return ENOSYS;
    *va_arg(args, unsigned*) = mod_count;
    return 0;
}

int File::cntl(unsigned cmd, ...) {
    std::va_list args;
    va_start(args, cmd);
    const int result = vcntl(cmd, args);
    va_end(args);
    return result;
}

void File::pstatSizeOnly(pstat_t& s) const {
    s.caps = PstatSize;
    s.size = getSize();
}

void fileMove(File* f, FileOffset src, FileOffset dest, FileOffset size) {
    std::array<std::uint8_t, kMovePiece> buffer{};
    for (FileOffset moved = 0; src != dest && moved < size;) {
        const unsigned piece = std::min(size - moved, kMovePiece);
        // Moving up starts at the far end, so that nothing is overwritten before it is read.
        const FileOffset offset = dest < src ? moved : size - moved - piece;
        f->seek(src + offset);
        f->readx(buffer.data(), piece);
        f->seek(dest + offset);
        f->writex(buffer.data(), piece);
        moved += piece;
    }
}

} // namespace vexmir
