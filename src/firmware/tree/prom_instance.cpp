#include "firmware/tree/prom_instance.h"

#include "firmware/prom_log.h"
#include "firmware/tree/prom_node.h"

namespace vexmir {

void PromInstance::callMethod(const char* method, prom_args* /*call*/) {
    kPromLog.fatal("%s: no method '%s'\n", mNode->name().c_str(), method);
}

std::uint32_t PromInstance::read(std::uint32_t /*ea*/, std::uint32_t /*len*/) {
    kPromLog.fatal("%s: read not implemented\n", mNode->name().c_str());
}

std::uint32_t PromInstance::seek(std::uint32_t /*hi*/, std::uint32_t /*lo*/) {
    kPromLog.fatal("%s: seek not implemented\n", mNode->name().c_str());
}

std::uint32_t PromInstance::write(std::uint32_t /*ea*/, std::uint32_t /*len*/) {
    kPromLog.fatal("%s: write not implemented\n", mNode->name().c_str());
}

} // namespace vexmir
