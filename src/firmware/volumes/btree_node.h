// The layout that the B-tree nodes of HFS and HFS+ share: a descriptor, then the records, and at the
// very end their offsets, last to first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

namespace vexmir {

/// Bytes of a volume that nobody has checked yet. Looking past their end finds zeros.
class UncheckedBytes {
public:
    UncheckedBytes(const void* bytes, std::size_t size)
        : mBytes(static_cast<const std::uint8_t*>(bytes), size) {}

    std::size_t size() const { return mBytes.size(); }
    std::uint8_t byteAt(std::size_t at) const { return at < size() ? mBytes[at] : 0; }
    std::uint16_t halfAt(std::size_t at) const { return byteAt(at) << 8 | byteAt(at + 1); }
    UncheckedBytes from(std::size_t at) const {
        const std::span rest = mBytes.subspan(std::min(at, size()));
        return {rest.data(), rest.size()};
    }

private:
    std::span<const std::uint8_t> mBytes;
};

inline constexpr std::size_t kNodeKindAt = 8, kNodeRecordCountAt = 10, kNodeDescriptorSize = 14;
/// The data of an index record: the number of a node.
inline constexpr std::size_t kChildLinkSize = 4;

/// Whether each of `count` records starts inside the node, and `fits` approves of it. `fits` is
/// given everything from the record's start to the node's end.
template <typename Fits>
bool allRecordsFit(UncheckedBytes node, std::size_t count, Fits fits) {
    const std::size_t tableSize = (count + 1) * sizeof(std::uint16_t);
    if (kNodeDescriptorSize + tableSize > node.size())
        return false;
    for (std::size_t i = 1; i <= count; ++i) {
        const std::size_t offset = node.halfAt(node.size() - i * sizeof(std::uint16_t));
        if (offset < kNodeDescriptorSize || offset > node.size() - tableSize || !fits(node.from(offset)))
            return false;
    }
    return true;
}

} // namespace vexmir
