/*
 * Sets up the emulated firmware from the configuration and takes it down again. prom_init_config
 * declares the settings and must run before prom_init, which reads them. prom_init builds the
 * device tree, adds the boot settings and the graphics driver to it, and sets up the page map and
 * the heap last. An unknown boot method or a driver file that can't be read ends the process.
 */
#include "firmware/prom.h"

#include "config/config_parser.h"
#include "cpu/ppc_memory.h"
#include "firmware/prom_log.h"
#include "firmware/prom_memory.h"
#include "firmware/tree/device_tree.h"
#include "firmware/tree/disk_node.h"
#include "foundation/exception.h"
#include "foundation/local_file.h"

namespace vexmir {

PromBootMethod gPromBootMethod = PromBootMethod::Auto;
String gPromBootPath;

namespace {

constexpr const char* kBootMethodKey = "prom_bootmethod";
constexpr const char* kBootPathKey = "prom_env_bootpath";
constexpr const char* kBootArgsKey = "prom_env_bootargs";
constexpr const char* kMachArgsKey = "prom_env_machargs";
constexpr const char* kLoadFileKey = "prom_loadfile";
constexpr const char* kGraphicsDriverKey = "prom_driver_graphic";

PromBootMethod configuredBootMethod() {
    const String method = gConfig->getConfigString(kBootMethodKey);
    if (method == "auto")
        return PromBootMethod::Auto;
    if (method == "select")
        return PromBootMethod::Select;
    if (method == "force")
        return PromBootMethod::Force;
    kPromLog.fatal("unknown bootmethod '%y'\n", &method);
}

void publishEnvironment() {
    PromNode* chosen = findDevice("/chosen");
    const auto publish = [chosen](const char* name, const String& value) {
        chosen->addProp(std::make_unique<PromPropString>(name, value.view()));
    };
    // Emptied first, so that a path from an earlier prom_init does not outlive a configuration
    // without one. In that case the "bootpath" property is left out as well, while the other two
    // are set regardless.
    gPromBootPath.clear();
    if (gConfig->haveKey(kBootPathKey)) {
        gPromBootPath = gConfig->getConfigString(kBootPathKey);
        publish("bootpath", gPromBootPath);
    }
    publish("bootargs", gConfig->getConfigString(kBootArgsKey));
    publish("machargs", gConfig->getConfigString(kMachArgsKey));
}

std::string readGraphicsDriver(const String& path) {
    try {
        LocalFile file(path);
        // A client could not take more than that; a disk image named by mistake stays unread.
        if (file.getSize() > gMemorySize)
            kPromLog.fatal("%s: %y is larger than the machine's memory\n", kGraphicsDriverKey, &path);
        std::string bytes(file.getSize(), '\0');
        file.readx(bytes.data(), bytes.size());
        return bytes;
    } catch (Exception* thrown) {
        // The exception arrives as a pointer that this handler owns; the unique_ptr deletes it.
        const std::unique_ptr<Exception> error(thrown);
    }
    kPromLog.fatal("%s: can't open %y\n", kGraphicsDriverKey, &path);
}

void attachGraphicsDriver() {
    std::string driver = readGraphicsDriver(gConfig->getConfigString(kGraphicsDriverKey));
    PromNode* screen = findDevice("screen");
    if (!screen)
        kPromLog.fatal("'screen' package not found.\n");
    screen->addProp(std::make_unique<PromPropMemory>("driver,AAPL,MacOS,PowerPC", std::move(driver)));
}

} // namespace

void prom_init_config() {
    gConfig->acceptConfigEntryStringDef(kBootMethodKey, "auto");
    // Has no default, so publishEnvironment asks haveKey before it reads the value.
    gConfig->acceptConfigEntryString(kBootPathKey, false);
    gConfig->acceptConfigEntryStringDef(kBootArgsKey, "");
    gConfig->acceptConfigEntryStringDef(kMachArgsKey, "");
    gConfig->acceptConfigEntryString(kLoadFileKey, false);
    gConfig->acceptConfigEntryStringDef(kGraphicsDriverKey, "");
}

void prom_init() {
    // Comes first because the steps below look up nodes in the tree. The heap stands only after
    // prom_mem_init, so no step before that may call prom_mem_malloc.
    prom_init_device_tree();
    gPromBootMethod = configuredBootMethod();
    gBootPartNum = -1;
    gBootNodeID = -1;
    publishEnvironment();
    if (gConfig->haveKey(kGraphicsDriverKey))
        attachGraphicsDriver();
    prom_mem_init();
}

// Afterwards no page can be claimed or found free. prom_mem_done drops only the page map; it does
// not unmap the heap's window.
void prom_done() {
    prom_done_device_tree();
    prom_mem_done();
}

void prom_quiesce() { prom_done(); }

} // namespace vexmir
