// The singly linked list, and the same list used first-in first-out. A handle is a node.
#pragma once

#include "foundation/container.h"

namespace vexmir {

struct LinkedListNode {
    Object* element = nullptr;
    LinkedListNode* next = nullptr;
};

class LinkedList : public List {
public:
    explicit LinkedList(bool own) : List(own) {}
    explicit LinkedList(BuildCtorArg) : List(true) {}
    ~LinkedList() override { LinkedList::delAll(); }

    LinkedList* clone() const override;
    ObjectID getObjectID() const override { return OBJID_LINKED_LIST; }

    int count() const override { return ecount; }
    ObjHandle findByIdx(int i) const override;
    ObjHandle findLast() const override { return nativeToHandle(last); }
    ObjHandle findPrev(ObjHandle h) const override;
    ObjHandle findFirst() const override { return nativeToHandle(first); }
    ObjHandle findNext(ObjHandle h) const override;
    Object* get(ObjHandle h) const override;
    /// The index of the first element that compares equal to the one at `h`.
    int getObjIdx(ObjHandle h) const override;

    void delAll() override;
    bool del(ObjHandle h) override;
    ObjHandle insert(Object* obj) override;
    Object* remove(ObjHandle h) override;

    void insertAt(ObjHandle h, Object* obj) override;
    /// Not supported: throws `NotImplementedException`.
    bool moveTo(ObjHandle h, ObjHandle to) override;
    bool set(ObjHandle h, Object* obj) override;
    /// Not supported: throws `NotImplementedException`.
    void forceSetByIdx(int i, Object* obj) override;
    bool swap(ObjHandle a, ObjHandle b) override;

protected:
    virtual LinkedListNode* allocNode() const { return new LinkedListNode; }
    virtual void deleteNode(LinkedListNode* node) const { delete node; }

private:
    static ObjHandle nativeToHandle(LinkedListNode* n) { return ObjHandle(std::uintptr_t(n)); }
    static LinkedListNode* handleToNative(ObjHandle h) { return reinterpret_cast<LinkedListNode*>(h); }
    static bool validHandle(ObjHandle h) { return h != InvObjHandle; }
    /// The pointer that leads to the node after `previous`; to the first node for null.
    LinkedListNode*& linkAfter(LinkedListNode* previous) { return previous ? previous->next : first; }
    LinkedListNode* insertAfter(LinkedListNode* previous, Object* obj);

    int ecount = 0;
    LinkedListNode* first = nullptr;
    LinkedListNode* last = nullptr;
};

/// Enqueue with `insert`, dequeue with `remove(findFirst())`.
class Queue : public LinkedList {
public:
    using LinkedList::LinkedList;

    ObjectID getObjectID() const override { return OBJID_QUEUE; }
};

} // namespace vexmir
