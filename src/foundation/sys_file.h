// Host paths, file status, directory search and image files. Nothing here throws: an int result
// is 0 or the host's error number. Calls that take a path by name give ENOENT for a relative one,
// except sys_fopen.
#pragma once

#include <cstdint>
#include <ctime>

namespace vexmir {

using FileOffset = std::uint64_t;

bool sys_is_path_delim(char c);
bool sys_filename_is_absolute(const char* path);
int sys_filename_cmp(const char* a, const char* b);
/// Resolves links with the host's `realpath`; `result` must hold PATH_MAX bytes.
int sys_canonicalize(char* result, const char* path);

/// Bits of `pstat_t::caps`.
inline constexpr std::uint32_t PstatSize = 0x1000, PstatAll = 0x3fff;

/// The file type in a portable mode. The nine permission bits lie below it.
enum FileType : std::uint32_t {
    FileTypeRegular = 0x1000,
    FileTypeBlockDevice = 0x2000,
    FileTypeCharDevice = 0x3000,
    FileTypeDirectory = 0x4000,
    FileTypeFifo = 0x5000,
    FileTypeLink = 0x6000,
    FileTypeMask = 0xf000,
};

struct pstat_t {
    std::uint32_t caps = 0; // which of the fields are valid
    std::time_t ctime = 0, mtime = 0, atime = 0;
    std::uint32_t gid = 0, uid = 0;
    std::uint32_t mode = 0;
    FileOffset size = 0;
    std::uint32_t inode = 0;
};

std::uint32_t sys_file_mode(int host_mode);
/// Does not follow a final symbolic link.
int sys_pstat(pstat_t& s, const char* path);
int sys_pstat_fd(pstat_t& s, int fd);
int sys_truncate(const char* path, FileOffset size);
int sys_truncate_fd(int fd, FileOffset size);
int sys_deletefile(const char* path);

struct HostDirectory;

struct pfind_t {
    const char* name = nullptr; // valid until the next call
    pstat_t stat;
    HostDirectory* handle = nullptr;
};

/// Needs no `sys_findclose` when it fails.
int sys_findfirst(pfind_t& pf, const char* dir);
/// ENOENT after the last entry.
int sys_findnext(pfind_t& pf);
int sys_findclose(pfind_t& pf);

/// An open image file. It is unbuffered: what `sys_fwrite` reports as written is with the host
/// and survives the process.
using sys_file_handle = struct HostFile*;

/// Bits of `sys_fopen`'s mode.
inline constexpr int SysOpenRead = 1, SysOpenWrite = 2, SysOpenCreate = 4;
/// Origins of `sys_fseek`.
inline constexpr int SysSeekStart = 1, SysSeekCurrent = 2, SysSeekEnd = 3;

/// Null on failure, with errno set.
sys_file_handle sys_fopen(const char* path, int mode);
int sys_fclose(sys_file_handle h);
// The number of bytes transferred. When it is short, errno holds the cause, or 0 at the end of the file.
int sys_fread(sys_file_handle h, unsigned char* buf, int n);
int sys_fwrite(sys_file_handle h, const unsigned char* buf, int n);
int sys_fseek(sys_file_handle h, FileOffset offset, int whence);
/// All ones on failure.
FileOffset sys_ftell(sys_file_handle h);
/// Returns once the host has put the file's data on its storage.
int sys_fsync(sys_file_handle h);
int sys_fpstat(sys_file_handle h, pstat_t& s);

} // namespace vexmir
