// A node of the device tree, with its children and its properties, both in byte order of their names.
#pragma once

#include "firmware/tree/prom_instance.h"
#include "firmware/tree/prom_prop.h"
#include "foundation/str.h"
#include "foundation/tree.h"

#include <memory>
#include <vector>

namespace vexmir {

class PromNode : public PromObject {
public:
    /// Takes the next phandle, and a "name" property with the name less its unit address.
    explicit PromNode(std::string_view name);

    ObjectID getObjectID() const override { return OBJID_PROM_NODE; }

    /// False if the name is taken. The refused node stays outside the tree, but its phandle stays good.
    virtual bool addNode(std::unique_ptr<PromNode> child);
    /// False if the name is taken; the new property is then dropped.
    virtual bool addProp(std::unique_ptr<PromProp> prop);
    /// Gives the child `fullName` a second name. False if that short name is taken.
    virtual bool addNodeShort(std::string_view shortName, std::string_view fullName);

    /// The child with that full name, else with that short name, else null.
    virtual PromNode* findNode(std::string_view name) const;
    virtual PromProp* findProp(std::string_view name) const;

    // A walk ends with null.
    virtual PromNode* firstChild() const;
    virtual PromNode* nextChild(const PromNode* child) const;
    virtual PromProp* firstProp() const;
    virtual PromProp* nextProp(const PromProp* prop) const;

    /// Null if the node cannot be opened, as a plain one cannot.
    virtual std::unique_ptr<PromInstance> createInstance(const String& args);

    /// The ihandle of a new instance, or a warning and 0.
    std::uint32_t open(const String& args);
    /// Deletes the instance. An unknown ihandle is ignored.
    void close(std::uint32_t ihandle);

    std::uint32_t getPHandle() const { return mPHandle; }

    /// The next node's phandle.
    static inline std::uint32_t promNodeHandles = 1;

private:
    std::uint32_t takeIHandle();

    AVLTree mChildren{true};
    AVLTree mProps{true};
    AVLTree mShortNames{true};
    std::vector<std::unique_ptr<PromNode>> mRefusedChildren;
    std::uint32_t mPHandle = promNodeHandles++;
    std::uint16_t mOpenCount = 0;
};

} // namespace vexmir
