/*
 * Boots a small guest that reports a device tree property and enters the debugger, then checks the
 * exit status and the report.
 */
#include "support/ppc_process.h"

#include <gtest/gtest.h>

namespace vexmir {
namespace {

TEST(Run, AGuestCallsTheFirmwareWritesToADeviceAndIsStoppedFromTheDebugger) {
    const ScratchDirectory directory;
    PpcProcess ppc(directory, forceBoot(builtFile("hello.elf")));
    EXPECT_EQ(ppc.run(), 0) << ppc.output() << ppc.errors();
    EXPECT_EQ(guestReport(directory), "hello from a PowerMac1,2");
}

} // namespace
} // namespace vexmir
