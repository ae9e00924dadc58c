// A window onto another file, such as a partition of a drive. It has no position of its own: it
// moves and reads that of the layered file.
#pragma once

#include "foundation/stream.h"

#include <optional>

namespace vexmir {

class CroppedFile : public FileLayer {
public:
    /// Without a size the window runs to the end of `f`.
    CroppedFile(File* f, bool own, FileOffset start, std::optional<FileOffset> size = std::nullopt);

    String& getDesc(String& s) const override;
    unsigned read(void* buf, unsigned n) override;
    unsigned write(const void* buf, unsigned n) override;

    void extend(FileOffset newsize) override;
    FileOffset getSize() const override;
    void pstat(pstat_t& s) const override;
    void seek(FileOffset pos) override;
    FileOffset tell() const override;
    void truncate(FileOffset newsize) override;

private:
    /// How many of `n` bytes from the current position lie inside the window.
    unsigned clip(unsigned n) const;

    FileOffset mStart;
    std::optional<FileOffset> mSize;
};

} // namespace vexmir
