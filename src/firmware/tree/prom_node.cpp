#include "firmware/tree/prom_node.h"

#include "firmware/prom_log.h"
#include "firmware/tree/registry.h"
#include "foundation/values.h"

namespace vexmir {
namespace {

/// An ihandle is its node's phandle followed by this many bits of the node's count of opens.
constexpr int kOpenCountBits = 16;

template <typename T>
T* element(const AVLTree& tree, ObjHandle h) {
    return static_cast<T*>(tree.get(h));
}

template <typename T>
T* named(const AVLTree& tree, std::string_view name) {
    const PromObject key(name);
    return element<T>(tree, tree.find(&key));
}

template <typename T>
T* successor(const AVLTree& tree, const T* object) {
    const ObjHandle h = tree.find(object);
    return h == InvObjHandle ? nullptr : element<T>(tree, tree.findNext(h));
}

/// Empties `object` if the tree takes it.
template <typename T>
T* moveInto(AVLTree& tree, std::unique_ptr<T>& object) {
    return tree.insert(object.get()) == InvObjHandle ? nullptr : object.release();
}

} // namespace

PromNode::PromNode(std::string_view name) : PromObject(name) {
    PromNode::addProp(std::make_unique<PromPropString>("name", name.substr(0, name.find('@'))));
    registerPackage(mPHandle, this);
}

bool PromNode::addNode(std::unique_ptr<PromNode> child) {
    PromNode* added = moveInto(mChildren, child);
    if (added)
        added->setOwner(this);
    else
        mRefusedChildren.push_back(std::move(child));
    return added != nullptr;
}

bool PromNode::addProp(std::unique_ptr<PromProp> prop) {
    PromProp* added = moveInto(mProps, prop);
    if (added)
        added->setOwner(this);
    return added != nullptr;
}

bool PromNode::addNodeShort(std::string_view shortName, std::string_view fullName) {
    auto pair = std::make_unique<KeyValue>(new String(shortName), new String(fullName));
    return moveInto(mShortNames, pair) != nullptr;
}

PromNode* PromNode::findNode(std::string_view name) const {
    if (auto* child = named<PromNode>(mChildren, name))
        return child;
    const KeyValue key(new String(name), nullptr);
    const auto* pair = element<KeyValue>(mShortNames, mShortNames.find(&key));
    return pair ? named<PromNode>(mChildren, static_cast<const String&>(*pair->mValue).view()) : nullptr;
}

PromProp* PromNode::findProp(std::string_view name) const { return named<PromProp>(mProps, name); }

PromNode* PromNode::firstChild() const { return element<PromNode>(mChildren, mChildren.findFirst()); }
PromNode* PromNode::nextChild(const PromNode* child) const { return successor(mChildren, child); }
PromProp* PromNode::firstProp() const { return element<PromProp>(mProps, mProps.findFirst()); }
PromProp* PromNode::nextProp(const PromProp* prop) const { return successor(mProps, prop); }

std::unique_ptr<PromInstance> PromNode::createInstance(const String& /*args*/) { return nullptr; }

// The count wraps around, and then passes over the instances that are still open. 0 if all are.
std::uint32_t PromNode::takeIHandle() {
    for (int tries = 0; tries < 1 << kOpenCountBits; ++tries) {
        const std::uint32_t ihandle = mPHandle << kOpenCountBits | mOpenCount++;
        if (!handleToInstance(ihandle))
            return ihandle;
    }
    return 0;
}

std::uint32_t PromNode::open(const String& args) {
    std::unique_ptr<PromInstance> instance = createInstance(args);
    const std::uint32_t ihandle = instance ? takeIHandle() : 0;
    if (ihandle == 0) {
        kPromLog.warning("%s: can't create instance\n", name().c_str());
        return 0;
    }
    instance->setIHandle(ihandle);
    registerInstance(ihandle, instance.release()); // `close` takes it back
    return ihandle;
}

void PromNode::close(std::uint32_t ihandle) {
    const std::unique_ptr<PromInstance> instance(handleToInstance(ihandle));
    if (instance)
        unregisterInstance(ihandle);
}

} // namespace vexmir
