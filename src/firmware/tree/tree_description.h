// The vocabulary in which tree_contents.cpp describes the machine, and device_tree.cpp reads it.
#pragma once

#include "firmware/tree/prom_node.h"

#include <concepts>
#include <variant>

namespace vexmir {

/// The machine's nodes in the order of their phandles. An absent node takes no number.
enum class NodeId {
    None,
    Root,
    Aliases,
    Chosen,
    Cpus,
    Memory,
    OpenProm,
    Options,
    Packages,
    Rtas,
    Mmu,
    Keyboard,
    Rom,
    Pci,
    Cpu,
    Cache,
    BootRom,
    InterruptController,
    Bridge,
    MacIo,
    PciAta,
    Ata,
    Disk0,
    Disk1,
    Cuda,
    Adb,
    AdbKeyboard,
    Rtc,
    Nvram,
    PowerMgt,
    Network,
    Usb,
    Hub,
    Display,
};

/// Stands for the ihandle of a new instance of the node.
struct InstanceOf {
    NodeId node;
};

/// One 32-bit word of a value.
struct Cell {
    /// For a number that depends on the configuration.
    using Source = std::uint32_t (*)();

    Cell(std::integral auto number) : value(static_cast<std::uint32_t>(number)) {}
    Cell(Source source) : value(source) {}
    /// The node's phandle.
    Cell(NodeId node) : value(node) {}
    Cell(InstanceOf instance) : value(instance) {}

    std::variant<std::uint32_t, Source, NodeId, InstanceOf> value;
};

using Cells = std::vector<Cell>;

struct Link {
    Cell handle;
};

/// Exactly these bytes: no terminator is added.
struct Bytes {
    std::string_view bytes;
};

struct PropertyDescription {
    const char* name;
    /// A string, an integer, a link, or a byte array in one of two notations.
    std::variant<const char*, Cell, Link, Cells, Bytes> value;
};

template <typename Node, auto... arguments>
std::unique_ptr<PromNode> makeNode(std::string_view name) {
    return std::make_unique<Node>(name, arguments...);
}

struct NodeDescription {
    NodeId id;
    NodeId parent;
    const char* name;
    /// What else its parent knows it as. A name with a unit address is found only through these.
    std::vector<const char*> shortNames = {};
    std::unique_ptr<PromNode> (*make)(std::string_view name) = makeNode<PromNode>;
    bool (*present)() = [] { return true; };
    /// Besides "name", which every node has.
    std::vector<PropertyDescription> properties = {};
};

extern const std::vector<NodeDescription> kMachineNodes;

} // namespace vexmir
