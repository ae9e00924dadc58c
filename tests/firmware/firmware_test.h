// The fixture of the firmware tests.
#pragma once

#include "firmware/firmware_client.h"
#include "support/outcome.h"

#include <gmock/gmock.h>

namespace vexmir {

using namespace std::string_literals;
using testing::HasSubstr;

/// Starts without drives. Call `powerOn` again for another machine.
class FirmwareTest : public testing::Test, public FirmwareClient {
protected:
    FirmwareTest() { powerOn(); }

    /// The first `size` bytes of the buffer after `action`, with a dot for each that it left alone.
    template <typename Action>
    static std::string storedBy(std::uint32_t size, Action action) {
        poke(kBuffer, std::string(size, '.'));
        action();
        return peek(kBuffer, size);
    }

    /// `kPromFailure` if `ea` is not mapped.
    static std::uint32_t physical(std::uint32_t ea) {
        std::uint32_t pa = 0;
        return ppc_effective_to_physical(ea, Access::Read | Access::Probe, pa) == kAccessDone ? pa
                                                                                              : kPromFailure;
    }
};

} // namespace vexmir
