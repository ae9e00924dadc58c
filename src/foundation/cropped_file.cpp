#include "foundation/cropped_file.h"

#include "foundation/exception.h"

#include <algorithm>
#include <cerrno>

namespace vexmir {

CroppedFile::CroppedFile(File* f, bool own, FileOffset start, std::optional<FileOffset> size)
    : FileLayer(f, own), mStart(start), mSize(size) {
    f->seek(start);
}

String& CroppedFile::getDesc(String& s) const {
    String whole;
    FileLayer::getDesc(whole);
    return s = mSize ? String::format("[->0x%qx,0x%qx] of %y", &mStart, &*mSize, &whole)
                     : String::format("[->0x%qx] of %y", &mStart, &whole);
}

unsigned CroppedFile::clip(unsigned n) const {
    const FileOffset position = FileLayer::tell();
    if (position < mStart)
        return 0;
    return mSize ? std::min<FileOffset>(n, *mSize - std::min(*mSize, position - mStart)) : n;
}

unsigned CroppedFile::read(void* buf, unsigned n) {
    n = clip(n);
    return n > 0 ? FileLayer::read(buf, n) : 0;
}

unsigned CroppedFile::write(const void* buf, unsigned n) {
    n = clip(n);
    return n > 0 ? FileLayer::write(buf, n) : 0;
}

FileOffset CroppedFile::getSize() const {
    const FileOffset rest = std::max(FileLayer::getSize(), mStart) - mStart;
    return std::min(rest, mSize.value_or(rest));
}

void CroppedFile::pstat(pstat_t& s) const {
    FileLayer::pstat(s);
    if (s.caps & PstatSize)
        s.size = getSize();
}

void CroppedFile::seek(FileOffset pos) { FileLayer::seek(mStart + pos); }

FileOffset CroppedFile::tell() const {
    const FileOffset position = FileLayer::tell();
    if (position < mStart)
        throw new IOException(EIO);
    return position - mStart;
}

void CroppedFile::extend(FileOffset) { throw new IOException(ENOSYS); }

void CroppedFile::truncate(FileOffset) { throw new IOException(ENOSYS); }

} // namespace vexmir
