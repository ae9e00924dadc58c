// Recognising HFS and HFS+ volumes in the partitions of an Apple map.
#pragma once

#include "firmware/volumes/partition_map.h"

namespace vexmir {

// Both look for a volume at byte `offset` of the drive. If it mounts, they make `entry` bootable.
bool tryBootHFS(File* f, unsigned blockSize, FileOffset offset, PartitionEntry* entry);
bool tryBootHFSPlus(File* f, unsigned blockSize, FileOffset offset, PartitionEntry* entry);

// What they put into the entry.
std::unique_ptr<File> openHFSBootFile(std::unique_ptr<File> device, const BootData& bootData);
std::unique_ptr<File> openHFSPlusBootFile(std::unique_ptr<File> device, const BootData& bootData);
std::unique_ptr<FileSystem> createHFSFileSystem(File* device, int index);
std::unique_ptr<FileSystem> createHFSPlusFileSystem(File* device, int index);

} // namespace vexmir
