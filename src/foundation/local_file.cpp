#include "foundation/local_file.h"

#include "foundation/exception.h"

#include <cerrno>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace vexmir {
namespace {

struct HostOpenMode {
    const char* stdio;
    int flags;
};

HostOpenMode hostOpenMode(FileOpenMode disposition, AccessMode access) {
    switch (disposition) {
    case FileOpenCreate:
        return access & AccessRead ? HostOpenMode{"wb+", O_RDWR | O_CREAT | O_TRUNC}
                                   : HostOpenMode{"wb", O_WRONLY | O_CREAT | O_TRUNC};
    case FileOpenAppend: return {"ab+", O_RDWR | O_CREAT | O_APPEND};
    default: return access & AccessWrite ? HostOpenMode{"rb+", O_RDWR} : HostOpenMode{"rb", O_RDONLY};
    }
}

/// 0 for a regular file or a block device.
int checkFileType(int fd) {
    pstat_t status;
    if (const int error = sys_pstat_fd(status, fd))
        return error;
    switch (status.mode & FileTypeMask) {
    case FileTypeRegular:
    case FileTypeBlockDevice: return 0;
    case FileTypeDirectory: return EISDIR;
    default: return EINVAL;
    }
}

void throwOnError(int error) {
    if (error)
        throw new IOException(error);
}

std::FILE* openTemporary() {
    std::FILE* stream = std::tmpfile();
    throwOnError(stream ? 0 : errno);
    return stream;
}

} // namespace

LocalFile::LocalFile(String name, AccessMode access, FileOpenMode disposition)
    : mName(std::move(name)), mDisposition(disposition) {
    throwOnError(changeMode(access));
}

LocalFile::LocalFile(std::FILE* stream, bool own, AccessMode access) : mStream(stream), mOwnsStream(own) {
    mPosition = std::max<off_t>(ftello(stream), 0);
    Stream::setAccessMode(access);
}

TempFile::TempFile(AccessMode access) : LocalFile(openTemporary(), true, access) {}

int LocalFile::setAccessMode(AccessMode mode) {
    const AccessMode previous = getAccessMode();
    const int error = changeMode(mode);
    if (error && changeMode(previous) != 0)
        throw new IOException(error);
    return error;
}

int LocalFile::changeMode(AccessMode mode) {
    if (mode != getAccessMode() && mode != AccessNone) {
        const bool wrapped = mStream && mName.isEmpty();
        if (const int error = !wrapped ? open(mode) : std::fflush(mStream) != 0 ? errno : 0)
            return error;
    }
    return Stream::setAccessMode(mode);
}

int LocalFile::open(AccessMode mode) {
    Stream::setAccessMode(AccessNone);
    if (const int error = close())
        return error;

    // O_NONBLOCK: opening a FIFO would wait for its other end before the type could be refused.
    const HostOpenMode host = hostOpenMode(mDisposition, mode);
    const int fd = ::open(mName.c_str(), host.flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int error = checkFileType(fd);
    if (!error && lseek(fd, static_cast<off_t>(mPosition), SEEK_SET) < 0)
        error = errno;
    if (!error) {
        mStream = fdopen(fd, host.stdio);
        error = mStream ? 0 : errno;
    }
    if (error) {
        ::close(fd);
        return error;
    }
    mOwnsStream = true;
    mDisposition = FileOpenExisting; // opening it again must not create, empty or append
    return 0;
}

int LocalFile::close() {
    std::FILE* stream = std::exchange(mStream, nullptr);
    return stream && mOwnsStream && std::fclose(stream) != 0 ? errno : 0;
}

void LocalFile::moveStream(FileOffset pos, int whence) const {
    if (mStream && fseeko(mStream, static_cast<off_t>(pos), whence) != 0)
        throw new IOException(errno);
}

void LocalFile::beginTransfer(AccessMode direction) {
    if (!(getAccessMode() & direction))
        throw new IOException(EACCES);
    // Standard I/O needs a seek between reading and writing.
    const AccessMode previous = std::exchange(mLastTransfer, direction);
    if (previous != AccessNone && previous != direction)
        moveStream(mPosition);
    std::clearerr(mStream);
}

unsigned LocalFile::endTransfer(std::size_t count) {
    mPosition += count;
    throwOnError(std::ferror(mStream) ? errno : 0);
    return count;
}

unsigned LocalFile::read(void* buf, unsigned n) {
    beginTransfer(AccessRead);
    return n == 0 ? 0 : endTransfer(std::fread(buf, 1, n, mStream));
}

unsigned LocalFile::write(const void* buf, unsigned n) {
    beginTransfer(AccessWrite);
    return n == 0 ? 0 : endTransfer(std::fwrite(buf, 1, n, mStream));
}

void LocalFile::seek(FileOffset pos) {
    if (pos != mPosition)
        moveStream(pos);
    mPosition = pos;
}

FileOffset LocalFile::getSize() const {
    if (!mStream)
        return 0;
    moveStream(0, SEEK_END);
    const FileOffset size = ftello(mStream);
    moveStream(mPosition);
    return size;
}

void LocalFile::pstat(pstat_t& s) const { sys_pstat(s, mName.c_str()); }

void LocalFile::truncate(FileOffset newsize) {
    // Buffered data would otherwise land after the cut.
    throwOnError(mStream && std::fflush(mStream) != 0 ? errno : 0);
    const AccessMode mode = getAccessMode();
    setAccessMode(AccessNone);
    std::error_code ignored;
    const int error = mName.isEmpty() && mStream
                          ? sys_truncate_fd(fileno(mStream), newsize)
                          : sys_truncate(std::filesystem::absolute(mName.c_str(), ignored).c_str(), newsize);
    const int reopenError = setAccessMode(mode);
    throwOnError(error ? error : reopenError);
}

int LocalFile::vcntl(unsigned cmd, std::va_list args) {
    if (cmd == FileControlReopen) {
        const AccessMode mode = getAccessMode();
        setAccessMode(AccessNone);
        return setAccessMode(mode);
    }
    if (cmd == FileControlGetDescriptor && mStream) {
        *va_arg(args, int*) = fileno(mStream);
        return 0;
    }
    return File::vcntl(cmd, args);
}

} // namespace vexmir
