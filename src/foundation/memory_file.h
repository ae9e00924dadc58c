// Files that live in memory.
#pragma once

#include "foundation/stream.h"

#include <span>
#include <vector>

namespace vexmir {

/// Reads a fixed block that it does not own.
class ConstMemMapFile : public File {
public:
    ConstMemMapFile(const void* block, unsigned size)
        : mBlock(static_cast<const std::uint8_t*>(block), size) {}

    String& getDesc(String& s) const override { return s = "MemMapFile"; }
    unsigned read(void* buf, unsigned n) override;
    FileOffset getSize() const override { return mBlock.size(); }
    void seek(FileOffset pos) override { mPosition = pos; }
    FileOffset tell() const override { return mPosition; }

private:
    std::span<const std::uint8_t> mBlock;
    FileOffset mPosition = 0;
};

/// Also writes the block, in place.
class MemMapFile : public ConstMemMapFile {
public:
    MemMapFile(void* block, unsigned size)
        : ConstMemMapFile(block, size), mWritable(static_cast<std::uint8_t*>(block), size) {}

    unsigned write(const void* buf, unsigned n) override;

private:
    std::span<std::uint8_t> mWritable;
};

/// An empty file that accepts nothing.
class NullFile : public File {
public:
    String& getDesc(String& s) const override { return s = "null device"; }
    int setAccessMode(AccessMode mode) override;
    void extend(FileOffset newsize) override { requireZero(newsize); }
    void pstat(pstat_t& s) const override { pstatSizeOnly(s); }
    void seek(FileOffset pos) override { requireZero(pos); }
    void truncate(FileOffset newsize) override { requireZero(newsize); }

private:
    static void requireZero(FileOffset offset);
};

/// A growing file of less than 2 GiB whose positions start at `base`. Unwritten bytes read as zero.
class MemoryFile : public File {
public:
    explicit MemoryFile(FileOffset base = 0, unsigned size = 0, AccessMode access = AccessRead | AccessWrite);

    String& getDesc(String& s) const override { return s = "MemoryFile"; }
    unsigned read(void* buf, unsigned n) override;
    /// Also moves back to the start.
    int setAccessMode(AccessMode mode) override;
    unsigned write(const void* buf, unsigned n) override;

    void extend(FileOffset newsize) override;
    FileOffset getSize() const override { return dsize; }
    void pstat(pstat_t& s) const override { pstatSizeOnly(s); }
    void seek(FileOffset pos) override;
    FileOffset tell() const override { return mBase + mPosition; }
    void truncate(FileOffset newsize) override;

    std::uint8_t* getBufPtr() { return mBuffer.data(); }
    unsigned bufsize() const { return mBuffer.size(); }

protected:
    virtual unsigned extendBufSize(unsigned size) const { return std::uint64_t{size} * 4 / 3; }
    virtual unsigned shrinkBufSize(unsigned size) const { return std::uint64_t{size} * 3 / 4; }

private:
    void resizeBuf(unsigned needed);

    FileOffset mBase;
    FileOffset mPosition = 0; // relative to mBase
    unsigned dsize;
    std::vector<std::uint8_t> mBuffer; // zero from dsize on
};

} // namespace vexmir
