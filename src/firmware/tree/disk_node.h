// An IDE drive in the device tree. Its open arguments, "[partition][,path]", choose between a raw
// partition and a file on it. The firmware only reads.
#pragma once

#include "firmware/tree/prom_node.h"
#include "foundation/stream.h"

#include <map>

namespace vexmir {

class FileSystem;
class PartitionEntry;
class PartitionMap;

// Where the machine was booted from, which is where a path without a partition number leads.
// Both are -1 until the boot code has chosen.
extern int gBootPartNum;
extern std::uint32_t gBootNodeID;

class PromNodeDisk : public PromNode {
public:
    /// Reads the partition map of the drive at IDE position 0 or 1.
    PromNodeDisk(std::string_view name, int position);
    ~PromNodeDisk() override;

    std::unique_ptr<PromInstance> createInstance(const String& args) override;

    int position() const { return mPosition; }
    /// Entry 0 is the whole drive. Null for a number that the map does not have.
    const PartitionEntry* partition(int number) const;

private:
    std::unique_ptr<File> openFile(int number, const String& path);
    FileSystem* fileSystem(int number);

    int mPosition;
    std::unique_ptr<PartitionMap> mPartitions;
    std::unique_ptr<File> mRawFile;
    /// By partition number. They read through `mRawFile`, so they must go first.
    std::map<int, std::unique_ptr<FileSystem>> mFileSystems;
};

class PromInstanceDiskFile : public PromInstance {
public:
    PromInstanceDiskFile(PromNode* node, std::unique_ptr<File> file)
        : PromInstance(node), mFile(std::move(file)) {}

    void callMethod(const char* method, prom_args* call) override;
    std::uint32_t read(std::uint32_t ea, std::uint32_t len) override;
    std::uint32_t seek(std::uint32_t hi, std::uint32_t lo) override;
    std::uint32_t write(std::uint32_t ea, std::uint32_t len) override;

    File& file() const { return *mFile; }

private:
    std::unique_ptr<File> mFile;
};

class PromInstanceDiskPart : public PromInstance {
public:
    /// A number that names no partition stands for the whole drive.
    PromInstanceDiskPart(PromNodeDisk* node, int partition);

    void callMethod(const char* method, prom_args* call) override;
    std::uint32_t read(std::uint32_t ea, std::uint32_t len) override;
    std::uint32_t seek(std::uint32_t hi, std::uint32_t lo) override;
    std::uint32_t write(std::uint32_t ea, std::uint32_t len) override;

private:
    int mDrivePosition;
    // Byte offsets on the drive: where the partition begins, and where the next read does.
    std::uint64_t mStart = 0;
    std::uint64_t mOffset = 0;
};

} // namespace vexmir
