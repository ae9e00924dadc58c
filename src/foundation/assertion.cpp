#include "foundation/assertion.h"

#include "foundation/sys_process.h"

#include <csignal>
#include <cstdio>

namespace vexmir {

void kz_assert_failed(const char* file, int line, const char* expr) {
    std::fprintf(stderr, "in file %s, line %d: assertion failed: %s\n", file, line, expr);
    std::fputs("sending SIGTRAP...", stderr);
    std::raise(SIGTRAP);
    sys_exit(1);
}

void kz_assert_failed(SourceSite site, const char* expr) {
    kz_assert_failed(site.module().c_str(), site.line, expr);
}

} // namespace vexmir
