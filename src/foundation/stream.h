// Byte streams and random-access files: the interface that loaders, partition maps and image
// readers are written against. Errors are thrown as `IOException*`.
#pragma once

#include "foundation/str.h"
#include "foundation/sys_file.h"

#include <cstdarg>
#include <memory>

namespace vexmir {

/// A set of the bits below.
using AccessMode = unsigned;
inline constexpr AccessMode AccessNone = 0, AccessRead = 1, AccessWrite = 2;

class Stream {
public:
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    virtual ~Stream() = default;

    // Both return the number of bytes written.
    virtual FileOffset copyAllTo(Stream* dst);
    virtual unsigned copyTo(Stream* dst, unsigned n);
    virtual AccessMode getAccessMode() const { return mAccessMode; }
    virtual String& getDesc(String& s) const { return s = ""; }
    /// The number of bytes read: fewer than `n` at the end of the data.
    virtual unsigned read(void* /*buf*/, unsigned /*n*/) { return 0; }
    /// 0 or a host error number.
    virtual int setAccessMode(AccessMode mode);
    virtual unsigned write(const void* /*buf*/, unsigned /*n*/) { return 0; }

    void checkAccess(AccessMode) const {}
    // Exactly `n` bytes, or an `IOException` with EIO.
    unsigned readx(void* buf, unsigned n);
    unsigned writex(const void* buf, unsigned n);

private:
    FileOffset copyAtMost(Stream* dst, FileOffset limit);

    AccessMode mAccessMode = AccessNone;
};

/// The commands of `File::cntl`, with the argument each takes.
enum FileControl : unsigned {
    FileControlReopen = 6,
    FileControlGetDescriptor = 9, // int*
    FileControlGetModCount = 10,  // unsigned*
};

class File : public Stream {
public:
    /// Removes `n` bytes at the current position.
    virtual void del(unsigned n);
    /// Grows the file with zeros.
    virtual void extend(FileOffset newsize);
    virtual String& getFilename(String& s) const { return s = ""; }
    virtual FileOffset getSize() const { return 0; }
    /// Inserts `n` bytes at the current position.
    virtual void insert(const void* buf, unsigned n);
    virtual void pstat(pstat_t& s) const { s.caps = 0; }
    virtual void seek(FileOffset pos);
    virtual FileOffset tell() const { return 0; }
    virtual void truncate(FileOffset newsize);
    /// 0, or ENOSYS for an unknown command.
    virtual int vcntl(unsigned cmd, std::va_list args);

    int cntl(unsigned cmd, ...);

protected:
    /// `pstat` for a file that knows nothing but its size.
    void pstatSizeOnly(pstat_t& s) const;

    unsigned mod_count = 0;
};

/// Passes the `Stream` operations on to another stream, which it may own.
template <typename Base>
class Layer : public Base {
public:
    Layer(Base* layered, bool own) { setLayered(layered, own); }

    AccessMode getAccessMode() const override { return mLayered->getAccessMode(); }
    String& getDesc(String& s) const override { return mLayered->getDesc(s); }
    unsigned read(void* buf, unsigned n) override { return mLayered->read(buf, n); }
    int setAccessMode(AccessMode mode) override { return mLayered->setAccessMode(mode); }
    unsigned write(const void* buf, unsigned n) override { return mLayered->write(buf, n); }

    Base* getLayered() const { return mLayered; }
    /// The stream layered until now passes back to the caller.
    void setLayered(Base* layered, bool own) {
        static_cast<void>(mOwned.release());
        mOwned.reset(own ? layered : nullptr);
        mLayered = layered;
    }

private:
    Base* mLayered = nullptr;
    std::unique_ptr<Base> mOwned;
};

using StreamLayer = Layer<Stream>;

class FileLayer : public Layer<File> {
public:
    using Layer::Layer;

    void del(unsigned n) override { getLayered()->del(n); }
    void extend(FileOffset newsize) override { getLayered()->extend(newsize); }
    String& getFilename(String& s) const override { return getLayered()->getFilename(s); }
    FileOffset getSize() const override { return getLayered()->getSize(); }
    void insert(const void* buf, unsigned n) override { getLayered()->insert(buf, n); }
    void pstat(pstat_t& s) const override { getLayered()->pstat(s); }
    void seek(FileOffset pos) override { getLayered()->seek(pos); }
    FileOffset tell() const override { return getLayered()->tell(); }
    void truncate(FileOffset newsize) override { getLayered()->truncate(newsize); }
    int vcntl(unsigned cmd, std::va_list args) override { return getLayered()->vcntl(cmd, args); }
};

/// Copies `size` bytes inside `f`; the ranges may overlap.
void fileMove(File* f, FileOffset src, FileOffset dest, FileOffset size);

} // namespace vexmir
