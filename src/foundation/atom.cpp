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

Object* build_Object() { return new Object(BuildCtorArg{}); }
Object* build_Array() { return new Array(BuildCtorArg{}); }
Object* build_Stack() { return new Stack(BuildCtorArg{}); }
Object* build_BinaryTree() { return new BinaryTree(BuildCtorArg{}); }
Object* build_AVLTree() { return new AVLTree(BuildCtorArg{}); }
Object* build_Set() { return new Set(BuildCtorArg{}); }
Object* build_LinkedList() { return new LinkedList(BuildCtorArg{}); }
Object* build_Queue() { return new Queue(BuildCtorArg{}); }
Object* build_KeyValue() { return new KeyValue(BuildCtorArg{}); }
Object* build_SInt() { return new SInt(BuildCtorArg{}); }
Object* build_UInt() { return new UInt(BuildCtorArg{}); }
Object* build_MemArea() { return new MemArea(BuildCtorArg{}); }
Object* build_String() { return new String(BuildCtorArg{}); }
Object* build_IString() { return new IString(BuildCtorArg{}); }

constexpr struct {
    ObjectID id;
    ObjectFactory factory;
} kFactories[] = {
    {OBJID_OBJECT, build_Object},
    {OBJID_ARRAY, build_Array},
    {OBJID_STACK, build_Stack},
    {OBJID_BINARY_TREE, build_BinaryTree},
    {OBJID_AVL_TREE, build_AVLTree},
    {OBJID_SET, build_Set},
    {OBJID_LINKED_LIST, build_LinkedList},
    {OBJID_QUEUE, build_Queue},
    {OBJID_KEYVALUE, build_KeyValue},
    {OBJID_SINT, build_SInt},
    {OBJID_UINT, build_UInt},
    {OBJID_MEMAREA, build_MemArea},
    {OBJID_STRING, build_String},
    {OBJID_ISTRING, build_IString},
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
