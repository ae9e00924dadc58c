// Page-aligned host memory.
#pragma once

namespace vexmir {

/// Maps `size` bytes, rounded up to whole pages, for reading and writing; null on failure.
/// Despite the name it is not executable: an interpreter has no need of that.
void* sys_alloc_read_write_execute(int size);
/// Unmaps the area that holds `p`.
void sys_free_read_write_execute(void* p);

/// Always 0: this host reports no figure.
int sys_get_free_mem();

} // namespace vexmir
