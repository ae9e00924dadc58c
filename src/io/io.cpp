/*
 * Routes guest physical accesses above RAM to the device whose address window holds them. The
 * framebuffer is tested first, and everything else goes through one out-of-line chain of window
 * tests, where the first match wins. An access of up to four bytes that nobody claims is logged
 * and raises a machine check, while an eight-byte access outside the framebuffer ends the process.
 * The glue functions do the same work for translated code, but must first bring `gCPU.pc` up to
 * date, because the log lines read it.
 */
#include "io/io.h"

#include "cpu/ppc_cpu.h"
#include "cpu/ppc_exc.h"
#include "display/display.h"
#include "foundation/log.h"
#include "io/address_map.h"
#include "io/cuda.h"
#include "io/gcard.h"
#include "io/nvram.h"
#include "io/pci/pci.h"
#include "io/pic.h"

namespace vexmir {
namespace {

constexpr Log log{"IO/Generic"};

/// Ends an access that nobody claimed.
[[gnu::cold]] AccessResult machineCheck(SourceSite site = SourceSite::here()) {
    ppc_request_singlestep({"", site});
    ppc_exception(Vector::MachineCheck);
    return kAccessFaulted;
}

// These two are out of line so that the framebuffer's path needs no stack frame.

[[gnu::noinline]] AccessResult readRegister(std::uint32_t pa, std::uint32_t& value, int size) {
    // The order matters. The PIC, CUDA and NVRAM lie inside the memory range of the Mac I/O
    // controller, so they must be tested before the PCI memory window, or their accesses would be
    // offered to the PCI devices instead.
    if (kPciConfigWindow.contains(pa))
        pci_read(pa, value, size);
    else if (kPicWindow.contains(pa))
        pic_read(pa, value, size);
    else if (kCudaWindow.contains(pa))
        cuda_read(pa, value, size);
    else if (kNvramWindow.contains(pa))
        nvram_read(pa, value, size);
    else if (pa == kConstantOneAddress)
        value = 1;
    else if (kPciMemoryWindow.contains(pa))
        pci_read_device(pa, value, size);
    else if (kPciIoWindow.contains(pa))
        isa_read(pa, value, size);
    else {
        log.warning("no one is responsible for address %08x (read from %08x)\n", pa, gCPU.pc);
        // `value` keeps what the caller passed in, so it means nothing when the result is
        // `kAccessFaulted`.
        return machineCheck();
    }
    return kAccessDone;
}

[[gnu::noinline]] AccessResult writeRegister(std::uint32_t pa, std::uint32_t value, int size) {
    // Same order as in `readRegister`, for the same reason. The constant-one address has no branch
    // of its own, so a write to it is treated like one to any other address.
    if (kPciConfigWindow.contains(pa))
        pci_write(pa, value, size);
    else if (kPicWindow.contains(pa))
        pic_write(pa, value, size);
    else if (kCudaWindow.contains(pa))
        cuda_write(pa, value, size);
    else if (kNvramWindow.contains(pa))
        nvram_write(pa, value, size);
    else if (kPciMemoryWindow.contains(pa))
        pci_write_device(pa, value, size);
    else if (kPciIoWindow.contains(pa))
        isa_write(pa, value, size);
    else {
        log.warning("no one is responsible for address %08x (write: %08x from %08x)\n", pa, value, gCPU.pc);
        return machineCheck();
    }
    return kAccessDone;
}

// The format takes the 64-bit value through a pointer, which forces it into memory. Doing that out
// of line spares `io_mem_write64` the stack frame.
[[noreturn, gnu::cold, gnu::noinline]] void refuseWrite64(std::uint32_t pa, std::uint64_t value) {
    log.fatal("no one is responsible for address %08x (write64: %016qx from %08x)\n", pa, &value, gCPU.pc);
}

// With a `code_base` of 0xfff00000 and a `code_offset` of 0x104, `pc` becomes 0xfff00104.
void enterFromTranslatedCode() { gCPU.pc = gCPU.code_base + gCPU.code_offset; }

} // namespace

AccessResult io_mem_read(std::uint32_t pa, std::uint32_t& value, int size) {
    if (!kFramebufferWindow.contains(pa))
        return readRegister(pa, value, size);
    // A size other than 4 or 2 is handled as a single byte.
    if (size == 4)
        gcard_read_4(pa, value);
    else if (size == 2)
        gcard_read_2(pa, value);
    else
        gcard_read_1(pa, value);
    return kAccessDone;
}

AccessResult io_mem_write(std::uint32_t pa, std::uint32_t value, int size) {
    if (!kFramebufferWindow.contains(pa))
        return writeRegister(pa, value, size);
    if (size == 4)
        gcard_write_4(pa, value);
    else if (size == 2)
        gcard_write_2(pa, value);
    else
        gcard_write_1(pa, value);
    return kAccessDone;
}

AccessResult io_mem_read64(std::uint32_t pa, std::uint64_t& value) {
    // Register devices have no 64-bit access. `log.fatal` does not return, so the framebuffer read
    // below is reached for framebuffer addresses only.
    if (!kFramebufferWindow.contains(pa))
        log.fatal("no one is responsible for address %08x (read64 from %08x)\n", pa, gCPU.pc);
    gcard_read_8(pa, value);
    return kAccessDone;
}

AccessResult io_mem_write64(std::uint32_t pa, std::uint64_t value) {
    if (!kFramebufferWindow.contains(pa))
        refuseWrite64(pa, value);
    gcard_write_8(pa, value);
    return kAccessDone;
}

// Follows the window order of `readRegister` and has to be kept in step with it, so that the
// module asked here is the one that a real read would reach.
bool io_mem_can_inspect(std::uint32_t pa, int size) {
    if (kFramebufferWindow.contains(pa))
        return true;
    // Eight bytes are fine in the framebuffer, which is why it is tested first. Anywhere else such
    // a read would be fatal.
    if (size > 4)
        return false;
    if (kPciConfigWindow.contains(pa))
        return pci_can_inspect(pa, size);
    if (kPicWindow.contains(pa))
        return pic_can_inspect(pa);
    if (kCudaWindow.contains(pa))
        return cuda_can_inspect(pa);
    if (kNvramWindow.contains(pa))
        return nvram_can_inspect(pa, size);
    // Behind the BARs, reads move data, acknowledge interrupts or are fatal.
    return pa == kConstantOneAddress;
}

AccessResult io_mem_read_glue(std::uint32_t pa, std::uint32_t& value, int size) {
    enterFromTranslatedCode();
    return io_mem_read(pa, value, size);
}

AccessResult io_mem_write_glue(std::uint32_t pa, std::uint32_t value, int size) {
    enterFromTranslatedCode();
    return io_mem_write(pa, value, size);
}

AccessResult io_mem_read64_glue(std::uint32_t pa, std::uint64_t& value) {
    enterFromTranslatedCode();
    return io_mem_read64(pa, value);
}

AccessResult io_mem_write64_glue(std::uint32_t pa, std::uint64_t value) {
    enterFromTranslatedCode();
    return io_mem_write64(pa, value);
}

void io_attend_window() { gDisplay->attendWindow(); }

void io_init_config() {
    pci_init_config();
    cuda_init_config();
    pic_init_config();
    nvram_init_config();
}

// Needs `io_init_config` to have run, since keys such as the NVRAM's file name are declared there
// and read here.
void io_init() {
    pci_init();
    cuda_init();
    pic_init();
    nvram_init();
}

} // namespace vexmir
