// Lines typed at the debugger's prompt. None of them may end the process, not even with a log line.
#include "harness.h"

#include "config/config_parser.h"
#include "cpu/debugger_seam.h"
#include "cpu/ppc_cpu.h"
#include "cpu/ppc_memory.h"
#include "cpu/ppc_mmu.h"
#include "foundation/memory_file.h"
#include "io/io.h"
#include "support/fake_display.h"
#include "support/scratch_directory.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

namespace vexmir {
namespace {

constexpr std::uint32_t kPageTable = 0x300000;
constexpr std::uint32_t kDirectStore = 0x80000000;

std::size_t gPrinted = 0;

/// Stands in for standard output. Long listings are slow and show nothing new, so after a while it
/// ends them by making every address untranslatable.
ssize_t swallow(void*, const char*, std::size_t size) {
    if ((gPrinted += size) > 0x8000) {
        gCPU.msr |= Msr::DR;
        std::ranges::fill(gCPU.sr, kDirectStore);
    }
    return static_cast<ssize_t>(size);
}

/// The debugger changes neither RAM nor the devices, so all inputs share them.
struct Machine {
    Machine() {
        stdout = fopencookie(nullptr, "w", {nullptr, swallow, nullptr, nullptr});
        gConfig = &config;
        cpu_init_config();
        io_init_config();
        const std::string text = "nvram_file = \"" + directory.path("nvram") + "\"\n";
        ConstMemMapFile file(text.data(), text.size());
        config.load(file);
        ppc_init_physical_memory(64 << 20);
        cpu_init();
        io_init();
        ppc_mmu_set_sdr1(kPageTable, false);
        ppc_mmu_page_create(0, 0);
        std::generate_n(gMemory, 0x10000, std::mt19937(1));
        start = gCPU;
    }

    ScratchDirectory directory;
    ConfigParser config;
    FakeDisplay display;
    ppc_cpu_state start{};
};

} // namespace

void fuzz_one(FuzzInput input) {
    static const Machine machine;
    std::fflush(stdout);
    gPrinted = 0;
    gCPU = machine.start;

    const auto bytes = input.rest();
    std::string text(bytes.begin(), bytes.end());
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> lines(fmemopen(text.data(), text.size(), "r"),
                                                                std::fclose);
    std::FILE* const realInput = std::exchange(stdin, lines.get());
    debugger_create();
    try {
        while (!gCPU.stop_pending)
            debugger_enter();
    } catch (const FatalExit&) {
        std::abort();
    }
    stdin = realInput;
}

} // namespace vexmir
