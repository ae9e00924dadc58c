#include "firmware/tree/registry.h"

#include "firmware/tree/prom_node.h"
#include "foundation/values.h"

namespace vexmir {
namespace {

/// A handle and the object that it names, which it does not own.
class PromKV : public Object {
public:
    explicit PromKV(std::uint32_t key, Object* value = nullptr) : handle(key), object(value) {}

    int compareTo(const Object* other) const override {
        return handle.compareTo(&static_cast<const PromKV*>(other)->handle);
    }

    UInt handle;
    Object* object;
};

// Never deleted: the tree outlives `main`, and so do its handles.
AVLTree* const gPromPackages = new AVLTree(true);
AVLTree* const gPromInstances = new AVLTree(true);

void enter(AVLTree& registry, std::uint32_t handle, Object* object) {
    auto record = std::make_unique<PromKV>(handle, object);
    if (registry.insert(record.get()) != InvObjHandle)
        static_cast<void>(record.release());
}

template <typename T>
T* objectAt(const AVLTree& registry, ObjHandle h) {
    const auto* record = static_cast<const PromKV*>(registry.get(h));
    return record ? static_cast<T*>(record->object) : nullptr;
}

template <typename T>
T* lookUp(const AVLTree& registry, std::uint32_t handle) {
    const PromKV key(handle);
    return objectAt<T>(registry, registry.find(&key));
}

} // namespace

void registerPackage(std::uint32_t phandle, PromNode* node) { enter(*gPromPackages, phandle, node); }

void registerInstance(std::uint32_t ihandle, PromInstance* instance) {
    enter(*gPromInstances, ihandle, instance);
}

void unregisterInstance(std::uint32_t ihandle) {
    PromKV key(ihandle);
    gPromInstances->delObj(&key);
}

PromNode* handleToPackage(std::uint32_t phandle) { return lookUp<PromNode>(*gPromPackages, phandle); }

PromInstance* handleToInstance(std::uint32_t ihandle) {
    return lookUp<PromInstance>(*gPromInstances, ihandle);
}

void resetRegistries() {
    while (const auto* instance = objectAt<PromInstance>(*gPromInstances, gPromInstances->findFirst()))
        instance->getType()->close(instance->getIHandle());
    gPromPackages->delAll();
    PromNode::promNodeHandles = 1;
}

} // namespace vexmir
