// Choosing the partition to boot from, automatically or in a menu on the console.
#pragma once

#include "foundation/stream.h"

#include <memory>
#include <optional>

namespace vexmir {

struct BootChoice {
    String name; // as in "disk0:3"
    std::unique_ptr<File> file;
    FileOffset size = 0;
    /// The file is Apple boot code, with the two addresses below, rather than a boot script.
    bool direct = false;
    std::uint32_t loadAddress = 0;
    std::uint32_t entry = 0;
};

/// Takes the first bootable partition, or asks if the boot method says so or that one is of no use.
/// The choice is published in /chosen. Nothing when the user presses Escape.
std::optional<BootChoice> prom_user_boot_partition();

} // namespace vexmir
