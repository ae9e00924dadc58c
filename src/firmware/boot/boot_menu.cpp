/*
 * Finds the partitions of the CD and disk drives, lets one be chosen and opens its boot file. Each
 * round rebuilds the list, prints it and takes a number, either 1 automatically or one typed by
 * the user. A choice that cannot be used leads to another round, and `gPromBootMethod` is set to
 * Select before the first attempt, so that round asks. A usable one is published in /chosen and in
 * the boot globals, and its open file passes to the caller inside the `BootChoice`.
 */
#include "firmware/boot/boot_menu.h"

#include "display/display.h"
#include "firmware/boot/promboot.h"
#include "firmware/prom.h"
#include "firmware/prom_log.h"
#include "firmware/tree/device_tree.h"
#include "firmware/tree/disk_node.h"
#include "firmware/volumes/partition_map.h"
#include "io/ide/ide.h"

#include <algorithm>
#include <array>
#include <climits>

namespace vexmir {
namespace {

constexpr int kMenuColours = 0x8608, kLoaderColours = 0x8108;
// 67108864 bytes; a file of exactly this size is still accepted.
constexpr FileOffset kLargestBootFile = 64 << 20;
/// The ADB codes of the keys 0 to 9.
constexpr std::array<std::uint32_t, 10> kDigitKeys{29, 18, 19, 20, 21, 23, 22, 26, 28, 25};

/// One line of the menu.
struct BootRec : Object {
    BootRec(PromNodeDisk* node, const PartitionEntry* partition, int index, const char* name)
        : node(node), partition(partition), index(index), name(name) {}

    // Both pointers are borrowed: the record never frees them, so the node and its partition entry
    // have to outlive the list.
    PromNodeDisk* node;
    const PartitionEntry* partition;
    int index;   // in the drive's list, which starts with the whole drive
    String name; // the drive's alias
};

// The order of the aliases decides what boots automatically: a bootable CD comes before any disk.
// The list is emptied first, so one list can serve every round.
void collect_boot_partitions(Array* list, bool onlyBootable) {
    list->delAll();
    for (const char* alias : {"cdrom0", "cdrom1", "disk0", "disk1"}) {
        auto* node = dynamic_cast<PromNodeDisk*>(findDevice(alias));
        // An alias that leads to no disk node is passed over.
        if (!node)
            continue;
        for (int index = 0; const PartitionEntry* partition = node->partition(index); ++index) {
            if (!onlyBootable || partition->bootMethod != PartitionBootMethod::None)
                list->insert(new BootRec(node, partition, index, alias));
        }
    }
}

bool isInteractive() { return gPromBootMethod == PromBootMethod::Select; }

void showList(const Array& list, bool onlyBootable) {
    if (isInteractive())
        gDisplay->printf("Which partition do you want to boot?\n");
    if (onlyBootable) {
        gDisplay->printf("\n%d bootable partition(s) found:\n", list.count());
        if (isInteractive())
            gDisplay->printf("     0. Show all (even unbootable)\n");
    } else {
        gDisplay->printf("\n%d partition(s) found:\n", list.count());
        gDisplay->printf("     0. Show only bootable\n");
    }
    int number = 0;
    // Lines are numbered from 1, because 0 switches between the two lists.
    for (const BootRec* line : list.elements<BootRec>())
        gDisplay->printf("    %2d. partition %d of '%y' (%s/%s)\n", ++number, line->index, &line->name,
                         line->partition->name.c_str(), line->partition->type.c_str());
}

std::uint32_t waitForKey() {
    DisplayEvent event;
    do
        gDisplay->getSyncEvent(event);
    while (!event.isKeyPress());
    return event.key.keycode;
}

/// Nothing for Escape. A digit that would make the number too large is ignored.
std::optional<int> askForNumber() {
    gDisplay->printf("\nYour choice (ESC abort):");
    // Return without any digit gives 0, and so switches the list.
    for (int choice = 0;;) {
        // The line is erased and written again each time, so that no old digits remain after
        // Backspace has set the number to 0.
        gDisplay->printf("\r\033[0K\rYour choice (ESC abort): %d", choice);
        gDisplay->displayShow();
        const std::uint32_t key = waitForKey();
        if (key == kAdbReturn)
            return choice;
        if (key == kAdbEscape)
            return std::nullopt;

        // A key's place in the table is its digit: 29 is found at 0, 18 at 1. Any other key gives
        // 10, which the test below rejects.
        const int digit = std::ranges::find(kDigitKeys, key) - kDigitKeys.begin();
        if (key == kAdbBackspace)
            choice = 0;
        else if (digit < 10 && choice <= (INT_MAX - digit) / 10)
            choice = choice * 10 + digit;
    }
}

/// The boot file of line `number`. Null, after saying why, if the user has to choose again.
std::unique_ptr<File> openLine(const BootRec* line, int number) {
    if (!line) {
        gDisplay->printf("\nInvalid choice, try again.\n");
        return nullptr;
    }
    const PartitionEntry& partition = *line->partition;
    // Only the full list can lead here, as the other one leaves such partitions out.
    if (partition.bootMethod == PartitionBootMethod::None) {
        gDisplay->printf("This partition is not bootable!\n");
        return nullptr;
    }

    gDisplay->printf("\nBooting %d: '%y:%d'...\n", number, &line->name, line->index);
    // The opener gets the raw file of the whole drive, not of the partition, and takes ownership
    // of it.
    std::unique_ptr<File> drive(ide_get_config(line->node->position())->device->promGetRawFile());
    std::unique_ptr<File> file = partition.bootFileOpener(std::move(drive), partition.bootData);
    if (!file)
        kPromLog.fatal("can't open boot file\n");
    if (const FileOffset size = file->getSize(); size > kLargestBootFile) {
        gDisplay->printf("Boot file too large. size=%qu (>64MB)\n", &size);
        return nullptr;
    }
    return file;
}

BootChoice publish(const BootRec& line, std::unique_ptr<File> file) {
    // A configured "bootpath" is there already, and stays.
    if (PromNode* chosen = findDevice("/chosen")) {
        const String path = String::format("%s:%d,BootX", line.node->path().c_str(), line.index);
        chosen->addProp(std::make_unique<PromPropString>("bootpath", path.view()));
    }
    gBootPartNum = line.index;
    gBootNodeID = line.node->getPHandle();
    gDisplay->setAnsiColor(kLoaderColours);

    // The size has to be read before the return statement: its initialisers run in order, and
    // `file` is already moved from when `.size` is set.
    const FileOffset size = file->getSize();
    return {.name = String::format("%y:%d", &line.name, line.index),
            .file = std::move(file),
            .size = size,
            .direct = line.partition->bootMethod == PartitionBootMethod::BootCode,
            .loadAddress = static_cast<std::uint32_t>(line.partition->bootAddress),
            .entry = static_cast<std::uint32_t>(line.partition->bootEntry)};
}

} // namespace

std::optional<BootChoice> prom_user_boot_partition() {
    gDisplay->setAnsiColor(kMenuColours);
    gDisplay->printf("\n        PROM boot-loader\n");
    gDisplay->printf("       ==================\n\n");

    Array list(true, 4);
    for (bool onlyBootable = true;;) {
        collect_boot_partitions(&list, onlyBootable);
        showList(list, onlyBootable);
        // With an empty list the automatic 1 matches no line, so `openLine` reports an invalid
        // choice and the next round asks the user.
        const std::optional<int> choice = isInteractive() ? askForNumber() : 1;
        if (!choice)
            return std::nullopt;
        if (*choice == 0) {
            gDisplay->printf("\n\n");
            onlyBootable = !onlyBootable;
            continue;
        }

        // The automatic choice is tried only once.
        gPromBootMethod = PromBootMethod::Select;
        const auto* line = static_cast<const BootRec*>(list[*choice - 1]);
        if (std::unique_ptr<File> file = openLine(line, *choice))
            return publish(*line, std::move(file));
    }
}

} // namespace vexmir
