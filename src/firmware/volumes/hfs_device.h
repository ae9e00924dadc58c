// What the volume libraries are given in place of a device path: a window onto a drive.
#pragma once

#include "foundation/stream.h"

namespace vexmir {

struct HFSDevice {
    File* file;
    FileOffset offset = 0;       // of block 0
    FileOffset end = UINT64_MAX; // nothing is read from here on

    /// Set for good once a B-tree has turned out to be broken.
    bool damaged = false;
    unsigned nodesVisited = 0;

    /// What `seek` answers when the drive fails.
    static constexpr unsigned long kFailed = -1UL;

    FileOffset size() const { return end > offset ? end - offset : 0; }

    // These count in blocks of 1 << `shift` bytes, and never throw into the libraries' C code.

    /// Goes no further than the end, and answers with the block reached.
    unsigned long seek(unsigned long block, int shift) const;
    unsigned long read(void* buf, unsigned long count, int shift) const;
    unsigned long write(const void* buf, unsigned long count, int shift) const;

    /// The libraries follow links between nodes without looking for circles, so each operation on
    /// a volume may visit only so many of them.
    void beginOperation() { nodesVisited = 0; }
    /// False when the operation has visited more nodes than a sound volume of this size asks for.
    bool visitNodes(unsigned count = 1);
};

} // namespace vexmir
