/*
 * Hands out page-aligned memory areas from mmap and records each size by start address, because
 * munmap needs the size and the caller passes only a pointer. A mutex guards the record.
 */
#include "foundation/sys_memory.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>

#include <sys/mman.h>

namespace vexmir {
namespace {

constexpr std::size_t kPageSize = 4096;

std::mutex gAreasGuard;
std::map<std::uintptr_t, std::size_t> gAreaSizes; // by start address

} // namespace

void* sys_alloc_read_write_execute(int size) {
    // Rounds up to whole pages: 5000 gives 8192. A size of 0 or less gives 0, which mmap refuses,
    // so the result is null.
    const std::size_t rounded = size > 0 ? (size + kPageSize - 1) / kPageSize * kPageSize : 0;
    void* area = mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const auto id = reinterpret_cast<std::uintptr_t>(area);
    std::fprintf(stderr, "create_area(, , , %d, , ) = 0x%08lx\n", static_cast<int>(rounded), id);
    if (area == MAP_FAILED)
        return nullptr;
    const std::lock_guard guard(gAreasGuard);
    gAreaSizes[id] = rounded;
    return area;
}

void sys_free_read_write_execute(void* p) {
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    const std::lock_guard guard(gAreasGuard);
    for (const auto& [start, size] : gAreaSizes) {
        // The subtraction is unsigned, so an address below `start` wraps to a huge value and fails
        // the test. Any address inside an area releases all of it, and an unknown one is ignored.
        if (address - start < size) {
            munmap(reinterpret_cast<void*>(start), size);
            // Erasing invalidates `start` and `size`, so munmap comes first and the loop ends
            // here.
            gAreaSizes.erase(gAreaSizes.find(start));
            return;
        }
    }
}

int sys_get_free_mem() { return 0; }

} // namespace vexmir
