// The instances behind /rtas, /mmu and /memory. Each method's first result is its status, always 0.
#include "cpu/ppc_mmu.h"
#include "firmware/guest_memory.h"
#include "firmware/prom_log.h"
#include "firmware/prom_memory.h"
#include "firmware/tree/device_nodes.h"

namespace vexmir {
namespace {

std::uint32_t translate(std::uint32_t ea) {
    std::uint32_t pa = 0;
    if (ppc_effective_to_physical(ea, Access::Read | Access::Probe, pa) != kAccessDone)
        kPromLog.fatal("translate failed\n");
    return pa;
}

/// Claims nothing. A range that wraps around the end of the physical addresses is not mapped.
void map(std::uint32_t ea, std::uint32_t pa, std::uint32_t size) {
    const std::uint32_t end = pa + size;
    for (std::uint64_t offset = 0; pa + offset < end; offset += kPromPageSize)
        ppc_mmu_page_create(ea + offset, pa + offset);
}

} // namespace

void PromInstanceRTAS::callMethod(const char* method, prom_args* call) {
    if (std::string_view(method) == "instantiate-rtas")
        call->args[3] = call->args[4] = 0;
}

std::uint32_t PromInstanceRTAS::write(std::uint32_t ea, std::uint32_t len) {
    return prom_ea_read(ea, len).size();
}

void PromInstanceMMU::callMethod(const char* method, prom_args* call) {
    auto& a = call->args;
    const std::string_view name = method;
    if (name == "translate") {
        a[7] = translate(a[2]);
        a[4] = a[5] = a[6] = 0;
    } else if (name == "claim") { // alignment size address -- status address
        a[5] = 0;
        a[6] = a[4];
    } else if (name == "map") { // mode size virtual physical -- status
        map(a[4], a[5], a[3]);
        a[6] = 0;
    } else if (name == "unmap") { // size virtual -- status
        a[4] = 0;
    } else {
        kPromLog.fatal("mmu: %s not impl\n", method);
    }
}

void PromInstanceMemory::callMethod(const char* method, prom_args* call) {
    if (std::string_view(method) != "claim")
        kPromLog.fatal("memory: %s not impl\n", method);
    // alignment size address -- status address
    auto& a = call->args;
    if (!prom_claim_pages(a[4], a[3]))
        kPromLog.fatal("memory->claim failed!\n");
    a[5] = 0;
    a[6] = a[4];
}

} // namespace vexmir
