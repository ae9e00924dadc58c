// libhfs, with the functions that we supply to it, add to it and replace in it. Its names are kept in
// a namespace because libhfsp uses many of them for other types.
#pragma once

#include "firmware/volumes/hfs_device.h"

#include <cerrno>
#include <ctime>

namespace libhfs {
extern "C" {

#include <libhfs/libhfs.h>

#include <libhfs/block.h>
#include <libhfs/btree.h>
#include <libhfs/file.h>
#include <libhfs/medium.h>
#include <libhfs/record.h>
#include <libhfs/volume.h>

// The operating-system layer. A "path" is the address of an HFSDevice, and blocks are 512 bytes.
int hfs_os_open(void** priv, const char* path, int mode);
int hfs_os_close(void** priv);
int hfs_os_same(void** priv, const char* path);
unsigned long hfs_os_seek(void** priv, unsigned long block);
unsigned long hfs_os_read(void** priv, void* buf, unsigned long count);
unsigned long hfs_os_write(void** priv, const void* buf, unsigned long count);

// As hfs_opendir and hfs_open, without a path.
hfsdir* hfs_opendir_by_id(hfsvol* vol, unsigned long id);
hfsfile* hfs_open_by_dirent(hfsvol* vol, const hfsdirent* ent);

/// The library's B-tree code is compiled to call this in place of `f_doblock`.
int hfs_read_checked_node(hfsfile* tree, unsigned long number, block* node,
                          int (*transfer)(hfsvol*, unsigned, unsigned, block*));
}

/// Keeps the library from looking up nodes beyond the end of the tree's allocation map.
void limitNodesToMap(btree& tree);

inline vexmir::HFSDevice& deviceOf(const hfsvol* vol) { return *static_cast<vexmir::HFSDevice*>(vol->priv); }

} // namespace libhfs
