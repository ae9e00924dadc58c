/*
 * Chooses between the two ways to a boot file and runs the loader that fits. A forced boot takes a
 * host file from the configuration and tries the loaders in turn; otherwise the partition chosen
 * in the boot menu decides the loader. Both ways end in `reported`, which logs a failure and
 * passes the result on.
 */
#include "firmware/boot/promboot.h"

#include "config/config_parser.h"
#include "firmware/boot/boot_menu.h"
#include "firmware/boot/loaders.h"
#include "firmware/prom.h"
#include "firmware/prom_log.h"
#include "firmware/tree/device_tree.h"
#include "firmware/tree/disk_node.h"
#include "foundation/local_file.h"

namespace vexmir {
namespace {

/// Lets a forced program believe that it came from the configured "device:partition,file".
void adoptConfiguredBootPath() {
    // If the path leads to no node, both boot globals keep their values.
    const PromNode* node = findDevice(gPromBootPath.view());
    if (!node)
        return;
    gBootNodeID = node->getPHandle();

    String device, arguments, partition, file;
    // "disk0:3,file" is split into "disk0" and "3,file", then into "3" and "file"; only the 3 is
    // used. Without a valid number `gBootPartNum` stays as it is.
    gPromBootPath.leftSplit(':', device, arguments);
    arguments.leftSplit(',', partition, file);
    if (std::uint32_t number = 0; partition.toInt32(number, 10))
        gBootPartNum = static_cast<int>(number);
}

/// The loaders speak only in the window, which is gone by the time anyone would read it.
bool reported(bool loaded, const String& source) {
    if (!loaded)
        kPromLog.warning("couldn't load '%y'.\n", &source);
    return loaded;
}

bool loadForcedFile() {
    if (!gConfig->haveKey("prom_loadfile"))
        kPromLog.fatal("bootmethod is 'force', but no prom_loadfile defined\n");
    const String path = gConfig->getConfigString("prom_loadfile");
    adoptConfiguredBootPath();

    LocalFile file(path, AccessRead, FileOpenExisting);
    return reported(mapped_load_any(file), path);
}

bool loadFromPartition() {
    const std::optional<BootChoice> choice = prom_user_boot_partition();
    if (!choice) {
        kPromLog.warning("Can't boot a partition.\n"
                         "Try bootmethod 'force' and specify a 'prom_loadfile' in your config-file...\n");
        return false;
    }
    // Boot code is placed by the addresses from its partition entry; any other choice is read as a
    // boot script.
    const bool loaded = choice->direct ? mapped_load_direct(*choice->file, choice->loadAddress, choice->entry)
                                       : mapped_load_chrp(*choice->file);
    return reported(loaded, choice->name);
}

} // namespace

bool prom_load_boot_file() {
    return gPromBootMethod == PromBootMethod::Force ? loadForcedFile() : loadFromPartition();
}

} // namespace vexmir
