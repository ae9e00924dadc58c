// Guest code under any translation. It runs twice, freely and single-stepped, and must end in the
// same state: stepping turns off every shortcut that the processor takes.
#include "harness.h"

#include "support/bare_machine.h"

#include <cstddef>

namespace vexmir {
namespace {

constexpr std::uint32_t kCode = 0x2000;
constexpr std::uint32_t kFrames = 0x4000;
constexpr std::uint32_t kPageTable = 0x10000;
constexpr std::uint32_t kWatchedRam = 0x20000;
constexpr std::uint32_t kPages = 8;

/// mfsrr0 r31; addi r31,r31,4; mtsrr0 r31; rfi
constexpr std::uint32_t kSkipInstruction[] = {0x7ffa02a6, 0x3bff0004, 0x7ffa03a6, 0x4c000064};

/// Gives each of the first registers a page to point at, with a page word from the input.
void mapPages(FuzzInput& input) {
    KZ_ASSERT(ppc_mmu_set_sdr1(kPageTable, false));
    for (std::uint32_t n = 0; n < kPages; ++n) {
        gCPU.gpr[n] = input.take<std::uint32_t>();
        gCPU.sr[gCPU.gpr[n] >> 28] |= (input.take<std::uint8_t>() & 3) << 29;
        ppc_mmu_page_create(gCPU.gpr[n], kFrames + n * kGuestPageSize);
    }
    for (std::uint32_t entry = kPageTable; entry < kWatchedRam; entry += 8) {
        if (gMemory[entry])
            store_be<std::uint32_t>(gMemory + entry + 4, load_be<std::uint32_t>(gMemory + entry + 4) |
                                                             input.take<std::uint16_t>() % 0x200);
    }
}

void setUp(FuzzInput input) {
    const BareMachine machine;
    mapPages(input);
    ppc_mmu_set_ibatu(0, 0x3);
    ppc_mmu_set_dbatu(0, input.take<std::uint32_t>());
    gCPU.msr = Msr::ME | (input.take<std::uint16_t>() & (Msr::EE | Msr::PR | Msr::FP | Msr::IR | Msr::DR));
    gCPU.dec = input.take<std::uint8_t>();
    for (std::uint32_t vector = 0x200; vector <= 0xc00; vector += 0x100) {
        for (std::uint32_t i = 0; i < std::size(kSkipInstruction); ++i)
            store_be(gMemory + vector + 4 * i, kSkipInstruction[i]);
    }
    std::ranges::copy(input.bytes(kGuestPageSize), gMemory + kCode);
    gCPU.pc = kCode;
}

/// The registers and the RAM that the code is likely to have touched.
std::vector<std::uint8_t> run() {
    gStandInDevices.onPoll = [] { return ppc_stop(), false; };
    try {
        ppc_run();
    } catch (const FatalExit&) {
    }
    std::vector<std::uint8_t> state(gMemory, gMemory + kWatchedRam);
    const auto* registers = reinterpret_cast<const std::uint8_t*>(&gCPU);
    state.insert(state.end(), registers, registers + offsetof(ppc_cpu_state, exception_pending));
    return state;
}

} // namespace

void fuzz_one(FuzzInput input) {
    // The fill and copy escapes can move gigabytes each, too slow to repeat in a loop.
    constexpr std::uint8_t kEscape[] = {0x33, 0x33};
    const auto bytes = FuzzInput(input).rest();
    if (std::search(bytes.begin(), bytes.end(), std::begin(kEscape), std::end(kEscape)) != bytes.end())
        return;

    // The free run ends at the first poll, or after the first instruction that enters the debugger.
    setUp(input);
    std::uint64_t stopTime = UINT64_MAX;
    gStandInPrompt = [&] {
        stopTime = gCPU.tb;
        ppc_stop();
    };
    const auto freely = run();

    setUp(input);
    gSinglestep = true;
    gStandInPrompt = [&] {
        if (gCPU.tb == stopTime)
            ppc_stop();
    };
    KZ_ASSERT(run() == freely);
}

} // namespace vexmir
