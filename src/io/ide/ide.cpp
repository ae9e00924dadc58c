/*
 * Builds the drives of the IDE channel from the configuration and connects them to the shared
 * `gIDEState`. `ide_init_config` declares the keys that `ide_init` later reads to open one image
 * per installed position and then hand a controller to the PCI bus. The drive objects are owned
 * here, while `gIDEState` holds plain pointers to them, so a drive must outlive its entry there.
 */
#include "io/ide/ide.h"

#include "config/config_parser.h"
#include "foundation/exception.h"
#include "foundation/log.h"
#include "io/ide/ata_device.h"
#include "io/ide/cdrom_device.h"
#include "io/ide/ide_controller.h"
#include "io/pci/pci.h"

#include <algorithm>
#include <memory>

namespace vexmir {

IDEState gIDEState;

namespace {

constexpr Log log{"IO/IDE"};

constexpr std::array<const char*, kIDEPositions> kPositionNames{"master", "slave"};

std::array<std::unique_ptr<IDEDevice>, kIDEPositions> gDrives;

// Position 1 with the setting `image` gives `pci_ide0_slave_image`.
String configKey(int position, const char* setting) {
    return String::format("pci_ide0_%s_%s", kPositionNames[position], setting);
}

// An explicit `type` key wins over the file extension, so `disc.iso` with type `hd` becomes an ATA
// disk.
IDEProtocol configuredProtocol(int position, const String& path) {
    if (const String key = configKey(position, "type"); gConfig->haveKey(key)) {
        const String type = gConfig->getConfigString(key);
        if (type != "hd" && type != "cdrom")
            log.fatal("key '%s' must be set to 'hd' or 'cdrom'\n", key.c_str());
        return type == "hd" ? IDEProtocol::ATA : IDEProtocol::ATAPI;
    }
    if (path.view().ends_with(".img"))
        return IDEProtocol::ATA;
    if (path.view().ends_with(".iso"))
        return IDEProtocol::ATAPI;
    log.fatal("unknown disk image (file extension is neither 'img' nor 'iso').\n");
}

// Copies the geometry while the concrete type is still known, because `IDEDevice` offers no access
// to it. Whether the image opened is checked later, in `installDrive`.
std::unique_ptr<IDEDevice> makeDisk(IDEConfig& config, const String& name, const String& path) {
    auto disk = std::make_unique<ATADeviceFile>(name.c_str(), path.c_str());
    config.cylinders = disk->cylinders;
    config.heads = disk->heads;
    config.sectorsPerTrack = disk->sectorsPerTrack;
    config.lbaMode = true;
    return disk;
}

std::unique_ptr<IDEDevice> makeCDROM(const String& name, const String& path) {
    auto cdrom = std::make_unique<CDROMDeviceFile>(name.c_str());
    cdrom->setReady(cdrom->changeDataSource(path.c_str()));
    return cdrom;
}

void installDrive(int position) {
    const String imageKey = configKey(position, "image");
    if (!gConfig->haveKey(imageKey))
        throw new MsgfException("no disk image specified for ide%d %s.", 0, kPositionNames[position]);
    const String path = gConfig->getConfigString(imageKey);
    const String name = String::format("ide%d", position);

    IDEConfig& config = gIDEState.config[position];
    config.protocol = configuredProtocol(position, path);
    gDrives[position] =
        config.protocol == IDEProtocol::ATA ? makeDisk(config, name, path) : makeCDROM(name, path);
    config.device = gDrives[position].get();
    // The constructors report a failed open only through the error text, so it is checked before
    // the block size is used.
    if (const char* error = config.device->getError())
        log.fatal("%s\n", error);
    config.bytesPerSector = config.device->getBlockSize();
    config.installed = true;
}

} // namespace

void ide_init_config() {
    for (int position = 0; position < kIDEPositions; ++position) {
        gConfig->acceptConfigEntryIntDef(configKey(position, "installed"), 0);
        gConfig->acceptConfigEntryString(configKey(position, "type"), false);
        gConfig->acceptConfigEntryString(configKey(position, "image"), false);
    }
}

void ide_init() {
    // The state goes first, so that its plain pointers are gone before the drives they point to
    // are destroyed.
    gIDEState = {};
    gDrives = {};
    for (int position = 0; position < kIDEPositions; ++position) {
        if (gConfig->getConfigInt(configKey(position, "installed")))
            installDrive(position);
    }
    gIDEState.status = ide::Status::Ready;

    // With no drive there is no controller either, and `gIDEState.controller` stays null;
    // `ide_raise_interrupt` must not be called then.
    if (std::ranges::any_of(gIDEState.config, &IDEConfig::installed)) {
        auto controller = std::make_unique<IDE_Controller>();
        // The pointer has to be taken before the move, which leaves `controller` empty.
        gIDEState.controller = controller.get();
        pci_add_device(std::move(controller));
    }
}

IDEConfig* ide_get_config(int position) {
    return position >= 0 && position < kIDEPositions ? &gIDEState.config[position] : nullptr;
}

} // namespace vexmir
