// libhfsp, with the functions that we supply to it. Its names are kept in a namespace because libhfs
// uses many of them for other types.
#pragma once

#include "firmware/volumes/hfs_device.h"

#include <cerrno>

#include <asm/types.h>

namespace libhfsp {
extern "C" {

#include <hfsplus/libhfsp.h>

#include <hfsplus/blockiter.h>
#include <hfsplus/btree.h>
#include <hfsplus/os.h>
#include <hfsplus/record.h>
#include <hfsplus/unicode.h>
#include <hfsplus/volume.h>
}

// The operating-system layer. A "path" is the address of an HFSDevice, and a block has 1 << `shift` bytes.
int hfsp_os_open(volume* vol, const char* path, int mode);
int hfsp_os_close(volume* vol);
int hfsp_os_same(volume* vol, const char* path);
unsigned long hfsp_os_seek(volume* vol, unsigned long block, int shift);
unsigned long hfsp_os_read(volume* vol, void* buf, unsigned long count, int shift);
unsigned long hfsp_os_write(volume* vol, const void* buf, unsigned long count, int shift);

// The byte offset of the volume's block 0 on the drive.
vexmir::FileOffset hfsp_get_offset(const volume* vol);
void hfsp_set_offset(volume* vol, vexmir::FileOffset offset);

/// Opens the whole device read-only, with everything checked before the library relies on it.
/// `vol` must be zeroed, and needs `volume_close` whatever the result.
bool openCheckedVolume(volume* vol, vexmir::HFSDevice& device);

inline vexmir::HFSDevice& deviceOf(const volume* vol) { return *static_cast<vexmir::HFSDevice*>(vol->fd); }

} // namespace libhfsp
