#include "foundation/sys_process.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace vexmir {

bool sys_reserve_standard_streams() {
    // In rising order, because open() hands out the lowest free descriptor.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) != fd)
            return false;
    return true;
}

void sys_exit(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace vexmir
