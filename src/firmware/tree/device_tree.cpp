// Builds the tree from its description.
#include "firmware/tree/device_tree.h"

#include "cpu/ppc_memory.h"
#include "firmware/prom_log.h"
#include "firmware/tree/tree_description.h"
#include "foundation/endianess.h"
#include "io/ide/ide.h"

#include <map>

namespace vexmir {

// Owns the whole tree. Null before prom_init_device_tree and after prom_done_device_tree.
PromNode* gPromRoot;

namespace {

// Net bytes charged since the tree was built. It can fall below zero, because the values from the
// description were never charged and a client may shrink them.
std::int64_t gClientBytes;

// Works in two passes: the first makes the nodes, the second adds their properties and hangs them
// into the tree. A reference to a node that is not present makes `at` throw.
class TreeBuilder {
public:
    std::unique_ptr<PromNode> build() {
        // Sorted by id, so the order of kMachineNodes has no influence on the order in which nodes
        // are made and attached.
        std::map<NodeId, const NodeDescription*> inPHandleOrder;
        for (const NodeDescription& description : kMachineNodes) {
            if (description.present())
                inPHandleOrder[description.id] = &description;
        }
        // Descriptions refer to nodes that come later, so all are made before any is filled in.
        std::map<NodeId, std::unique_ptr<PromNode>> loose;
        for (const auto& [id, description] : inPHandleOrder) {
            loose[id] = description->make(description->name);
            mNodes[id] = loose[id].get();
        }
        for (const auto& [id, description] : inPHandleOrder) {
            for (const PropertyDescription& property : description->properties)
                mNodes[id]->addProp(makeProperty(property));
            // The root has no parent and stays in `loose` until it is returned. Any other node can
            // be attached to a parent that is itself still loose, since moving the ownership does
            // not move the node.
            if (id != NodeId::Root)
                attach(std::move(loose[id]), *description);
        }
        return std::move(loose[NodeId::Root]);
    }

private:
    void attach(std::unique_ptr<PromNode> node, const NodeDescription& description) const {
        PromNode* parent = mNodes.at(description.parent);
        parent->addNode(std::move(node));
        // Short names are registered with the parent, because a path is resolved one component at
        // a time by asking the parent.
        for (const char* shortName : description.shortNames)
            parent->addNodeShort(shortName, description.name);
    }

    std::unique_ptr<PromProp> makeProperty(const PropertyDescription& property) const {
        const auto& [name, value] = property;
        if (const auto* text = std::get_if<const char*>(&value))
            return std::make_unique<PromPropString>(name, *text);
        if (const auto* cell = std::get_if<Cell>(&value))
            return std::make_unique<PromPropInt>(name, evaluate(*cell));
        if (const auto* link = std::get_if<Link>(&value))
            return std::make_unique<PromPropLink>(name, evaluate(link->handle));
        if (const auto* cells = std::get_if<Cells>(&value))
            return std::make_unique<PromPropMemory>(name, encode(*cells));
        return std::make_unique<PromPropMemory>(name, std::string(std::get<Bytes>(value).bytes));
    }

    // A source is called once, while the tree is built, so the property keeps that value even if
    // the machine's state changes later.
    std::uint32_t evaluate(const Cell& cell) const {
        if (const auto* source = std::get_if<Cell::Source>(&cell.value))
            return (*source)();
        if (const auto* node = std::get_if<NodeId>(&cell.value))
            return mNodes.at(*node)->getPHandle();
        // The node may not have its own properties or its parent yet, so opening it must not
        // depend on them.
        if (const auto* instance = std::get_if<InstanceOf>(&cell.value))
            return mNodes.at(instance->node)->open("");
        return std::get<std::uint32_t>(cell.value);
    }

    // Cells are stored big-endian without gaps: 1 and 0x200 become 00 00 00 01 00 00 02 00.
    std::string encode(const Cells& cells) const {
        std::string bytes;
        for (const Cell& cell : cells) {
            char word[sizeof(std::uint32_t)];
            store_be(word, evaluate(cell));
            bytes.append(word, sizeof word);
        }
        return bytes;
    }

    // Borrowed pointers; the nodes belong to `loose` and later to their parents.
    std::map<NodeId, PromNode*> mNodes;
};

/// Drives are numbered within their kind, and the first of a kind goes by two more names.
void addDriveAliases(PromNode& aliases) {
    struct Kind {
        const char* name;
        const char* abbreviation;
        int count = 0;
    };
    // The path uses the position but the alias uses the count. With a lone CD drive at position 1,
    // "cdrom0", "cdrom" and "cd" all lead to disk1@1.
    Kind disks{"disk", "hd"}, cdroms{"cdrom", "cd"};

    for (int position = 0; position < kIDEPositions; ++position) {
        const IDEConfig& drive = *ide_get_config(position);
        if (!drive.installed)
            continue;
        const String path = String::format("/pci/pci-bridge/pci-ata/ata-4/disk%d@%d", position, position);
        const auto addAlias = [&](const String& name) {
            aliases.addProp(std::make_unique<PromPropString>(name.view(), path.view()));
        };
        Kind& kind = drive.protocol == IDEProtocol::ATA ? disks : cdroms;
        addAlias(String::format("%s%d", kind.name, kind.count));
        if (kind.count++ == 0) {
            addAlias(kind.name);
            addAlias(kind.abbreviation);
        }
    }
}

} // namespace

void prom_init_device_tree() {
    // Makes a repeated start possible; on the first one there is no tree yet, and deleting null
    // does nothing.
    prom_done_device_tree();
    gPromRoot = TreeBuilder().build().release();
    // The result is used unchecked, so the description must contain a present "aliases" node
    // directly below the root.
    addDriveAliases(*gPromRoot->findNode("aliases"));
}

void prom_done_device_tree() {
    resetRegistries(); // first, because open files borrow their node's volumes
    delete gPromRoot;
    gPromRoot = nullptr;
    gClientBytes = 0;
}

void prom_charge_device_tree(std::int64_t bytes) {
    gClientBytes += bytes;
    if (gClientBytes > std::int64_t{gMemorySize})
        kPromLog.fatal("out of memory!\n");
}

} // namespace vexmir
