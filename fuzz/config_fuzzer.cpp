// Configuration text.
#include "harness.h"

#include "config/config_parser.h"
#include "foundation/memory_file.h"

namespace vexmir {

void fuzz_one(FuzzInput input) {
    ConfigParser config;
    config.acceptConfigEntryInt("n", true);
    config.acceptConfigEntryString("s", false);
    config.acceptConfigEntryIntDef("memory_size", 1);
    config.acceptConfigEntryStringDef("nvram_file", "nvram");

    const auto text = input.rest();
    ConstMemMapFile file(text.data(), text.size());
    config.load(file);
    config.getConfigInt("n");
    config.getConfigString("s");
}

} // namespace vexmir
