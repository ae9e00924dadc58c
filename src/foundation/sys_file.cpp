/*
 * Maps the portable file interface onto POSIX calls, turning negative results into error numbers
 * and host status into pstat_t. Path calls check for an absolute path before they touch the host.
 * A directory search keeps its open stream and path prefix in a heap object from sys_findfirst
 * until sys_findclose, and an image file keeps its descriptor in another from sys_fopen until
 * sys_fclose. Reads and writes share one loop that hides interruptions and partial transfers.
 */
#include "foundation/sys_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexmir {

struct HostDirectory {
    DIR* stream;
    std::string prefix; // the directory's path with a final delimiter
};

struct HostFile {
    int fd;
};

namespace {

/// The error number behind a POSIX call's negative result, else 0.
int errorOf(std::int64_t result) { return result < 0 ? errno : 0; }

FileType fileType(int host_mode) {
    switch (host_mode & S_IFMT) {
    case S_IFREG: return FileTypeRegular;
    case S_IFBLK: return FileTypeBlockDevice;
    case S_IFCHR: return FileTypeCharDevice;
    case S_IFDIR: return FileTypeDirectory;
    case S_IFIFO: return FileTypeFifo;
    case S_IFLNK: return FileTypeLink;
    // Other kinds, such as sockets, get type 0.
    default: return {};
    }
}

// The inode number is cut to its low 32 bits.
pstat_t portableStatus(const struct stat& host) {
    return {.caps = PstatAll,
            .ctime = host.st_ctime,
            .mtime = host.st_mtime,
            .atime = host.st_atime,
            .gid = host.st_gid,
            .uid = host.st_uid,
            .mode = sys_file_mode(static_cast<int>(host.st_mode)),
            .size = static_cast<FileOffset>(host.st_size),
            .inode = static_cast<std::uint32_t>(host.st_ino)};
}

/// Repeats `read` or `write` until all `n` bytes are moved, the file ends or the host fails.
template <typename Call, typename Byte>
int transfer(Call call, int fd, Byte* buf, int n) {
    int moved = 0;
    while (moved < n) {
        // A read at the end of the file returns 0 without setting errno, so clearing it first lets
        // the caller tell the end from a failure. An interrupted call is repeated, and bytes moved
        // before a failure still count.
        errno = 0;
        const ssize_t count = call(fd, buf + moved, n - moved);
        if (count > 0)
            moved += static_cast<int>(count);
        else if (errno != EINTR)
            break;
    }
    return moved;
}

} // namespace

bool sys_is_path_delim(char c) { return c == '/'; }

bool sys_filename_is_absolute(const char* path) { return sys_is_path_delim(*path); }

// Case counts, and bytes compare as signed values.
int sys_filename_cmp(const char* a, const char* b) {
    for (; *a && *a == *b; ++a, ++b) {
    }
    return static_cast<signed char>(*a) - static_cast<signed char>(*b);
}

int sys_canonicalize(char* result, const char* path) {
    // Whatever makes realpath fail is reported as ENOENT.
    return sys_filename_is_absolute(path) && realpath(path, result) ? 0 : ENOENT;
}

// Keeps the type and the nine permission bits, dropping set-user-ID, set-group-ID and sticky: a
// regular file with octal mode 0644 gives 0x1000 | 0x1a4 = 0x11a4.
std::uint32_t sys_file_mode(int host_mode) {
    return fileType(host_mode) | (host_mode & (S_IRWXU | S_IRWXG | S_IRWXO));
}

// `s` is assigned only on success; sys_findnext relies on this.
int sys_pstat(pstat_t& s, const char* path) {
    struct stat host {};
    if (const int error = sys_filename_is_absolute(path) ? errorOf(lstat(path, &host)) : ENOENT)
        return error;
    s = portableStatus(host);
    return 0;
}

int sys_pstat_fd(pstat_t& s, int fd) {
    struct stat host {};
    if (const int error = errorOf(fstat(fd, &host)))
        return error;
    s = portableStatus(host);
    return 0;
}

int sys_truncate(const char* path, FileOffset size) {
    return sys_filename_is_absolute(path) ? errorOf(truncate(path, static_cast<off_t>(size))) : ENOENT;
}

int sys_truncate_fd(int fd, FileOffset size) { return errorOf(ftruncate(fd, static_cast<off_t>(size))); }

int sys_deletefile(const char* path) {
    // std::remove takes an empty directory as well as a file.
    return sys_filename_is_absolute(path) ? errorOf(std::remove(path)) : ENOENT;
}

int sys_findfirst(pfind_t& pf, const char* dir) {
    if (!sys_filename_is_absolute(dir))
        return ENOENT;
    DIR* stream = opendir(dir);
    if (!stream)
        return errno;
    pf.handle = new HostDirectory{stream, dir};
    // An absolute path has at least its slash, so back() is valid. "/tmp" becomes "/tmp/", while
    // "/" stays as it is.
    if (!sys_is_path_delim(pf.handle->prefix.back()))
        pf.handle->prefix += '/';
    const int error = sys_findnext(pf);
    // Closing here frees the handle, which is why a failed search needs no sys_findclose.
    if (error)
        sys_findclose(pf);
    return error;
}

int sys_findnext(pfind_t& pf) {
    const dirent* entry = readdir(pf.handle->stream);
    if (!entry)
        return ENOENT;
    pf.name = entry->d_name;
    // Cleared first, so an entry whose status cannot be read is still returned, with `caps` 0
    // instead of the previous entry's values.
    pf.stat = {};
    sys_pstat(pf.stat, (pf.handle->prefix + pf.name).c_str());
    return 0;
}

int sys_findclose(pfind_t& pf) {
    // The handle is null afterwards and its object is freed even if closedir fails. It must not be
    // null on entry.
    const std::unique_ptr<HostDirectory> directory(std::exchange(pf.handle, nullptr));
    return errorOf(closedir(directory->stream));
}

sys_file_handle sys_fopen(const char* path, int mode) {
    // Create wins over write and empties an existing file. Writing also allows reading, and a mode
    // with neither bit opens for reading only.
    const int flags = mode & SysOpenCreate  ? O_RDWR | O_CREAT | O_TRUNC
                      : mode & SysOpenWrite ? O_RDWR
                                            : O_RDONLY;
    // A write beyond the file-size limit must fail like any other, not end the process.
    if (flags != O_RDONLY)
        std::signal(SIGXFSZ, SIG_IGN);
    // O_NONBLOCK changes nothing for files and disks, and keeps a FIFO from hanging the caller.
    const int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    return fd < 0 ? nullptr : new HostFile{fd};
}

int sys_fclose(sys_file_handle h) {
    // The handle is gone after this call, even when close reports an error.
    const std::unique_ptr<HostFile> file(h);
    return errorOf(close(file->fd));
}

int sys_fread(sys_file_handle h, unsigned char* buf, int n) { return transfer(read, h->fd, buf, n); }

int sys_fwrite(sys_file_handle h, const unsigned char* buf, int n) { return transfer(write, h->fd, buf, n); }

int sys_fseek(sys_file_handle h, FileOffset offset, int whence) {
    const auto seekFrom = [&](int origin) {
        return errorOf(lseek(h->fd, static_cast<off_t>(offset), origin));
    };
    switch (whence) {
    case SysSeekStart: return seekFrom(SEEK_SET);
    case SysSeekCurrent: return seekFrom(SEEK_CUR);
    case SysSeekEnd: return seekFrom(SEEK_END);
    // An unknown origin leaves the position unchanged.
    default: return EINVAL;
    }
}

// The -1 of a failed lseek becomes all ones in the unsigned result.
FileOffset sys_ftell(sys_file_handle h) { return lseek(h->fd, 0, SEEK_CUR); }

int sys_fsync(sys_file_handle h) { return errorOf(fdatasync(h->fd)); }

int sys_fpstat(sys_file_handle h, pstat_t& s) { return sys_pstat_fd(s, h->fd); }

} // namespace vexmir
