// Reading fixed records from drives and boot files.
#pragma once

#include "foundation/endianess.h"
#include "foundation/exception.h"
#include "foundation/stream.h"

#include <optional>

namespace vexmir {

/// The size of the blocks in which Apple's partition map and HFS count, on any medium.
inline constexpr unsigned kSectorShift = 9, kSectorSize = 1 << kSectorShift;

/// Whether all `size` bytes at `offset` could be read.
inline bool readAt(File& f, FileOffset offset, void* buf, unsigned size) {
    try {
        f.seek(offset);
        return f.read(buf, size) == size;
    } catch (IOException* thrown) {
        const std::unique_ptr<Exception> error(thrown);
        return false;
    }
}

/// The record at `offset` in host byte order, if it is all there.
template <typename Record>
std::optional<Record> readRecord(File& f, FileOffset offset, const char* descriptor,
                                 Endianess order = BigEndian) {
    Record record{};
    if (!readAt(f, offset, &record, sizeof record))
        return std::nullopt;
    createHostStructx(&record, sizeof record, descriptor, order);
    return record;
}

} // namespace vexmir
