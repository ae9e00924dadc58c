/*
 * Builds the path of a volume's blessed folder by climbing from it to the root, with the
 * subclasses supplying that folder and its threads.
 */
#include "firmware/volumes/mac_file_system.h"

#include "firmware/volumes/apple_partition.h"

namespace vexmir {
namespace {

constexpr std::uint32_t kRootFolder = 2;
constexpr int kDeepestFolder = 200;

} // namespace

MacFileSystem::MacFileSystem(File* f, int index) : FileSystem(f), mDevice(locateVolume(f, index)) {}

bool MacFileSystem::getBlessedPath(String& path) {
    mDevice.beginOperation();
    path = "/";
    std::uint32_t folder = blessedFolder();
    // Damaged threads could form a ring, so the climb is bounded.
    for (int depth = 0; folder != kRootFolder && depth < kDeepestFolder; ++depth) {
        std::optional thread = findThread(folder);
        if (!thread)
            return false;
        thread->name.translate("/", ":");
        // A folder A inside B turns "/" into "/A/" and then "/B/A/".
        path.prepend("/" + thread->name);
        folder = thread->parent;
    }
    return folder == kRootFolder;
}

} // namespace vexmir
