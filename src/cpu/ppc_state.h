// The processor's registers. Devices, the firmware and the debugger read and write `gCPU` directly.
//
// Anything may be written before the processor starts, in a firmware call and at the debugger's
// prompt. A device, in the middle of an instruction, leaves `msr`, `dec` and the MMU alone.
#pragma once

#include <cstdint>

namespace vexmir {

inline constexpr std::uint32_t kGuestPageSize = 0x1000;
inline constexpr std::uint32_t kGuestPageMask = kGuestPageSize - 1;

/// Machine state register.
namespace Msr {
inline constexpr std::uint32_t VEC = 0x02000000; ///< vector unit available
inline constexpr std::uint32_t POW = 0x00040000; ///< power management
inline constexpr std::uint32_t EE = 0x8000;      ///< external and decrementer interrupts enabled
inline constexpr std::uint32_t PR = 0x4000;      ///< user state
inline constexpr std::uint32_t FP = 0x2000;      ///< floating point available
inline constexpr std::uint32_t ME = 0x1000;      ///< machine checks enabled
inline constexpr std::uint32_t FE0 = 0x0800;     ///< floating-point exception mode
inline constexpr std::uint32_t SE = 0x0400;      ///< single-step trace
inline constexpr std::uint32_t FE1 = 0x0100;     ///< floating-point exception mode
inline constexpr std::uint32_t IR = 0x0020;      ///< instruction addresses are translated
inline constexpr std::uint32_t DR = 0x0010;      ///< data addresses are translated
inline constexpr std::uint32_t RI = 0x0002;      ///< recoverable interrupt
/// What an exception saves in SRR1 and rfi takes back.
inline constexpr std::uint32_t Saved = 0x87c0ffff;
} // namespace Msr

/// Fixed-point exception register.
namespace Xer {
inline constexpr std::uint32_t SO = 0x80000000;
inline constexpr std::uint32_t CA = 0x20000000;
inline constexpr std::uint32_t ByteCount = 0x7f;
} // namespace Xer

/// One four-bit field of the condition register.
namespace Cr {
inline constexpr std::uint32_t LT = 8;
inline constexpr std::uint32_t GT = 4;
inline constexpr std::uint32_t EQ = 2;
inline constexpr std::uint32_t SO = 1; ///< "unordered" after a floating-point compare
} // namespace Cr

/// Floating-point status and control register.
namespace Fpscr {
inline constexpr std::uint32_t FEX = 0x40000000;    ///< enabled exception summary
inline constexpr std::uint32_t VX = 0x20000000;     ///< invalid operation summary
inline constexpr std::uint32_t OX = 0x10000000;     ///< overflow
inline constexpr std::uint32_t UX = 0x08000000;     ///< underflow
inline constexpr std::uint32_t ZX = 0x04000000;     ///< division by zero
inline constexpr std::uint32_t XX = 0x02000000;     ///< inexact
inline constexpr std::uint32_t VXSNAN = 0x01000000; ///< NaN in a compare
inline constexpr std::uint32_t VXISI = 0x00800000;  ///< infinity - infinity
inline constexpr std::uint32_t VXIDI = 0x00400000;  ///< infinity / infinity
inline constexpr std::uint32_t VXZDZ = 0x00200000;  ///< zero / zero
inline constexpr std::uint32_t VXIMZ = 0x00100000;  ///< infinity * zero
inline constexpr std::uint32_t VXVC = 0x00080000;   ///< NaN in an ordered compare
inline constexpr std::uint32_t FPRF = 0x0001f000;   ///< result class and compare result
inline constexpr std::uint32_t RN = 0x00000003;     ///< rounding mode
} // namespace Fpscr

/// What the MSR, the data BATs, SDR1 and the segment registers come to for a data access, worked
/// out for each segment on first use. It holds nothing from the page table.
struct DecodedSegments {
    bool pages_only[16];           ///< translation is on and no BAT lies in the segment
    std::uint32_t first_group[16]; ///< the address of the primary group of the segment's page 0
    std::uint32_t first_tag[16];   ///< that page's tag
    std::uint32_t allowed[2][16];  ///< for reads and writes, bit n: whether PP = n % 4 permits them
    std::uint32_t group_mask;      ///< the bits of a group's address that vary with the page
};

struct ppc_cpu_state {
    std::uint32_t gpr[32];
    std::uint64_t fpr[32]; ///< bit patterns of IEEE doubles
    std::uint32_t cr;
    std::uint32_t fpscr;
    std::uint32_t xer;
    std::uint32_t lr;
    std::uint32_t ctr;

    std::uint32_t msr;
    std::uint32_t pvr;
    // An upper BAT register and its mask go together: see ppc_mmu_set_ibatu and ppc_mmu_set_dbatu.
    std::uint32_t ibatu[4];
    std::uint32_t ibatl[4];
    std::uint32_t ibat_ea_mask[4];
    std::uint32_t dbatu[4];
    std::uint32_t dbatl[4];
    std::uint32_t dbat_ea_mask[4];
    std::uint32_t sdr1; ///< written by ppc_mmu_set_sdr1
    std::uint32_t sr[16];

    std::uint32_t dar;
    std::uint32_t dsisr;
    std::uint32_t sprg[4];
    std::uint32_t srr0;
    std::uint32_t srr1;

    // `dec` and `tb` count instructions and are exact whenever anything looks at them.
    std::uint32_t dec;
    std::uint32_t ear;
    std::uint64_t tb;
    std::uint32_t hid[16];

    std::uint32_t pc;      ///< the instruction being executed
    std::uint32_t next_pc; ///< pc + 4 unless a branch or an exception overwrites it
    std::uint32_t opcode;  ///< the instruction word, in host order

    // Set and cleared through the functions of ppc_cpu.h, which also alert the run loop.
    bool exception_pending; ///< any of the next three
    bool dec_pending;
    bool ext_pending;
    bool stop_pending;

    std::uint32_t htab_base;
    std::uint32_t htab_hash_mask;

    std::uint32_t reserve_value; ///< a reservation remembers the value, not the address
    bool reserve_valid;

    std::uint32_t code_page_ea; ///< the page that instructions come from, or kNoCodePage
    std::uint8_t* code_page_host;

    /// Their sum is the instruction address to the address map's glue functions.
    std::uint32_t code_base;
    std::uint32_t code_offset;

    // Shortcuts that the processor derives for itself. Zero is always safe.
    std::uint32_t straight_run_size; ///< see straight_run.h
    DecodedSegments decoded;
};

inline constexpr std::uint32_t kNoCodePage = 0xffffffff;

extern ppc_cpu_state gCPU;

} // namespace vexmir
