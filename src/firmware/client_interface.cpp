// The entry of the client interface: fetches the argument block, runs the service, stores the results.
#include "cpu/firmware_seam.h"
#include "cpu/ppc_memory.h"
#include "cpu/ppc_state.h"
#include "firmware/guest_memory.h"
#include "firmware/prom_log.h"
#include "firmware/services.h"

namespace vexmir {
namespace {

constexpr std::uint32_t kWordSize = 4;
/// The register that holds the block's address on entry and the status on return.
constexpr unsigned kBlockRegister = 3;
/// `service`, `nargs` and `nret`.
constexpr std::uint32_t kHeaderWords = 3;

std::uint32_t wordAddress(std::uint32_t index) { return gCPU.gpr[kBlockRegister] + index * kWordSize; }

bool readWord(std::uint32_t index, std::uint32_t& value) {
    return ppc_read_effective_word(wordAddress(index), value) == kAccessDone;
}

prom_args fetchBlock() {
    prom_args call;
    if (!readWord(0, call.service) || !readWord(1, call.nargs) || !readWord(2, call.nret))
        kPromLog.fatal("can't read memory at %08x-%08x\n", wordAddress(0), wordAddress(2));
    if (std::uint64_t{call.nargs} + call.nret > call.args.size())
        kPromLog.fatal("too many words in a call (%u arguments, %u results)\n", call.nargs, call.nret);

    for (std::uint32_t i = 0; i < call.nargs; ++i) {
        if (!readWord(kHeaderWords + i, call.args[i]))
            kPromLog.fatal("can't read memory at %08x\n", wordAddress(kHeaderWords + i));
    }
    // A result that the service does not set goes back as the client left it. One that is out of
    // reach is reported when it is stored.
    for (std::uint32_t i = call.nargs; i < call.nargs + call.nret; ++i) {
        const std::uint32_t ea = wordAddress(kHeaderWords + i);
        if (prom_mem_eaptr(ea) && prom_mem_eaptr(ea + kWordSize - 1))
            readWord(kHeaderWords + i, call.args[i]);
    }
    return call;
}

void storeBlock(const prom_args& call) {
    for (std::uint32_t i = 0; i < call.nargs + call.nret; ++i) {
        const std::uint32_t ea = wordAddress(kHeaderWords + i);
        if (ppc_write_effective_word(ea, call.args[i]) != kAccessDone)
            kPromLog.fatal("can't write memory at %08x\n", ea);
    }
}

const PromService& findService(const std::string& name) {
    for (const PromService& service : prom_service_table) {
        if (service.name == name)
            return service;
    }
    kPromLog.fatal("unknown service '%s'\n", name.c_str());
}

} // namespace

void call_prom_osi() {
    prom_args call = fetchBlock();
    findService(prom_ea_string(call.service)).handler(&call);
    storeBlock(call);

    gCPU.gpr[kBlockRegister] = 0;
    gCPU.next_pc = gCPU.lr & ~(kWordSize - 1); // as blr would
}

} // namespace vexmir
