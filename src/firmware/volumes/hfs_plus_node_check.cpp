// libhfsp believes whatever a volume says. The linker's --wrap leads two of its calls through here:
// the one that first uses the volume header, and the one that fetches every B-tree node.
#include "firmware/volumes/btree_node.h"
#include "firmware/volumes/hfs_plus_glue.h"

#include <array>
#include <bit>
#include <vector>

namespace libhfsp {

extern "C" {
int __real_btree_init_cat(btree* tree, volume* vol, hfsp_fork_raw* fork);
node_buf* __real_btree_node_by_index(btree* tree, UInt16 number, int flags);
}

namespace {

using vexmir::UncheckedBytes;

/// The library keeps a block on the stack, and a node's place in it in 16 bits.
constexpr std::uint32_t kLargestBlock = 0x10000;
constexpr std::size_t kSmallestNode = 512, kLargestNode = 0x8000, kDeepestTree = 16;

// Sizes on the disk.
constexpr std::size_t kExtentRecordSize = 12 + 64, kFolderDataSize = 88, kFileDataSize = 248;
constexpr std::size_t kKeyNameAt = 6, kThreadNameAt = 8, kLongestName = 255;

/// A name is a count and that many characters, 16 bits each.
std::size_t sizeOfName(UncheckedBytes name) { return (1 + name.halfAt(0)) * sizeof(UInt16); }

bool nameFits(UncheckedBytes name) {
    return name.halfAt(0) <= kLongestName && sizeOfName(name) <= name.size();
}

// A wrong link makes the library read any node as a leaf, so these two go by the record alone. The
// node number of an index record starts with 0, which is no record type.

bool catalogRecordFits(UncheckedBytes record) {
    const UncheckedBytes name = record.from(kKeyNameAt), data = name.from(sizeOfName(name));
    if (!nameFits(name))
        return false;
    switch (data.halfAt(0)) {
    case HFSP_FOLDER: return data.size() >= kFolderDataSize;
    case HFSP_FILE: return data.size() >= kFileDataSize;
    case HFSP_FOLDER_THREAD:
    case HFSP_FILE_THREAD: return nameFits(data.from(kThreadNameAt));
    default: return data.size() >= vexmir::kChildLinkSize;
    }
}

bool extentRecordFits(UncheckedBytes record) { return record.size() >= kExtentRecordSize; }

bool isSoundNode(const btree& tree, const node_buf& node) {
    return (node.desc.kind == HFSP_NODE_NDX || node.desc.kind == HFSP_NODE_LEAF) && node.desc.num_rec > 0 &&
           allRecordsFit(UncheckedBytes(node.node, tree.head.node_size), node.desc.num_rec,
                         tree.cnid == HFSP_CAT_CNID ? catalogRecordFits : extentRecordFits);
}

/// The library would not notice a null node. It does give up on a leaf that has no records, no
/// successor, and only offsets that are out of range.
node_buf* deadEnd() {
    alignas(node_buf) static std::array<std::uint8_t, sizeof(node_buf) + kLargestNode> storage;
    storage.fill(0xff);
    auto* node = new (storage.data()) node_buf{};
    node->desc.kind = HFSP_NODE_LEAF;
    return node;
}

bool isUsableBlockSize(std::uint32_t size) {
    return std::has_single_bit(size) && size >= HFSP_BLOCKSZ && size <= kLargestBlock;
}

/// Whether the header node describes a plausible tree, and can be read whole.
bool hasSoundHeader(volume* vol, hfsp_fork_raw* fork, UInt32 id) {
    std::vector<std::uint8_t> buffer(kLargestBlock);
    if (!volume_readfromfork(vol, buffer.data(), fork, 0, 1, HFSP_EXTENT_DATA, id))
        return false;
    btree_node_desc descriptor{};
    btree_head head{};
    btree_readhead(&head, btree_readnode(&descriptor, buffer.data()));
    return descriptor.kind == HFSP_NODE_HEAD && head.depth <= kDeepestTree &&
           head.node_size >= kSmallestNode && std::has_single_bit(head.node_size) &&
           volume_readfromfork(vol, buffer.data(), fork, 0, head.node_size / vol->blksize, HFSP_EXTENT_DATA,
                               id);
}

/// A search unpacks keys into a buffer whose size it takes from the tree's header.
void makeRoomForKeys(btree& tree) { tree.head.max_key_len = sizeof(hfsp_cat_key); }

/// The library opens this tree on demand, and does not survive a failure to do so.
bool openExtentsTree(volume* vol) {
    // The extents file cannot continue in itself: looking there would recurse without end.
    hfsp_fork_raw& fork = vol->vol.ext_file;
    std::uint64_t ownBlocks = 0;
    for (const hfsp_extent& extent : fork.extents)
        ownBlocks += extent.block_count;
    fork.total_blocks = std::min<std::uint64_t>(fork.total_blocks, ownBlocks);

    btree* tree = hasSoundHeader(vol, &fork, HFSP_EXT_CNID) ? volume_get_extents_tree(vol) : nullptr;
    if (!tree)
        return false;
    tree->attributes = 0; // left uninitialised, it could make closing write the header back
    makeRoomForKeys(*tree);
    return true;
}

} // namespace

// Being called from outside, this also makes the linker take the wrappers out of our archive.
bool openCheckedVolume(volume* vol, vexmir::HFSDevice& device) {
    const bool opened = volume_open(vol, reinterpret_cast<char*>(&device), 0, HFSP_MODE_RDONLY) == 0;
    vol->flags = HFSP_MODE_RDONLY; // a failed open flips the mode, and closing would then write
    return opened;
}

extern "C" int __wrap_btree_init_cat(btree* tree, volume* vol, hfsp_fork_raw* fork) {
    tree->cnid = HFSP_CAT_CNID; // the library uses it before it sets it
    if (!isUsableBlockSize(vol->blksize) || !openExtentsTree(vol) || !hasSoundHeader(vol, fork, tree->cnid))
        return -1;
    deviceOf(vol).beginOperation(); // what could be read just now must not fail the second time
    if (__real_btree_init_cat(tree, vol, fork) != 0)
        return -1;
    makeRoomForKeys(*tree);
    return 0;
}

extern "C" node_buf* __wrap_btree_node_by_index(btree* tree, UInt16 number, int flags) {
    // 0 is the root of an empty tree, and to the library's cache the mark of an unused buffer.
    if (number == 0)
        return deadEnd();
    vexmir::HFSDevice& device = deviceOf(tree->vol);
    node_buf* node = device.visitNodes() ? __real_btree_node_by_index(tree, number, flags) : nullptr;
    if (node && isSoundNode(*tree, *node))
        return node;
    device.damaged = true;
    return deadEnd();
}

} // namespace libhfsp
