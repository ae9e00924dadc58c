#include "harness.h"

#include "foundation/exception.h"
#include "foundation/sys_process.h"

#include <csignal>
#include <cstdlib>
#include <memory>

namespace vexmir {

// The linker takes this one and leaves the foundation's in its archive.
void sys_exit(int) { throw FatalExit{}; }

} // namespace vexmir

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A failed assertion raises SIGTRAP, which libFuzzer would die of without saving the input.
    std::signal(SIGTRAP, [](int) { std::abort(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        vexmir::fuzz_one(vexmir::FuzzInput({data, size}));
    } catch (vexmir::Exception* thrown) {
        const std::unique_ptr<vexmir::Exception> error(thrown);
    } catch (const vexmir::FatalExit&) {
    }
    return 0;
}
