// A boot file, through every loader. Scripts find the tests' HFS disk in the CD drive.
#include "firmware/boot/loaders.h"
#include "firmware/firmware_client.h"
#include "harness.h"
#include "support/media/media.h"

namespace vexmir {

void fuzz_one(FuzzInput input) {
    static FirmwareClient machine;
    machine.powerOn(FirmwareClient::drive(0, "cdrom", mediumPath("hfs.img")));

    const std::span bytes = input.rest();
    ConstMemMapFile file(bytes.data(), bytes.size());
    if (mapped_load_any(file))
        return;

    FuzzInput addresses(bytes);
    const auto loadAddress = addresses.take<std::uint32_t>();
    mapped_load_direct(file, loadAddress, addresses.take<std::uint32_t>());
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xfe\xed\xfa\xce"))
        mapped_load_mach_o(machine.scratch.write("kernel", text).c_str());
}

} // namespace vexmir
