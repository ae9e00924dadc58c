#include "firmware/volumes/hfs_glue.h"

#include "foundation/strtools.h"

#include <cstdlib>
#include <memory>

namespace libhfs {
namespace {

constexpr unsigned long kSmallestVolume = 800 * 1024 / HFS_BLOCKSZ;

const vexmir::HFSDevice& deviceAt(void** priv) { return *static_cast<vexmir::HFSDevice*>(*priv); }

/// Reports a failure in the library's way.
template <typename Result>
Result fail(Result result, int error, const char* text = nullptr) {
    hfs_error = text;
    errno = error;
    return result;
}

/// The library releases its records with free().
struct Free {
    void operator()(void* record) const { std::free(record); }
};

template <typename Record>
std::unique_ptr<Record, Free> allocate() {
    return std::unique_ptr<Record, Free>(static_cast<Record*>(std::calloc(1, sizeof(Record))));
}

template <typename Record>
Record* linkAtHead(Record*& head, std::unique_ptr<Record, Free> record) {
    record->next = head;
    if (head)
        head->prev = record.get();
    return head = record.release();
}

/// Null stands for the current volume.
hfsvol* orCurrent(hfsvol* vol) {
    if (!vol)
        vol = hfs_getvol(nullptr);
    return vol ? vol : fail(nullptr, EINVAL, "no volume is current");
}

/// Sets the volume's start and length from the `pnum`-th HFS partition of the medium's map.
int locatePartition(hfsvol* vol, int pnum) {
    Partition map{};
    for (unsigned long position = 0; pnum > 0; --pnum) {
        if (m_findpmentry(vol, "Apple_HFS", &map, &position) <= 0 &&
            m_findpmentry(vol, "Apple_Bootstrap", &map, &position) <= 0)
            return -1;
    }

    vol->vstart = map.pmPyPartStart;
    vol->vlen = map.pmPartBlkCnt;
    if (map.pmDataCnt != 0) {
        if (static_cast<unsigned long>(map.pmLgDataStart) + map.pmDataCnt > vol->vlen)
            return fail(-1, EINVAL, "partition data overflows partition");
        vol->vstart += map.pmLgDataStart;
        vol->vlen = map.pmDataCnt;
    }
    return vol->vlen > 0 ? 0 : fail(-1, EINVAL, "volume partition is empty");
}

} // namespace

int hfs_os_open(void** priv, const char* path, int /*mode*/) {
    *priv = const_cast<char*>(path);
    return 0;
}

int hfs_os_close(void** /*priv*/) { return 0; }

int hfs_os_same(void** /*priv*/, const char* /*path*/) { return 0; }

unsigned long hfs_os_seek(void** priv, unsigned long block) {
    return deviceAt(priv).seek(block, HFS_BLOCKSZ_BITS);
}

unsigned long hfs_os_read(void** priv, void* buf, unsigned long count) {
    return deviceAt(priv).read(buf, count, HFS_BLOCKSZ_BITS);
}

unsigned long hfs_os_write(void** priv, const void* buf, unsigned long count) {
    return deviceAt(priv).write(buf, count, HFS_BLOCKSZ_BITS);
}

hfsdir* hfs_opendir_by_id(hfsvol* vol, unsigned long id) {
    vol = orCurrent(vol);
    if (!vol)
        return nullptr;
    auto dir = allocate<hfsdir>();
    if (!dir)
        return fail(nullptr, ENOMEM);
    dir->vol = vol;
    dir->dirid = id;

    // A folder's thread record, whose name is empty, comes before its entries.
    CatKeyRec key;
    byte packedKey[HFS_CATKEYLEN];
    r_makecatkey(&key, id, "");
    r_packcatkey(&key, packedKey, nullptr);
    if (bt_search(&vol->cat, packedKey, &dir->n) <= 0)
        return nullptr;
    return linkAtHead(vol->dirs, std::move(dir));
}

hfsfile* hfs_open_by_dirent(hfsvol* vol, const hfsdirent* ent) {
    vol = orCurrent(vol);
    if (!vol)
        return nullptr;
    auto file = allocate<hfsfile>();
    if (!file)
        return fail(nullptr, ENOMEM);
    vexmir::kz_strncpy(file->name, ent->name, sizeof file->name);
    file->parid = ent->parid;

    if (v_catsearch(vol, file->parid, file->name, &file->cat, nullptr, nullptr) <= 0)
        return nullptr;
    if (file->cat.cdrType != cdrFilRec)
        return fail(nullptr, EISDIR);
    file->vol = vol;
    f_selectfork(file.get(), fkData);
    return linkAtHead(vol->files, std::move(file));
}

/// Replaces the library's own, which knows no bootstrap partitions. Number 0 is the whole medium.
int v_geometry(hfsvol* vol, int pnum) {
    vol->pnum = pnum;
    if (pnum == 0) {
        vol->vstart = 0;
        vol->vlen = b_size(vol);
        if (vol->vlen == 0)
            return -1;
    } else if (locatePartition(vol, pnum) != 0) {
        return -1;
    }
    return vol->vlen >= kSmallestVolume ? 0 : fail(-1, EINVAL, "volume is smaller than 800K");
}

} // namespace libhfs
