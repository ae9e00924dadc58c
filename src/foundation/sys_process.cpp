#include "foundation/sys_process.h"

#include <cstdio>
#include <cstdlib>

namespace vexmir {

void sys_exit(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace vexmir
