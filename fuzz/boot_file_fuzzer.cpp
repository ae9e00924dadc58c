// A boot file, through every loader. Scripts find the tests' HFS disk in the CD drive.
#include "firmware/boot/loaders.h"
#include "firmware/firmware_client.h"
#include "harness.h"
#include "support/media/media.h"

namespace vexmir {
namespace {

/// Building a machine takes far longer than loading a file, so only its memory starts over.
FirmwareClient& emptiedMachine() {
    static FirmwareClient machine;
    if (!machine.display) {
        machine.powerOn(FirmwareClient::drive(0, "cdrom", mediumPath("hfs.img")));
        machine.display->closeVT();
    }
    ppc_init_physical_memory(FirmwareClient::kRamSize);
    prom_mem_init();
    prom_claim_pages(FirmwareClient::kPageTable, FirmwareClient::kPageTableSize);
    return machine;
}

} // namespace

void fuzz_one(FuzzInput input) {
    const FirmwareClient& machine = emptiedMachine();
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
