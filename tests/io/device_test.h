// The fixture of the device tests.
#pragma once

#include "io/device_bus.h"
#include "support/outcome.h"

#include <gmock/gmock.h>

#include <string>

namespace vexmir {

/// Starts with the default devices. Call `powerOn` again for others.
class DeviceTest : public testing::Test, public DeviceBus {
protected:
    DeviceTest() { powerOn(); }
};

} // namespace vexmir
