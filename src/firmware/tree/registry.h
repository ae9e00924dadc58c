// The handles by which a client names things: phandles for nodes and ihandles for open instances.
#pragma once

#include <cstdint>

namespace vexmir {

class PromInstance;
class PromNode;

void registerPackage(std::uint32_t phandle, PromNode* node);
void registerInstance(std::uint32_t ihandle, PromInstance* instance);
/// Forgets the handle and leaves the instance alone.
void unregisterInstance(std::uint32_t ihandle);

// Null for an unknown handle.
PromNode* handleToPackage(std::uint32_t phandle);
PromInstance* handleToInstance(std::uint32_t ihandle);

/// Closes every instance and forgets every node. The next node gets phandle 1.
void resetRegistries();

} // namespace vexmir
