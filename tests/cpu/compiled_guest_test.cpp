/*
 * Runs each numbered program both in the emulated machine and natively on the host, and expects
 * equal results at three optimisation levels. One machine serves all programs of a level, so
 * memory carries over between calls.
 */
#include "guests/programs.h"
#include "support/bare_machine.h"

#include <gtest/gtest.h>

namespace vexmir {
namespace {

class CompiledGuest : public testing::TestWithParam<const char*> {};

TEST_P(CompiledGuest, GivesTheHostsResults) {
    BareMachine machine;
    machine.load(GUEST_DIRECTORY "/programs-" + std::string(GetParam()) + ".elf");
    for (std::uint32_t program = 0; program < PROGRAM_COUNT; ++program)
        EXPECT_EQ(machine.call({program}), run_program(program)) << "program " << program;
}

INSTANTIATE_TEST_SUITE_P(Optimisation, CompiledGuest, testing::Values("O0", "O2", "Os"),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace vexmir
