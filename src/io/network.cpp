/*
 * Declares the card's two configuration keys and ends start-up if the card is switched on; with
 * the default of 0, nothing happens and no device is added.
 */
#include "io/network.h"

#include "config/config_parser.h"
#include "foundation/log.h"

namespace vexmir {
namespace {

constexpr Log log{"IO/3c90x"};

constexpr const char* kInstalledKey = "pci_3c90x_installed";

} // namespace

void _3c90x_init_config() {
    gConfig->acceptConfigEntryIntDef(kInstalledKey, 0);
    gConfig->acceptConfigEntryString("pci_3c90x_mac", false);
}

void _3c90x_init() {
    if (gConfig->getConfigInt(kInstalledKey) != 0)
        log.fatal("network can't be used on your system (Not supported on Windows e.g.?)\n");
}

} // namespace vexmir
