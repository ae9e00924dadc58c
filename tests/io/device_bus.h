// A machine without a running processor, whose devices are driven through physical addresses as a
// guest's drivers would drive them.
#pragma once

#include "config/config_parser.h"
#include "cpu/ppc_cpu.h"
#include "cpu/ppc_memory.h"
#include "foundation/endianess.h"
#include "foundation/memory_file.h"
#include "io/io.h"
#include "support/fake_display.h"
#include "support/scratch_directory.h"

#include <cstdint>
#include <span>
#include <string>

namespace vexmir {

/// A device's place on the PCI bus.
struct PciSlot {
    std::uint32_t bus, device;

    /// The value for the configuration address register.
    constexpr std::uint32_t address(std::uint32_t reg) const {
        return 0x80000000 | bus << 16 | device << 11 | (reg & 0xfc);
    }
};

class DeviceBus {
public:
    static constexpr std::uint32_t kRamSize = 64 << 20;
    static constexpr std::uint32_t kConfigAddress = 0xfec00000, kConfigData = 0xfee00000;
    /// Port 0 of PCI I/O space.
    static constexpr std::uint32_t kPorts = 0xfe000000;
    // The interrupt controller's registers for lines 0 to 31. Those for the rest lie 0x10 lower.
    static constexpr std::uint32_t kPicPending = 0x80800020, kPicEnable = 0x80800024,
                                   kPicAcknowledge = 0x80800028, kPicLevel = 0x8080002c;

    ~DeviceBus() { gConfig = nullptr; }

    /// Starts, or starts over, with zeroed RAM and the devices that `configuration` describes. The
    /// NVRAM is the file "nvram" of `scratch`, unless the text names another.
    void powerOn(const std::string& configuration = "") {
        ConfigParser config;
        gConfig = &config;
        io_init_config();
        cpu_init_config();
        std::string text = configuration + "\n";
        if (text.find("nvram_file") == std::string::npos)
            text += "nvram_file = \"" + scratch.path("nvram") + "\"\n";
        ConstMemMapFile file(text.data(), text.size());
        config.load(file);

        ppc_init_physical_memory(kRamSize);
        cpu_init();
        io_init();
        gConfig = nullptr;
    }

    // Plain loads and stores.
    static std::uint8_t read8(std::uint32_t pa) { return load(ppc_read_physical_byte, pa); }
    static std::uint16_t read16(std::uint32_t pa) { return load(ppc_read_physical_half, pa); }
    static std::uint32_t read32(std::uint32_t pa) { return load(ppc_read_physical_word, pa); }
    static std::uint64_t read64(std::uint32_t pa) { return load(ppc_read_physical_dword, pa); }
    static void write8(std::uint32_t pa, std::uint8_t value) { ppc_write_physical_byte(pa, value); }
    static void write16(std::uint32_t pa, std::uint16_t value) { ppc_write_physical_half(pa, value); }
    static void write32(std::uint32_t pa, std::uint32_t value) { ppc_write_physical_word(pa, value); }
    static void write64(std::uint32_t pa, std::uint64_t value) { ppc_write_physical_dword(pa, value); }

    // Byte-reversed ones, for little-endian registers and tables.
    static std::uint16_t readLe16(std::uint32_t pa) { return byteswap(read16(pa)); }
    static std::uint32_t readLe32(std::uint32_t pa) { return byteswap(read32(pa)); }
    static void writeLe16(std::uint32_t pa, std::uint16_t value) { write16(pa, byteswap(value)); }
    static void writeLe32(std::uint32_t pa, std::uint32_t value) { write32(pa, byteswap(value)); }

    static std::span<std::uint8_t> ram(std::uint32_t pa, std::uint32_t size) {
        return ppc_physical_span(pa, size).value();
    }

    // PCI configuration space, with values as a driver sees them. `size` is 1, 2 or 4.
    static std::uint32_t readConfig(PciSlot slot, std::uint32_t reg, int size = 4) {
        const std::uint32_t port = select(slot, reg);
        return size == 1 ? read8(port) : size == 2 ? readLe16(port) : readLe32(port);
    }
    static void writeConfig(PciSlot slot, std::uint32_t reg, std::uint32_t value, int size = 4) {
        const std::uint32_t port = select(slot, reg);
        size == 1 ? write8(port, value) : size == 2 ? writeLe16(port, value) : writeLe32(port, value);
    }

    // For the lines below 32.
    static void enableInterrupt(int line) { writeLe32(kPicEnable, readLe32(kPicEnable) | 1U << line); }
    static void acknowledgeInterrupt(int line) { writeLe32(kPicAcknowledge, 1U << line); }
    static bool linePending(int line) { return (readLe32(kPicPending) | readLe32(kPicLevel)) >> line & 1; }
    /// Whether the processor has been asked to take the external interrupt.
    static bool interruptRequested() { return gCPU.ext_pending; }

    ScratchDirectory scratch;
    FakeDisplay display;

private:
    template <typename T>
    static T load(AccessResult (*read)(std::uint32_t, T&), std::uint32_t pa) {
        T value = 0;
        read(pa, value);
        return value;
    }

    /// Returns the address at which the register then appears.
    static std::uint32_t select(PciSlot slot, std::uint32_t reg) {
        writeLe32(kConfigAddress, slot.address(reg));
        return kConfigData + reg % 4;
    }
};

} // namespace vexmir
