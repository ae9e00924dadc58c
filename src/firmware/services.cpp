// Each handler begins with its words as the standard writes them: arguments, a dash, results.
#include "firmware/services.h"

#include "firmware/guest_memory.h"
#include "firmware/interpret.h"
#include "firmware/prom_log.h"
#include "firmware/prom_memory.h"
#include "firmware/tree/device_tree.h"

namespace vexmir {
namespace {

/// The room that "nextprop" may count on.
constexpr std::uint32_t kPropertyNameSize = 32;

// Null becomes whatever the caller passes, because the services differ: steps through the tree
// answer 0 for no node, while finddevice and instance-to-package answer kPromFailure.
std::uint32_t phandleOr(const PromNode* node, std::uint32_t otherwise) {
    return node ? node->getPHandle() : otherwise;
}

// Null when the ihandle is unknown, so callers test the result or hand it to something that
// accepts null, such as phandleOr or storePath.
PromNode* nodeOfInstance(std::uint32_t ihandle) {
    const PromInstance* instance = handleToInstance(ihandle);
    return instance ? instance->getType() : nullptr;
}

// Walking the tree

// phandle -- sibling
void prom_service_peer(prom_args* call) {
    auto& a = call->args;
    // Phandle 0 asks for the start of the walk, which lets a client reach the root without knowing
    // a path. A node without an owner has no siblings and gives 0, the same as the last child;
    // only an unknown phandle gives kPromFailure.
    if (a[0] == 0)
        a[1] = gPromRoot->getPHandle();
    else if (const PromNode* node = handleToPackage(a[0]))
        a[1] = node->owner() ? phandleOr(node->owner()->nextChild(node), 0) : 0;
    else
        a[1] = kPromFailure;
}

// phandle -- child
void prom_service_child(prom_args* call) {
    // A node without children and an unknown phandle both give 0.
    const PromNode* node = handleToPackage(call->args[0]);
    call->args[1] = node ? phandleOr(node->firstChild(), 0) : 0;
}

// phandle -- parent
void prom_service_parent(prom_args* call) {
    // A node without an owner gives 0, which ends a climb towards the root.
    const PromNode* node = handleToPackage(call->args[0]);
    call->args[1] = node ? phandleOr(node->owner(), 0) : 0;
}

// ihandle -- phandle
void prom_service_instance_to_package(prom_args* call) {
    call->args[1] = phandleOr(nodeOfInstance(call->args[0]), kPromFailure);
}

// Properties

// phandle name -- length
void prom_service_getproplen(prom_args* call) {
    auto& a = call->args;
    const PromProp* prop = findProperty(a[0], prom_ea_string(a[1]));
    // Failure is kept apart from 0, since setprop with a length of 0 can leave a property that
    // exists but has an empty value.
    a[2] = prop ? prop->getValueLen() : kPromFailure;
}

// phandle name buffer room -- length
void prom_service_getprop(prom_args* call) {
    // Results follow the arguments in the same array, so with four arguments the length goes to
    // a[4].
    auto& a = call->args;
    const PromProp* prop = findProperty(a[0], prom_ea_string(a[1]));
    a[4] = prop ? prop->getValue(a[2], a[3]) : kPromFailure;
}

// phandle previous buffer -- flag
void prom_service_nextprop(prom_args* call) {
    auto& a = call->args;
    const PromNode* node = handleToPackage(a[0]);
    // This is a copy, taken before a[2] is written, so a client may pass one buffer for both the
    // previous name and the next.
    const std::string previousName = prom_ea_string(a[1]);
    const PromProp* next = nullptr;
    // The flag stays 0 at the end of the list and for an unknown phandle, and becomes kPromFailure
    // if the node lacks the previous property. With properties "name" and "reg" in that order, an
    // empty name gives "name" and 1, "name" gives "reg" and 1, and "reg" gives an empty string and
    // 0.
    a[3] = 0;
    if (node) {
        if (previousName.empty())
            next = node->firstProp();
        else if (const PromProp* previous = node->findProp(previousName))
            next = node->nextProp(previous);
        else
            a[3] = kPromFailure;
    }
    if (next)
        a[3] = 1;
    // Written in every case, so after the last property the buffer holds an empty string and not
    // the old name.
    prom_ea_write_string(a[2], kPropertyNameSize, next ? next->name() : "");
}

std::uint32_t changeProperty(PromProp& prop, std::uint32_t ea, std::uint32_t len) {
    // Only a new property may come without a value, see addProperty.
    if (ea == 0)
        kPromLog.fatal("setprop null bla\n");
    // Taken before setValue replaces the value, as only the difference is charged. It is signed
    // and 64 bits wide so that the difference can be negative: going from 20 bytes to 4 charges
    // -16.
    const std::int64_t before = prop.getValueLen();
    const std::uint32_t result = prop.setValue(ea, len);
    prom_charge_device_tree(prop.getValueLen() - before);
    return result;
}

// A null `ea` makes a property with an empty text, and guest memory is not read. The result is
// `len` in either case.
std::uint32_t addProperty(PromNode& node, const std::string& name, std::uint32_t ea, std::uint32_t len) {
    std::unique_ptr<PromProp> prop;
    if (ea == 0)
        prop = std::make_unique<PromPropString>(name, "");
    else
        prop = std::make_unique<PromPropMemory>(name, prom_ea_read(ea, len));
    // The object and the name are counted along with the value, so that many tiny properties cost
    // something too. This has to come before the move below, which leaves `prop` null.
    prom_charge_device_tree(sizeof(PromPropMemory) + name.size() + prop->getValueLen());
    node.addProp(std::move(prop));
    return len;
}

// phandle name value length -- length
void prom_service_setprop(prom_args* call) {
    auto& a = call->args;
    PromNode* node = handleToPackage(a[0]);
    const std::string name = prom_ea_string(a[1]);
    // An unknown phandle gives 0, as if no bytes had been stored.
    if (!node)
        a[4] = 0;
    else if (PromProp* prop = node->findProp(name))
        a[4] = changeProperty(*prop, a[2], a[3]);
    else
        a[4] = addProperty(*node, name, a[2], a[3]);
}

// Paths

// specifier buffer room -- length
void prom_service_canon(prom_args* call) {
    // The specifier is copied as it came, without a look at the tree: aliases stay unexpanded, and
    // a device that does not exist is no error.
    auto& a = call->args;
    a[3] = prom_ea_write_string(a[1], a[2], prom_ea_string(a[0]));
}

// specifier -- phandle
void prom_service_finddevice(prom_args* call) {
    call->args[1] = phandleOr(findDevice(prom_ea_string(call->args[0])), kPromFailure);
}

// ihandle buffer room -- length
void prom_service_instance_to_path(prom_args* call) {
    auto& a = call->args;
    // The path is that of the node, so the arguments an instance was opened with do not appear in
    // it.
    a[3] = storePath(nodeOfInstance(a[0]), a[1], a[2]);
}

// phandle buffer room -- length
void prom_service_package_to_path(prom_args* call) {
    auto& a = call->args;
    a[3] = storePath(handleToPackage(a[0]), a[1], a[2]);
}

// Devices

// method ihandle arguments... -- results...
void prom_service_call_method(prom_args* call) {
    const std::string method = prom_ea_string(call->args[0]);
    const std::uint32_t ihandle = call->args[1];
    // This handle stands for the client's own words and not for an open instance, so it is tested
    // before the lookup. The whole block is passed on in both cases: the method finds its
    // arguments from args[2] on and puts its results behind them. An unknown ihandle leaves the
    // block as it was.
    if (ihandle == kClientWordsIHandle)
        prom_call_client_word(method, call);
    else if (PromInstance* instance = handleToInstance(ihandle))
        instance->callMethod(method.c_str(), call);
}

// specifier -- ihandle
void prom_service_open(prom_args* call) {
    std::uint32_t ihandle = 0;
    // A missing node gives kPromFailure, while a node that exists but cannot be opened gives the 0
    // that findDevice stores.
    const PromNode* node = findDevice(prom_ea_string(call->args[0]), FindMode::Open, &ihandle);
    call->args[1] = node ? ihandle : kPromFailure;
}

// ihandle --
void prom_service_close(prom_args* call) {
    if (PromNode* node = nodeOfInstance(call->args[0]))
        node->close(call->args[0]);
}

// Read, write and seek all take an ihandle and two numbers and give one. The call through the
// member pointer is still virtual, so the override of the actual instance runs.
void forwardToInstance(prom_args* call,
                       std::uint32_t (PromInstance::*operation)(std::uint32_t, std::uint32_t)) {
    auto& a = call->args;
    PromInstance* instance = handleToInstance(a[0]);
    a[3] = instance ? (instance->*operation)(a[1], a[2]) : 0;
}

// ihandle buffer length -- count
void prom_service_read(prom_args* call) { forwardToInstance(call, &PromInstance::read); }
void prom_service_write(prom_args* call) { forwardToInstance(call, &PromInstance::write); }
// ihandle high low -- status
void prom_service_seek(prom_args* call) { forwardToInstance(call, &PromInstance::seek); }

// Memory and time

// address size alignment -- address
void prom_service_claim(prom_args* call) {
    auto& a = call->args;
    // The client puts the address first, but prom_allocate_mem takes it last.
    a[3] = prom_allocate_mem(a[1], a[2], a[0]);
}

// --
void prom_service_quiesce(prom_args*) { prom_mem_done(); }

// -- time
void prom_service_milliseconds(prom_args* call) { call->args[0] = 0; }

// Not supported

void prom_service_test(prom_args* call) {
    // None of these handlers stores a result; each just reports the service that was asked for as
    // a fatal error.
    kPromLog.fatal("test('%s')\n", prom_ea_string(call->args[0]).c_str());
}
void prom_service_start_cpu(prom_args*) { kPromLog.fatal("start_cpu()\n"); }
void prom_service_release(prom_args*) { kPromLog.fatal("release()\n"); }
void prom_service_boot(prom_args*) { kPromLog.fatal("boot()\n"); }
void prom_service_enter(prom_args*) { kPromLog.fatal("enter()\n"); }
void prom_service_exit(prom_args*) { kPromLog.fatal("exit()\n"); }
void prom_service_chain(prom_args*) { kPromLog.fatal("chain()\n"); }
void prom_service_set_callback(prom_args*) { kPromLog.fatal("callback()\n"); }
void prom_service_set_symbol_lookup(prom_args*) { kPromLog.fatal("symbol-lookup()\n"); }

} // namespace

// Pairs each service name with its handler. The size is repeated in the header's declaration, so a
// new service changes both; a size larger than the list would leave entries at the end with an
// empty name and a null handler.
const std::array<PromService, 31> prom_service_table{{
    {"start-cpu", prom_service_start_cpu},
    {"quiesce", prom_service_quiesce},
    {"test", prom_service_test},
    {"peer", prom_service_peer},
    {"child", prom_service_child},
    {"parent", prom_service_parent},
    {"instance-to-package", prom_service_instance_to_package},
    {"getproplen", prom_service_getproplen},
    {"getprop", prom_service_getprop},
    {"nextprop", prom_service_nextprop},
    {"setprop", prom_service_setprop},
    {"canon", prom_service_canon},
    {"finddevice", prom_service_finddevice},
    {"instance-to-path", prom_service_instance_to_path},
    {"package-to-path", prom_service_package_to_path},
    {"call-method", prom_service_call_method},
    {"open", prom_service_open},
    {"close", prom_service_close},
    {"read", prom_service_read},
    {"write", prom_service_write},
    {"seek", prom_service_seek},
    {"claim", prom_service_claim},
    {"release", prom_service_release},
    {"boot", prom_service_boot},
    {"enter", prom_service_enter},
    {"exit", prom_service_exit},
    {"chain", prom_service_chain},
    {"interpret", prom_service_interpret},
    {"set-callback", prom_service_set_callback},
    {"set-symbol-lookup", prom_service_set_symbol_lookup},
    {"milliseconds", prom_service_milliseconds},
}};

} // namespace vexmir
