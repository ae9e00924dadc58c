// Runs the real ppc program, for the whole-machine tests.
#pragma once

#include "support/process.h"
#include "support/scratch_directory.h"

namespace vexmir {

inline const Environment kHeadless{{"SDL_VIDEODRIVER", "dummy"}};

/// The emulator, running in `directory` with `configuration` as the text of its file "machine.conf".
class PpcProcess : public Process {
public:
    PpcProcess(const ScratchDirectory& directory, std::string_view configuration,
               const Environment& environment = kHeadless)
        : Process({VEXMIR_PPC, directory.write("machine.conf", configuration)}, directory.path(),
                  environment) {}
};

/// The path of a guest or image that the build made for these tests.
inline std::string builtFile(std::string_view name) { return VEXMIR_BUILT_FILES "/" + std::string(name); }

/// Configuration lines that boot a host file directly.
inline std::string forceBoot(const std::string& path) {
    return "prom_bootmethod = \"force\"\nprom_loadfile = \"" + path + "\"\n";
}

/// What a guest running in `directory` has written with report() (support/guest/report.h).
inline std::string guestReport(const ScratchDirectory& directory) {
    const std::string nvram = directory.read("nvram");
    return nvram.substr(0, nvram.find('\0'));
}

} // namespace vexmir
