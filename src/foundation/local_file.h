// Host files, through buffered standard I/O.
#pragma once

#include "foundation/stream.h"

#include <cstdio>

namespace vexmir {

enum FileOpenMode { FileOpenExisting, FileOpenCreate, FileOpenAppend };

class LocalFile : public File {
public:
    /// Throws an `IOException` unless `name` opens and is a regular file or a block device.
    explicit LocalFile(String name, AccessMode access = AccessRead,
                       FileOpenMode disposition = FileOpenExisting);
    /// Wraps a stream opened elsewhere. Having no name, it is never opened anew.
    LocalFile(std::FILE* stream, bool own, AccessMode access);
    ~LocalFile() override { close(); }

    String& getDesc(String& s) const override { return s = mName; }
    unsigned read(void* buf, unsigned n) override;
    /// On failure the file keeps its previous mode; if that is lost too, throws an `IOException`.
    int setAccessMode(AccessMode mode) override;
    unsigned write(const void* buf, unsigned n) override;

    String& getFilename(String& s) const override { return s = mName; }
    FileOffset getSize() const override;
    void pstat(pstat_t& s) const override;
    void seek(FileOffset pos) override;
    FileOffset tell() const override { return mPosition; }
    void truncate(FileOffset newsize) override;
    int vcntl(unsigned cmd, std::va_list args) override;

private:
    int changeMode(AccessMode mode);
    int open(AccessMode mode);
    int close();
    void beginTransfer(AccessMode direction);
    unsigned endTransfer(std::size_t count);
    void moveStream(FileOffset pos, int whence = SEEK_SET) const;

    String mName;
    FileOpenMode mDisposition = FileOpenExisting;
    std::FILE* mStream = nullptr;
    bool mOwnsStream = false;
    FileOffset mPosition = 0;
    AccessMode mLastTransfer = AccessNone;
};

/// An anonymous host file that disappears with the object.
class TempFile : public LocalFile {
public:
    explicit TempFile(AccessMode access);

    String& getDesc(String& s) const override { return s = "temporary file"; }
    void pstat(pstat_t& s) const override { pstatSizeOnly(s); }
};

} // namespace vexmir
