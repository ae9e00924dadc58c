// What the loaders share: reading a boot file, placing it in guest memory, and the client's start
// state. Whatever goes wrong in here is thrown as an `Exception`, which `loadOrFail` turns into false.
#pragma once

#include "foundation/endianess.h"
#include "foundation/exception.h"
#include "foundation/stream.h"

#include <map>
#include <span>

namespace vexmir {

/// Found in r3 by programs that are loaded without a header.
inline constexpr std::uint32_t kRawClientMagic = 0x47110815;

template <typename Loader>
bool loadOrFail(Loader load) {
    try {
        return load();
    } catch (Exception* thrown) {
        const std::unique_ptr<Exception> error(thrown);
        return false;
    }
}

/// Prints a line on the console, with the file's description for its %y.
void announce(const char* format, const File& f);

void readBytes(File& f, FileOffset offset, std::span<std::uint8_t> bytes);
std::uint32_t readWord(File& f, FileOffset offset);

/// The big-endian record at `offset`, in host order.
template <typename Header>
Header readHeader(File& f, FileOffset offset, const char* descriptor) {
    Header header{};
    readBytes(f, offset, {reinterpret_cast<std::uint8_t*>(&header), sizeof header});
    createHostStructx(&header, sizeof header, descriptor, BigEndian);
    return header;
}

/// The loaders' one way into guest RAM.
std::span<std::uint8_t> guestRam(std::uint32_t pa, std::uint64_t size);

/// Claims the physical page `pa` and maps the effective page `va` onto it.
bool prom_claim_map_page(std::uint32_t va, std::uint32_t pa);
/// Claims every page that the range touches, and maps each onto itself.
void claimOneToOne(std::uint64_t address, std::uint64_t size);

/// Turns translation on and passes the client interface in r5.
void startClient(std::uint32_t entry, std::uint32_t stackPointer);

struct Segment {
    std::uint32_t address;    // effective
    std::uint32_t memorySize; // zeros follow the file's bytes
    FileOffset fileOffset;
    std::uint32_t fileSize;
};

/// A linked program on its way into memory. Its segments may start anywhere and share pages.
class ClientImage {
public:
    /// The physical page that the next new page of the image takes; those after it follow on.
    void setNextPage(std::uint32_t pa);
    /// Whether a segment has taken the page of the effective address `va`.
    bool holds(std::uint32_t va) const;
    /// Segments must not overlap.
    void load(File& f, const Segment& segment);
    /// The first address above all segments.
    std::uint32_t end() const { return mSegments.empty() ? 0 : mSegments.rbegin()->second; }
    /// Adds a stack from the first page boundary at or after `address`, and sets the registers.
    void start(std::uint32_t entry, std::uint32_t address);

private:
    void reserve(std::uint32_t address, std::uint32_t size);
    std::uint32_t addPage(std::uint32_t va);

    std::uint32_t mNextPage = 0;
    std::map<std::uint32_t, std::uint32_t> mSegments; // start to end
    std::map<std::uint32_t, std::uint32_t> mPages;    // effective to physical
};

} // namespace vexmir
