/*
 * Answers Forth texts without running them. prom_service_interpret reads the text from guest
 * memory, picks the answer by its length and puts the results into the argument block, at
 * positions fixed for each text. Some answers hand out kClientWordsIHandle, and method calls on
 * that handle go to prom_call_client_word, which picks by name. An unknown length or word ends the
 * process.
 */
#include "firmware/interpret.h"

#include "firmware/guest_memory.h"
#include "firmware/prom_heap.h"
#include "firmware/prom_log.h"
#include "firmware/tree/device_tree.h"
#include "io/address_map.h"

#include <algorithm>

namespace vexmir {
namespace {

constexpr std::uint32_t kPropertyCopySize = 100;
constexpr std::uint32_t kKeymapSize = 20;

/// Console and progress-spinner words, which have nothing to do here.
constexpr std::array<std::string_view, 6> kIdleWords{
    "slw_emit", "slw_cr", "slw_update_keymap", "slw_set_output_level", "slw_spin_init", "slw_spin"};

// text phandle name-length name -- status length address
void copyPropertyToHeap(prom_args* call) {
    auto& a = call->args;
    const PromProp* prop = findProperty(a[1], prom_ea_string(a[3]));
    // A property that is not found leaves all three at 0 and takes no heap block.
    a[4] = a[5] = a[6] = 0;
    if (prop) {
        // prom_mem_malloc returns a physical address; the client and getValue get the effective
        // one.
        a[6] = prom_mem_phys_to_virt(prom_mem_malloc(kPropertyCopySize));
        a[5] = prop->getValue(a[6], kPropertyCopySize);
    }
}

// text -- status phandle
void createMemoryMap(prom_args* call) {
    prom_charge_device_tree(sizeof(PromNode) + sizeof(PromPropString));
    auto node = std::make_unique<PromNode>("memory-map");
    call->args[1] = 0;
    // Must be read before the move below, which leaves `node` null.
    call->args[2] = node->getPHandle();
    gPromRoot->findNode("chosen")->addNode(std::move(node));
}

} // namespace

void prom_service_interpret(prom_args* call) {
    auto& a = call->args;
    const std::uint32_t length = prom_ea_string(a[0]).size();
    // clang-format off
    switch (length) {
    // Sets no result, so the client gets back the words it had in the block.
    case 6: break;
    case 11: case 21: case 36: case 47: case 116: case 152: case 10722: a[1] = a[2] = 0; break;
    case 39: case 81: case 89: a[2] = 0; break;
    case 32: copyPropertyToHeap(call); break;
    case 75: createMemoryMap(call); break;
    case 593: case 648: a[4] = 0; a[5] = kFramebufferWindow.base; break;
    case 1644: a[1] = 0; a[2] = kClientWordsIHandle; break;
    case 1972: a[1] = a[2] = 0; a[3] = kClientWordsIHandle; break;
    default: kPromLog.fatal("unknown interpret size %d \n", length);
    }
    // clang-format on
}

void prom_call_client_word(const std::string& word, prom_args* call) {
    auto& a = call->args;
    if (word == "slw_init_keymap") {
        const std::uint32_t keymap = prom_mem_malloc(kKeymapSize);
        // Takes the physical address. prom_mem_set ends the process if a range reaches the end of
        // RAM, which a heap block cannot do, as the top guard lies above it.
        prom_mem_set(keymap, 0, kKeymapSize);
        a[3] = 0;
        a[4] = prom_mem_phys_to_virt(keymap);
    } else if (word == "slw_pwd") {
        a[5] = 0;
        a[6] = storePath(handleToPackage(a[4]), a[3], a[2]);
    } else if (std::ranges::find(kIdleWords, word) == kIdleWords.end()) {
        kPromLog.fatal("slw: %s not impl\n", word.c_str());
    }
}

} // namespace vexmir
