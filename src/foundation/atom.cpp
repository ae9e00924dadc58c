#include "foundation/atom.h"

#include "foundation/array.h"
#include "foundation/assertion.h"
#include "foundation/linked_list.h"
#include "foundation/str.h"
#include "foundation/tree.h"
#include "foundation/values.h"

namespace vexmir {
namespace {

class Atom : public Object {
public:
    explicit Atom(ObjectID atomId, void* atomValue = nullptr) : id(atomId), value(atomValue) {}

    int compareTo(const Object* other) const override {
        return threeWay(id, static_cast<const Atom*>(other)->id);
    }

    ObjectID id;
    void* value;
};

AVLTree atoms(true);

template <typename T>
Object* build() {
    return new T(BuildCtorArg{});
}

constexpr struct {
    ObjectID id;
    ObjectFactory factory;
} kFactories[] = {
    {OBJID_OBJECT, build<Object>},
    {OBJID_ARRAY, build<Array>},
    {OBJID_STACK, build<Stack>},
    {OBJID_BINARY_TREE, build<BinaryTree>},
    {OBJID_AVL_TREE, build<AVLTree>},
    {OBJID_SET, build<Set>},
    {OBJID_LINKED_LIST, build<LinkedList>},
    {OBJID_QUEUE, build<Queue>},
    {OBJID_KEYVALUE, build<KeyValue>},
    {OBJID_SINT, build<SInt>},
    {OBJID_UINT, build<UInt>},
    {OBJID_MEMAREA, build<MemArea>},
    {OBJID_STRING, build<String>},
    {OBJID_ISTRING, build<IString>},
};

} // namespace

bool registerAtom(ObjectID id, void* value) {
    KZ_ASSERT(value);
    if (const Atom key(id); atoms.find(&key) == InvObjHandle)
        atoms.insert(new Atom(id, value));
    return true;
}

bool unregisterAtom(ObjectID id) {
    Atom key(id);
    atoms.delObj(&key);
    return true;
}

void* getAtomValue(ObjectID id) {
    const Atom key(id);
    const auto* atom = id != 0 ? static_cast<const Atom*>(atoms.get(atoms.find(&key))) : nullptr;
    return atom ? atom->value : nullptr;
}

ObjectID getAtomId(const void* value) {
    for (const Atom* atom : atoms.elements<Atom>())
        if (atom->value == value)
            return atom->id;
    return 0;
}

// The registry itself comes and goes with the program's static objects.
bool initAtom() { return true; }
void doneAtom() {}

bool initData() {
    registerAtom(OBJID_AUTO_COMPARE, reinterpret_cast<void*>(autoCompare));
    for (const auto& [id, factory] : kFactories)
        registerAtom(id, reinterpret_cast<void*>(factory));
    return true;
}

void doneData() {
    unregisterAtom(OBJID_AUTO_COMPARE);
    for (const auto& entry : kFactories)
        unregisterAtom(entry.id);
}

} // namespace vexmir
