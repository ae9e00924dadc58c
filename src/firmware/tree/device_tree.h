// The machine's device tree, and the way from a device specifier to one of its nodes.
#pragma once

#include "firmware/tree/prom_node.h"
#include "firmware/tree/registry.h"

namespace vexmir {

extern PromNode* gPromRoot;

/// Builds the tree from the state of the processor, the display and the drives.
void prom_init_device_tree();
void prom_done_device_tree();

/// Books the bytes by which a client has made the tree grow or shrink. They are host memory, so
/// holding more of them than the machine has RAM is fatal.
void prom_charge_device_tree(std::int64_t bytes);

enum class FindMode { Find, Open };

/// The node that an absolute path or an alias names, or null. `FindMode::Open` also opens it with the
/// last component's arguments and stores the ihandle, which is 0 if the node cannot be opened.
PromNode* findDevice(std::string_view path, FindMode mode = FindMode::Find, std::uint32_t* ihandle = nullptr);

/// Null if the node or the property does not exist.
PromProp* findProperty(std::uint32_t phandle, std::string_view name);
/// `toPath` into the guest's buffer at `ea`. Without a node it stores nothing and gives 0.
std::uint32_t storePath(const PromNode* node, std::uint32_t ea, std::uint32_t len);

} // namespace vexmir
