// Address translation: BATs, segment registers and the hashed page table. There is no TLB; every
// data access reads the guest's page table afresh.
#pragma once

#include "cpu/access_result.h"

#include <cstdint>

namespace vexmir {

/// Flags of `ppc_effective_to_physical`.
namespace Access {
inline constexpr int Read = 0x01;
inline constexpr int Write = 0x02;
inline constexpr int Fetch = 0x04;
inline constexpr int Probe = 0x10; ///< give kAccessImpossible in place of an exception
/// With Probe, for the debugger: leave no trace in the machine, and never end the process.
inline constexpr int Inspect = 0x08;
} // namespace Access

/// Sets the page's referenced bit, and for a write its changed bit.
AccessResult ppc_effective_to_physical(std::uint32_t ea, int flags, std::uint32_t& pa);

/// Forgets the page that instructions are being fetched from.
void ppc_mmu_tlb_invalidate();

/// Installs a page table; false, with a message, if its size or alignment is impossible.
bool ppc_mmu_set_sdr1(std::uint32_t value, bool quiesce);

// Write upper BAT register `n` together with its mask.
void ppc_mmu_set_ibatu(unsigned n, std::uint32_t value);
void ppc_mmu_set_dbatu(unsigned n, std::uint32_t value);

/// Maps the page of `ea` to the page of `pa`; false if both of its entry groups are full.
/// An existing mapping is not looked for.
bool ppc_mmu_page_create(std::uint32_t ea, std::uint32_t pa);
/// Mappings are never taken back: this changes nothing.
bool ppc_mmu_page_free(std::uint32_t ea);

} // namespace vexmir
