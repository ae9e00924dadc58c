// Each kind of damage here makes the volume libraries crash or hang when it reaches them unchecked.
#include "drive.h"
#include "firmware/volumes/volume_probe.h"
#include "support/outcome.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace vexmir {
namespace {

// Fields of a B-tree node, and of the record in its header node.
constexpr FileOffset kNextNode = 0, kKind = 8, kRecordCount = 10, kFirstRecord = 14;
// The header node's record starts right behind the 14-byte node descriptor, so kDepth equals
// kFirstRecord.
constexpr FileOffset kDepth = 14, kRoot = 16, kNodeSize = 32, kLongestKey = 34, kNodeCount = 36;

/// Partition 3 of a medium, and where its structures lie.
struct Volume : Drive {
    // The signature "BD" means HFS, and anything else is taken for HFS+. HFS counts its blocks
    // from a first block that is given in sectors, HFS+ from the start of the partition. Each tree
    // is located by its first extent alone.
    explicit Volume(const char* medium) : Drive(medium), header(startOf(3) + 1024) {
        if (get(header, 2) == "BD") {
            const FileOffset firstBlock = startOf(3) + get16(header + 28) * kSector;
            extents = firstBlock + get16(header + 134) * get32(header + 20);
            catalog = firstBlock + get16(header + 150) * get32(header + 20);
        } else {
            extents = startOf(3) + get32(header + 192 + 16) * get32(header + 40);
            catalog = startOf(3) + get32(header + 272 + 16) * get32(header + 40);
        }
        // Read while the volume is still sound. Damage changes only the bytes on the drive, so
        // root still points at the real root after the node size there is set to 0.
        nodeSize = get16(catalog + kNodeSize);
        rootNumber = get32(catalog + kRoot);
        root = catalog + rootNumber * nodeSize;
    }

    /// Makes every record of the root, an index node, lead to `node`.
    void redirectRoot(std::uint32_t node) {
        ASSERT_EQ(get(root + kKind, 1)[0], 0);
        // The table of record offsets grows backwards from the node's end, and its entry i tells
        // where record i - 1 ends. The child's number is the last four bytes of a record. With one
        // record in a 512-byte node, the word at 508 gives that end.
        for (int i = 1; i <= get16(root + kRecordCount); ++i)
            put32(root + get16(root + nodeSize - 2 * (i + 1)) - 4, node);
    }

    FileOffset header, extents, catalog, root;
    std::uint32_t nodeSize, rootNumber;
};

struct Damage {
    const char* what;
    std::function<void(Volume&)> apply;
};

const std::vector<Damage> kDamageToEither{
    {"no node size", [](Volume& v) { v.put16(v.catalog + kNodeSize, 0); }},
    {"tiny nodes", [](Volume& v) { v.put16(v.catalog + kNodeSize, 64); }},
    {"extents tree without header", [](Volume& v) { v.put16(v.extents + kKind, 0); }},
    {"too many records", [](Volume& v) { v.put16(v.root + kRecordCount, 0x7fff); }},
    {"record outside its node", [](Volume& v) { v.put16(v.root + v.nodeSize - 2, 0xfff0); }},
    {"record at the node's end", [](Volume& v) { v.put16(v.root + v.nodeSize - 2, v.nodeSize - 2); }},
    {"index that leads to itself", [](Volume& v) { v.redirectRoot(v.rootNumber); }},
    {"index that leads outside the tree",
     [](Volume& v) {
         // The count is raised so that node 1000 lies within what the tree claims to hold.
         v.put32(v.catalog + kNodeCount, 0xffffffff);
         v.redirectRoot(1000);
     }},
};

void expectNotBootable(const char* medium, std::vector<Damage> cases) {
    cases.insert(cases.end(), kDamageToEither.begin(), kDamageToEither.end());
    for (const Damage& damage : cases) {
        // A fresh copy for each damage keeps them from adding up. The answer must be false, as an
        // escaping exception fails the test too.
        Volume volume(medium);
        damage.apply(volume);
        EXPECT_FALSE(volume.isBootable(3)) << damage.what;
    }
}

TEST(DamagedVolume, HFSIsNotBootable) {
    expectNotBootable("hfs.img",
                      {
                          {"no block size", [](Volume& v) { v.put32(v.header + 20, 0); }},
                          {"extents file without extents", [](Volume& v) { v.put16(v.header + 136, 0); }},
                          {"map node that follows itself",
                           [](Volume& v) {
                               // The header node leads to the root, which becomes a map node that
                               // leads to itself, so following the chain without a limit would not
                               // end. 0x02000001 is kind 2 with one record. In a 512-byte node the
                               // last two words place that record from 14 (0x000e) to 506
                               // (0x01fa).
                               v.put32(v.catalog + kNextNode, v.rootNumber);
                               v.put32(v.root + kNextNode, v.rootNumber);
                               v.put32(v.root + kKind, 0x02000001);
                               v.put32(v.root + v.nodeSize - 4, 0x01fa000e);
                           }},
                      });
}

TEST(DamagedVolume, HFSPlusIsNotBootable) {
    // 1 << 30 is a power of two, so only its size is wrong. In the catalog's fork, + 12 is the
    // total number of blocks and + 20 the length of the first extent. The name length lies six
    // bytes into the first record, behind the key length and the parent ID.
    expectNotBootable("native.img",
                      {
                          {"no block size", [](Volume& v) { v.put32(v.header + 40, 0); }},
                          {"huge blocks", [](Volume& v) { v.put32(v.header + 40, 1 << 30); }},
                          {"catalog shorter than a node", [](Volume& v) { v.put32(v.header + 272 + 12, 1); }},
                          {"catalog without extents", [](Volume& v) { v.put32(v.header + 272 + 20, 0); }},
                          {"absurd depth", [](Volume& v) { v.put16(v.catalog + kDepth, 0xffff); }},
                          {"overlong name", [](Volume& v) { v.put16(v.root + kFirstRecord + 6, 1000); }},
                      });
}

TEST(DamagedVolume, HFSPlusNamesABadBlockSizeAndIgnoresTheClaimedKeyLength) {
    Volume volume("native.img");
    volume.put16(volume.catalog + kLongestKey, 0);
    EXPECT_NE(volume.openBootFile(3), nullptr);

    volume.put32(volume.header + 40, 3000);
    EXPECT_EQ(thrownBy([&] { createHFSPlusFileSystem(&volume, 3); }),
              "invalid blocksize: 3000 (not a power of 2)");
    EXPECT_EQ(thrownBy([&] { createHFSPlusFileSystem(&volume, 2); }), "can't open HFS+ volume");
    EXPECT_EQ(thrownBy([&] { createHFSFileSystem(&volume, 3); }), "couldn't mount HFS file system");
}

TEST(DamagedVolume, DamageDoneAfterMountingIsCaughtToo) {
    Volume volume("native.img");
    // The mounted file system goes on reading from this drive, so it meets a root changed after
    // the checks at mounting.
    const auto fileSystem = volume.mount(3);
    volume.redirectRoot(volume.rootNumber);
    String path;
    EXPECT_FALSE(fileSystem->getBlessedPath(path));
}

TEST(DamagedVolume, RandomBytesInHeadersAndTreesDoNoHarm) {
    std::mt19937 random(1);
    for (const char* medium : {"hfs.img", "native.img"}) {
        Volume volume(medium);
        const FileOffset span = volume.catalog + 6 * volume.nodeSize - volume.header;
        const std::string sound = volume.get(volume.header, span);
        std::vector<FileOffset> targets;
        // Picks bytes that hold something or adjoin one that does, so that little damage is spent
        // on empty space. A lone non-zero byte at 10 qualifies at 10 and at 11, which add 9 or 10
        // and 10 or 11.
        for (FileOffset at = 1; at < span; ++at)
            if (sound[at] != 0 || sound[at - 1] != 0)
                targets.push_back(volume.header + at - random() % 2);

        // Nothing is compared: a crash, a hang or an escaping exception is the failure. Restoring
        // the whole span after each round keeps the damage to at most four bytes at a time.
        for (int round = 0; round < 1000; ++round) {
            for (int i = 0; i < 4; ++i)
                volume.put(targets[random() % targets.size()], std::string(1, char(random())));
            if (const auto file = volume.isBootable(3) ? volume.openBootFile(3) : nullptr)
                readFrom(*file);
            volume.put(volume.header, sound);
        }
    }
}

} // namespace
} // namespace vexmir
