// The machine's device tree, and the way from a device specifier to one of its nodes.
#pragma once

#include "firmware/tree/prom_node.h"
#include "firmware/tree/registry.h"

namespace vexmir {

extern PromNode* gPromRoot;

/// Builds the tree from the state of the processor, the display and the drives.
void prom_init_device_tree();
void prom_done_device_tree();

enum class FindMode { Find, Open };

/// The node that an absolute path or an alias names, or null. `FindMode::Open` also opens it with the
/// last component's arguments and stores the ihandle, which is 0 if the node cannot be opened.
PromNode* findDevice(std::string_view path, FindMode mode = FindMode::Find, std::uint32_t* ihandle = nullptr);

} // namespace vexmir
