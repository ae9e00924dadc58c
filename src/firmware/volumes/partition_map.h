// The partitions of a drive, and what the firmware can boot from each of them.
#pragma once

#include "firmware/volumes/file_system.h"
#include "foundation/array.h"

#include <memory>

namespace vexmir {

enum class PartitionBootMethod { None, BootCode, FileSystem };

/// Tells a `bootFileOpener` where to look.
struct BootData {
    int index = 0;         // the partition whose volume holds the boot file
    FileOffset offset = 0; // boot code, in bytes on the drive
    FileOffset size = 0;
};

class PartitionEntry : public Object {
public:
    PartitionEntry(int index, String name, String type, FileOffset offset, FileOffset length)
        : index(index), name(std::move(name)), type(std::move(type)), offset(offset), length(length) {}

    int index; // from 1 on; -1 for the whole drive
    String name;
    String type;
    FileOffset offset; // in bytes
    FileOffset length; // in bytes; 0 for the whole drive

    PartitionBootMethod bootMethod = PartitionBootMethod::None;
    /// Opens the boot code or the boot file, which takes over the drive's file. Null if there is none.
    std::unique_ptr<File> (*bootFileOpener)(std::unique_ptr<File> device, const BootData& bootData) = nullptr;
    BootData bootData;
    /// Mounts the volume of partition `index`, borrowing the drive's file, or throws an `Exception`.
    /// Null unless the partition holds a volume.
    std::unique_ptr<FileSystem> (*createFileSystem)(File* device, int index) = nullptr;
    std::uint64_t bootAddress = 0;
    std::uint64_t bootEntry = 0;
};

/// On its own, the map of a drive that has none. The drive's file is read during construction only.
class PartitionMap : public Object {
public:
    PartitionMap(File* f, unsigned blockSize);

    virtual String& getType(String& s) const { return s = "raw"; }
    /// `PartitionEntry` elements. The first stands for the whole drive.
    const Array* getPartitions() const { return &partitions; }
    /// The entry at a position of `getPartitions`, or null.
    const PartitionEntry* getPartition(int position) const;

protected:
    PartitionEntry* addPartition(int index, String name, String type, FileOffset offset, FileOffset length);

    Array partitions{true, 4};
    File* file;
    unsigned blockSize;
};

// These two throw an `Exception` when the drive has no such map.
class PartitionMapApple : public PartitionMap {
public:
    PartitionMapApple(File* f, unsigned blockSize);
    String& getType(String& s) const override { return s = "apple"; }
};

class PartitionMapFDisk : public PartitionMap {
public:
    PartitionMapFDisk(File* f, unsigned blockSize);
    String& getType(String& s) const override { return s = "fdisk"; }
};

/// Probes the drive. Whatever it holds, there is a map.
std::unique_ptr<PartitionMap> partitions_get_map(File* f, unsigned blockSize);

std::unique_ptr<File> openAppleBootCode(std::unique_ptr<File> device, const BootData& bootData);

} // namespace vexmir
