// Where the devices lie in the physical address space.
#pragma once

#include "cpu/device_seam.h"

#include <cstdint>

namespace vexmir {

struct AddressWindow {
    std::uint32_t base;
    std::uint32_t size;

    constexpr bool contains(std::uint32_t addr) const { return addr >= base && addr - base < size; }
};

inline constexpr AddressWindow kFramebufferWindow{kFramebufferWindowBase, kFramebufferWindowSize};
inline constexpr AddressWindow kPciConfigWindow{0xfec00000, 0x300000};
inline constexpr AddressWindow kPciMemoryWindow{0x80000000, 0x1000000};
inline constexpr AddressWindow kPciIoWindow{0xfe000000, 0x200000};

// These three are parts of the Mac I/O controller, but stay put when the guest moves its BAR.
inline constexpr AddressWindow kPicWindow{0x80800000, 0x40};
inline constexpr AddressWindow kCudaWindow{0x80816000, 0x2000};
inline constexpr AddressWindow kNvramWindow{0x80860000, 0x20000};

/// A read-only register that always holds 1.
inline constexpr std::uint32_t kConstantOneAddress = 0xff000004;

} // namespace vexmir
