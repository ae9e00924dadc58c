// The processor with RAM and a page table and nothing else, for running compiled functions.
// It needs all three stand-ins.
#pragma once

#include "config/config_parser.h"
#include "cpu/firmware_seam.h"
#include "cpu/ppc_cpu.h"
#include "cpu/ppc_dec.h"
#include "cpu/ppc_memory.h"
#include "cpu/ppc_mmu.h"
#include "foundation/assertion.h"
#include "foundation/endianess.h"
#include "support/stand_ins/stand_ins.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <elf.h>

namespace vexmir {

class BareMachine {
public:
    static constexpr std::uint32_t kMemorySize = 64 << 20;
    static constexpr std::uint32_t kPageTable = 0x300000;
    static constexpr std::uint32_t kTranslated = Msr::IR | Msr::DR;

    /// Starts in real mode, with an empty page table of 256 KiB.
    BareMachine() {
        ConfigParser config;
        gConfig = &config;
        cpu_init_config();
        KZ_ASSERT(cpu_init());
        gConfig = nullptr;
        KZ_ASSERT(ppc_init_physical_memory(kMemorySize));
        KZ_ASSERT(ppc_mmu_set_sdr1(kPageTable + 3, false));
        ppc_dec_init();
        gStandInDevices = {};
        gStandInFirmware = gStandInPrompt = nullptr;
        gPromOSIEntry = 0;
    }

    /// Loads an executable into scattered pages and turns translation on.
    void load(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        const std::vector<std::uint8_t> image(std::istreambuf_iterator<char>(file), {});
        KZ_ASSERT(image.size() > sizeof(Elf32_Ehdr));
        gCPU.msr = kTranslated | Msr::FP | Msr::ME;

        const auto& header = *reinterpret_cast<const Elf32_Ehdr*>(image.data());
        const auto* segments = reinterpret_cast<const Elf32_Phdr*>(&image.at(be(header.e_phoff)));
        for (const Elf32_Phdr& segment : std::span(segments, be(header.e_phnum))) {
            if (be(segment.p_type) != PT_LOAD)
                continue;
            map(be(segment.p_vaddr), be(segment.p_memsz));
            for (std::uint32_t i = 0; i < be(segment.p_filesz); ++i)
                ppc_write_effective_byte(be(segment.p_vaddr) + i, image.at(be(segment.p_offset) + i));
        }
        mEntry = be(header.e_entry);

        map(kStackTop - kStackSize, kStackSize);
        map(kReturnAddress, 4);
        ppc_write_effective_word(kReturnAddress, kFirmwareCallOpcode);
        // The one block that every guest finds mapped, so that the BATs are not simply all off.
        ppc_mmu_set_dbatu(0, 0xd000001f);
        gCPU.dbatl[0] = 0x84000000;
    }

    /// Calls the executable's entry point as a C function and gives its result.
    std::uint32_t call(std::initializer_list<std::uint32_t> arguments) {
        std::ranges::copy(arguments, &gCPU.gpr[3]);
        gCPU.gpr[1] = kStackTop - 16;
        gCPU.pc = mEntry;
        gCPU.lr = gPromOSIEntry = kReturnAddress;
        gStandInFirmware = ppc_stop;
        ppc_run();
        KZ_ASSERT(gCPU.pc == kReturnAddress);
        return gCPU.gpr[3];
    }

private:
    static constexpr std::uint32_t kStackTop = 0x70000000;
    static constexpr std::uint32_t kStackSize = 0x10000;
    static constexpr std::uint32_t kReturnAddress = 0xfffffff0;

    template <typename T>
    static T be(const T& field) {
        return load_be<T>(&field);
    }

    /// Pages are handed out from the top of RAM down, so neighbours are never adjacent in order.
    void map(std::uint32_t ea, std::uint32_t size) {
        for (std::uint64_t page = ea & ~kGuestPageMask; page < std::uint64_t{ea} + size;
             page += kGuestPageSize) {
            mLowestUsed -= kGuestPageSize;
            KZ_ASSERT(ppc_mmu_page_create(page, mLowestUsed));
        }
    }

    std::uint32_t mEntry = 0;
    std::uint32_t mLowestUsed = kMemorySize;
};

} // namespace vexmir
