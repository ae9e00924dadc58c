// libhfs believes whatever a volume says. Every B-tree node passes through here on its way to the
// library, also long after mounting: the guest may have rewritten the disk since.
#include "firmware/volumes/btree_node.h"
#include "firmware/volumes/hfs_glue.h"

namespace libhfs {
namespace {

using vexmir::UncheckedBytes;

// Sizes on the disk.
constexpr std::size_t kLongestCatalogKey = 38, kExtentKeySize = 8, kExtentDataSize = 12;
constexpr std::size_t kFolderDataSize = 70, kFileDataSize = 102;
constexpr std::size_t kKeyNameAt = 6, kThreadNameAt = 14;

/// The library piles map nodes up in memory. Each stands for thousands of nodes, so it may count as many.
constexpr unsigned kVisitsPerMapNode = 1000;

/// A key is a length byte and that many more, padded to an even size.
UncheckedBytes dataOf(UncheckedBytes record) { return record.from((record.byteAt(0) + 2) & ~1); }

/// The library takes an overlong name for an empty one.
bool nameFits(UncheckedBytes name) {
    return name.size() > (name.byteAt(0) <= HFS_MAX_FLEN ? name.byteAt(0) : 0);
}

/// A wrong link makes the library read any node as a leaf, so this goes by the record alone. The node
/// number of an index record starts with 0, which is no record type.
bool catalogRecordFits(UncheckedBytes record) {
    const UncheckedBytes data = dataOf(record);
    if (!nameFits(record.from(kKeyNameAt)))
        return false;
    switch (data.byteAt(0)) {
    case cdrDirRec: return data.size() >= kFolderDataSize;
    case cdrFilRec: return data.size() >= kFileDataSize;
    case cdrThdRec:
    case cdrFThdRec: return nameFits(data.from(kThreadNameAt));
    default: return data.size() >= vexmir::kChildLinkSize;
    }
}

bool isSoundNode(UncheckedBytes node, unsigned long number, bool inCatalog) {
    const auto kind = static_cast<SignedByte>(node.byteAt(vexmir::kNodeKindAt));
    const std::size_t extentData = kind == ndLeafNode ? kExtentDataSize : vexmir::kChildLinkSize;
    return allRecordsFit(node, node.halfAt(vexmir::kNodeRecordCountAt), [&](UncheckedBytes record) {
        // The header has no keys, but a search that strays there compares some before it notices.
        if (number == 0)
            return kind == ndHdrNode && record.size() >= kLongestCatalogKey;
        if (inCatalog)
            return catalogRecordFits(record);
        return record.size() >= kExtentKeySize && dataOf(record).size() >= extentData;
    });
}

/// The extents file cannot continue in itself: looking there would recurse without end.
bool liesInOwnExtents(const hfsfile& extentsFile, unsigned long number) {
    unsigned long blocks = 0;
    for (const ExtDescriptor& extent : extentsFile.cat.u.fil.filExtRec)
        blocks += extent.xdrNumABlks;
    return number / extentsFile.vol->lpa < blocks;
}

} // namespace

void limitNodesToMap(btree& tree) { tree.hdr.bthNNodes = std::min(tree.hdr.bthNNodes, tree.mapsz * 8); }

int hfs_read_checked_node(hfsfile* tree, unsigned long number, block* node,
                          int (*transfer)(hfsvol*, unsigned, unsigned, block*)) {
    hfsvol* vol = tree->vol;
    vexmir::HFSDevice& device = deviceOf(vol);
    const bool inCatalog = tree == &vol->cat.f;
    if (inCatalog)
        limitNodesToMap(vol->ext); // the catalog's own blocks may be listed there, even while mounting

    if (vol->lpa > 0 && (inCatalog || liesInOwnExtents(*tree, number)) &&
        f_doblock(tree, number, node, transfer) == 0 &&
        isSoundNode({*node, sizeof *node}, number, inCatalog) &&
        device.visitNodes((*node)[vexmir::kNodeKindAt] == ndMapNode ? kVisitsPerMapNode : 1))
        return 0;

    device.damaged = true;
    hfs_error = "damaged b*-tree node";
    errno = EIO;
    return -1;
}

} // namespace libhfs
