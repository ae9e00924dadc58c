#include "firmware/volumes/hfs_plus_glue.h"

#include <utility>

namespace libhfsp {
namespace {

constexpr unsigned long kVolumeHeaderSector = 2;

/// The library passes the address of a volume's first field.
volume* volumeAt(void** priv) { return reinterpret_cast<volume*>(priv); }

} // namespace

int hfsp_os_open(volume* vol, const char* path, int /*mode*/) {
    vol->fd = const_cast<char*>(path);
    return 0;
}

int hfsp_os_close(volume* /*vol*/) { return 0; }

int hfsp_os_same(volume* /*vol*/, const char* /*path*/) { return 0; }

unsigned long hfsp_os_seek(volume* vol, unsigned long block, int shift) {
    return deviceOf(vol).seek(block, shift);
}

unsigned long hfsp_os_read(volume* vol, void* buf, unsigned long count, int shift) {
    return deviceOf(vol).read(buf, count, shift);
}

unsigned long hfsp_os_write(volume* vol, const void* buf, unsigned long count, int shift) {
    return deviceOf(vol).write(buf, count, shift);
}

vexmir::FileOffset hfsp_get_offset(const volume* vol) { return deviceOf(vol).offset; }

void hfsp_set_offset(volume* vol, vexmir::FileOffset offset) { deviceOf(vol).offset = offset; }

// The names under which the library calls all this.

UInt64 os_offset = 0;

int os_open(void** priv, const char* path, int mode) { return hfsp_os_open(volumeAt(priv), path, mode); }

int os_close(void** priv) { return hfsp_os_close(volumeAt(priv)); }

int os_same(void** priv, const char* path) { return hfsp_os_same(volumeAt(priv), path); }

unsigned long os_seek(void** priv, unsigned long block, int shift) {
    volume* vol = volumeAt(priv);
    // The library steps into a wrapper by adding to its one global offset, and seeks at once. Moving
    // that into the volume lets several be open.
    hfsp_set_offset(vol, hfsp_get_offset(vol) + std::exchange(os_offset, 0));

    // It takes a native volume to be three sectors long, and so insists on a backup header in sector 1.
    if (shift == HFSP_BLOCKSZ_BITS && block == kVolumeHeaderSector - 1)
        return hfsp_os_seek(vol, kVolumeHeaderSector, shift) == kVolumeHeaderSector
                   ? block
                   : vexmir::HFSDevice::kFailed;
    return hfsp_os_seek(vol, block, shift);
}

unsigned long os_read(void** priv, void* buf, unsigned long count, int shift) {
    return hfsp_os_read(volumeAt(priv), buf, count, shift);
}

unsigned long os_write(void** priv, const void* buf, unsigned long count, int shift) {
    return hfsp_os_write(volumeAt(priv), buf, count, shift);
}

} // namespace libhfsp
