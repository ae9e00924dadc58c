// The hook for broken internal invariants. Assertions stay on in every build, so outside input
// must never be able to reach one.
#pragma once

#include "foundation/source_site.h"

namespace vexmir {

/// Reports on standard error, raises SIGTRAP for a host debugger, and exits with status 1.
[[noreturn, gnu::cold]] void kz_assert_failed(const char* file, int line, const char* expr);
[[noreturn, gnu::cold]] void kz_assert_failed(SourceSite site, const char* expr);

} // namespace vexmir

#define KZ_ASSERT(expr) ((expr) ? void() : ::vexmir::kz_assert_failed({__FILE__, __LINE__}, #expr))
