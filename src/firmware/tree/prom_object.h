// What the device tree's nodes and properties share: a name, an owner, and with them a path.
#pragma once

#include "foundation/object.h"

#include <string>
#include <string_view>

namespace vexmir {

class PromNode;

inline constexpr ObjectID OBJID_PROM_OBJECT = makeObjectID("PRM", 0x00);
inline constexpr ObjectID OBJID_PROM_NODE = makeObjectID("PRM", 0x01);
inline constexpr ObjectID OBJID_PROM_PROP = makeObjectID("PRM", 0x02);

class PromObject : public Object {
public:
    explicit PromObject(std::string_view name) : mName(name) {}
    PromObject(const PromObject&) = delete;
    PromObject& operator=(const PromObject&) = delete;

    /// By name, as unsigned bytes. This is the order in which a client walks the tree.
    int compareTo(const Object* other) const override;
    ObjectID getObjectID() const override { return OBJID_PROM_OBJECT; }

    virtual void setOwner(PromNode* owner) { mOwner = owner; }
    /// Stores at most `len` - 1 characters of the path and a NUL. However much fits, the result is
    /// the path's length plus 1, or 1 for the root.
    virtual int toPath(char* buf, std::uint32_t len) const;

    const std::string& name() const { return mName; }
    /// Null for the root.
    PromNode* owner() const { return mOwner; }
    /// The absolute path, made of full names.
    std::string path() const;

private:
    PromNode* mOwner = nullptr;
    std::string mName;
};

} // namespace vexmir
