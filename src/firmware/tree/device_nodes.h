// The nodes that a client can open, apart from the disks.
#pragma once

#include "firmware/tree/prom_node.h"

namespace vexmir {

/// A node whose instances are all alike, whatever it is opened with.
template <typename Instance>
class PromDeviceNode : public PromNode {
public:
    using PromNode::PromNode;

    std::unique_ptr<PromInstance> createInstance(const String& /*args*/) override {
        return std::make_unique<Instance>(this);
    }
};

/// The display: text for the console, and rectangles. It ignores methods that it does not know.
class PromInstanceATY : public PromInstance {
public:
    using PromInstance::PromInstance;

    void callMethod(const char* method, prom_args* call) override;
    std::uint32_t write(std::uint32_t ea, std::uint32_t len) override;
};

class PromInstanceKBD : public PromInstance {
public:
    using PromInstance::PromInstance;

    /// One character, or none: it never waits.
    std::uint32_t read(std::uint32_t ea, std::uint32_t len) override;
};

/// Run-time services that accept everything and do nothing.
class PromInstanceRTAS : public PromInstance {
public:
    using PromInstance::PromInstance;

    void callMethod(const char* method, prom_args* call) override;
    std::uint32_t write(std::uint32_t ea, std::uint32_t len) override;
};

class PromInstanceMMU : public PromInstance {
public:
    using PromInstance::PromInstance;

    void callMethod(const char* method, prom_args* call) override;
    std::uint32_t write(std::uint32_t /*ea*/, std::uint32_t /*len*/) override { return 0; }
};

class PromInstanceMemory : public PromInstance {
public:
    using PromInstance::PromInstance;

    void callMethod(const char* method, prom_args* call) override;
};

using PromNodeATY = PromDeviceNode<PromInstanceATY>;
using PromNodeKBD = PromDeviceNode<PromInstanceKBD>;
using PromNodeRTAS = PromDeviceNode<PromInstanceRTAS>;
using PromNodeMMU = PromDeviceNode<PromInstanceMMU>;
using PromNodeMemory = PromDeviceNode<PromInstanceMemory>;

} // namespace vexmir
