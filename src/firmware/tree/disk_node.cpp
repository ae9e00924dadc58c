/*
 * Lets a client open an IDE drive, either as raw bytes counted from the start of a partition or as
 * one file on its file system. createInstance parses the open arguments and picks the kind of
 * instance; both kinds read through the same chunked copy into guest memory and refuse to write.
 * The partition map is read once, when the node is made, while volumes are mounted on first use
 * and kept by partition number. A path without a partition number works only after the boot
 * partition and boot node have been set.
 */
#include "firmware/tree/disk_node.h"

#include "firmware/guest_memory.h"
#include "firmware/prom_log.h"
#include "firmware/volumes/partition_map.h"
#include "foundation/exception.h"
#include "io/ide/ide.h"

#include <algorithm>
#include <cctype>

namespace vexmir {

int gBootPartNum = -1;
// Converts to 0xffffffff, which openFile compares with the node's phandle.
std::uint32_t gBootNodeID = -1;

namespace {

IDEDevice& driveAt(int position) { return *ide_get_config(position)->device; }

// Partition 0 means the whole drive if the path is empty, and the boot partition if there is one.
struct OpenArguments {
    int partition = 0;
    String path;
};

// "3,a/b" gives partition 3 and path a/b, "3" gives partition 3 and no path, and "a/b" gives
// partition 0 and path a/b. Without a comma, the first character decides: a digit means a number,
// anything else a path. A number that cannot be converted counts as 0.
OpenArguments parseArguments(const String& args) {
    String number, path;
    if (!args.leftSplit(',', number, path) && !std::isdigit(static_cast<unsigned char>(args[0])))
        std::swap(number, path);
    std::uint32_t partition = 0;
    return {number.toInt32(partition) ? static_cast<int>(partition) : 0, path};
}

/// Two leading separators stand for the blessed folder.
String resolvePath(FileSystem& volume, String path) {
    // Done first, so that two backslashes are recognised as well as two slashes.
    path.translate("\\", "/");
    if (!path.view().starts_with("//"))
        return path;
    String blessed;
    // Both separators are cut off and none is put back, so the blessed path must be one that a
    // name can follow directly. Without a blessed folder the result is empty.
    return volume.getBlessedPath(blessed) ? blessed + path.view().substr(2) : String();
}

/// Fills the guest's buffer from `source(bytes, count)` until that gives less than it was asked for.
/// The part of the buffer beyond the data is never touched, so it need not be mapped.
template <typename Source>
std::uint32_t readIntoGuest(std::uint32_t ea, std::uint32_t len, Source source) {
    // A fixed buffer keeps the host memory small whatever length the guest asks for.
    std::array<unsigned char, 0x8000> chunk;
    std::uint32_t total = 0;
    // For a `len` of 0x9000 the source is asked for 0x8000 and then 0x1000 bytes. If it gives just
    // 0x500 the second time, those are still stored and the total is 0x8500.
    while (total < len) {
        const std::uint32_t wanted = std::min<std::uint32_t>(len - total, chunk.size());
        const std::uint32_t got = source(chunk.data(), wanted);
        prom_ea_write(ea + total, {reinterpret_cast<const char*>(chunk.data()), got});
        total += got;
        if (got < wanted)
            break;
    }
    return total;
}

/// Host files and HFS files accept any position, so one beyond the end is caught here. The file is
/// still moved there: a client that ignores the result reads nothing, rather than the wrong data.
std::uint32_t seekResult(FileOffset position, FileOffset size) { return position <= size ? 0 : kPromFailure; }

} // namespace

PromNodeDisk::PromNodeDisk(std::string_view name, int position) : PromNode(name), mPosition(position) {
    IDEDevice& drive = driveAt(position);
    // Lives only until the constructor returns, so the map must not hold on to it. The volumes get
    // a raw file of their own in fileSystem.
    const std::unique_ptr<File> file(drive.promGetRawFile());
    mPartitions = partitions_get_map(file.get(), drive.getBlockSize());
}

// Defined here because the header only declares FileSystem and PartitionMap, and deleting them
// needs the full types.
PromNodeDisk::~PromNodeDisk() = default;

const PartitionEntry* PromNodeDisk::partition(int number) const { return mPartitions->getPartition(number); }

std::unique_ptr<PromInstance> PromNodeDisk::createInstance(const String& args) {
    const OpenArguments wanted = parseArguments(args);
    if (wanted.path.isEmpty())
        return std::make_unique<PromInstanceDiskPart>(this, wanted.partition);
    // A file that cannot be opened gives a null instance, so the open fails as a whole.
    std::unique_ptr<File> file = openFile(wanted.partition, wanted.path);
    return file ? std::make_unique<PromInstanceDiskFile>(this, std::move(file)) : nullptr;
}

std::unique_ptr<File> PromNodeDisk::openFile(int number, const String& path) {
    // gBootPartNum is a number on the boot drive, so on another drive it would pick an unrelated
    // partition.
    if (number == 0 && getPHandle() != gBootNodeID) {
        kPromLog.warning("can't determine boot partition number\n");
        return nullptr;
    }
    FileSystem* volume = fileSystem(number == 0 ? gBootPartNum : number);
    if (!volume) {
        kPromLog.warning("can't instantiate file system\n");
        return nullptr;
    }
    return volume->open(resolvePath(*volume, path));
}

FileSystem* PromNodeDisk::fileSystem(int number) {
    const PartitionEntry* entry = partition(number);
    if (!entry || !entry->createFileSystem)
        return nullptr;
    // Made once and shared by the volumes of this node, which go on reading through it.
    if (!mRawFile)
        mRawFile.reset(driveAt(mPosition).promGetRawFile());
    // Creates an empty slot on first use. A failed mount leaves it null, so null is returned and
    // the next open tries again.
    std::unique_ptr<FileSystem>& volume = mFileSystems[number];
    try {
        if (!volume)
            volume = entry->createFileSystem(mRawFile.get(), number);
    } catch (Exception* thrown) {
        // It mounted at start-up, but the guest may have written to the disk, or the CD been changed.
        const std::unique_ptr<Exception> error(thrown);
    }
    return volume.get();
}

void PromInstanceDiskFile::callMethod(const char* method, prom_args* /*call*/) {
    kPromLog.fatal("diskFile:%s not impl.\n", method);
}

std::uint32_t PromInstanceDiskFile::read(std::uint32_t ea, std::uint32_t len) {
    return readIntoGuest(ea, len, [this](unsigned char* bytes, unsigned n) { return mFile->read(bytes, n); });
}

std::uint32_t PromInstanceDiskFile::seek(std::uint32_t hi, std::uint32_t lo) {
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined. With `hi` 1 and
    // `lo` 0x10 the position is 0x100000010.
    const FileOffset position = FileOffset{hi} << 32 | lo;
    try {
        mFile->seek(position);
        return seekResult(position, mFile->getSize());
    } catch (IOException* thrown) {
        // Exceptions are thrown as pointers here, so the handler has to take ownership to free
        // them.
        const std::unique_ptr<IOException> error(thrown);
        return kPromFailure;
    }
}

std::uint32_t PromInstanceDiskFile::write(std::uint32_t /*ea*/, std::uint32_t /*len*/) {
    kPromLog.warning("will not write to disk file..\n");
    return 0;
}

PromInstanceDiskPart::PromInstanceDiskPart(PromNodeDisk* node, int partition)
    : PromInstance(node), mDrivePosition(node->position()) {
    if (const PartitionEntry* entry = node->partition(partition))
        mStart = mOffset = entry->offset;
}

void PromInstanceDiskPart::callMethod(const char* method, prom_args* call) {
    auto& a = call->args;
    const std::string_view name = method;
    if (name == "block-size") {
        // args[0] and args[1] hold the method and the ihandle. This method takes no more
        // arguments, so its results start at args[2].
        a[2] = 0;
        a[3] = ide_get_config(mDrivePosition)->bytesPerSector;
    } else if (name == "dma-alloc") {
        // Nothing is allocated, since reads go through a host buffer; the answer is fixed, and
        // "dma-free" has nothing to release.
        a[5] = 0;
        a[6] = 1;
    } else if (name == "dma-free") {
        a[6] = 0;
    } else {
        kPromLog.fatal("partDisk:%s not impl.\n", method);
    }
}

std::uint32_t PromInstanceDiskPart::read(std::uint32_t ea, std::uint32_t len) {
    // The drive has one position, which other instances and the mounted volumes move too.
    IDEDevice& drive = driveAt(mDrivePosition);
    if (!drive.promSeek(mOffset))
        return 0;
    const std::uint32_t count = readIntoGuest(
        ea, len, [&drive](unsigned char* bytes, unsigned n) { return drive.promRead(bytes, n); });
    // Advances by what was delivered, so the next read continues there even after a short one.
    mOffset += count;
    return count;
}

std::uint32_t PromInstanceDiskPart::seek(std::uint32_t hi, std::uint32_t lo) {
    if (hi != 0)
        kPromLog.fatal("seek > 2^32 not impl\n");
    IDEDevice& drive = driveAt(mDrivePosition);
    // `lo` counts from the start of the partition: with mStart 0x8000, a seek to 0x200 leads to
    // 0x8200. The offset is kept even if the drive refuses it, and the next read tries it again.
    mOffset = mStart + lo;
    if (!drive.promSeek(mOffset))
        return kPromFailure;
    // Widened before the multiplication, as the size of a drive in bytes can exceed 32 bits. The
    // limit is the end of the whole drive.
    return seekResult(mOffset, FileOffset{drive.getBlockCount()} * drive.getBlockSize());
}

std::uint32_t PromInstanceDiskPart::write(std::uint32_t /*ea*/, std::uint32_t /*len*/) {
    kPromLog.warning("will not write to part disk..\n");
    return 0;
}

} // namespace vexmir
