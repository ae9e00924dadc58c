// The boot-file loaders. Each announces itself on the console, copies a program into guest RAM and
// sets the registers that it starts with. A file of another kind or a faulty one gives false; pages
// that were claimed by then stay claimed.
#pragma once

#include "foundation/stream.h"

#include <cstdint>

namespace vexmir {

bool mapped_load_elf(File& f);
/// The image starts at `offset` in the file.
bool mapped_load_xcoff(File& f, FileOffset offset);
/// A boot script, which names another file or is followed by an XCOFF image.
bool mapped_load_chrp(File& f);
/// The boot code of an Apple partition.
bool mapped_load_direct(File& f, std::uint32_t loadAddress, std::uint32_t entry);

/// Tries ELF, XCOFF and boot script, in this order.
bool mapped_load_any(File& f);

// These two read host files. No boot method uses them.
bool mapped_load_flat(const char* path, std::uint32_t offset, std::uint32_t length, std::uint32_t loadAddress,
                      std::uint32_t entry);
bool mapped_load_mach_o(const char* path);

} // namespace vexmir
