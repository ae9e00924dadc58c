// The indexed containers. A handle is the element's index plus 1, and elements may be null.
#pragma once

#include "foundation/container.h"

#include <vector>

namespace vexmir {

class Array : public List {
public:
    explicit Array(bool own, int prealloc = 0);
    explicit Array(BuildCtorArg) : Array(true) {}
    ~Array() override { Array::delAll(); }

    Array* clone() const override;
    ObjectID getObjectID() const override { return OBJID_ARRAY; }

    int count() const override { return ecount; }
    ObjHandle findByIdx(int i) const override;
    ObjHandle findLast() const override { return findByIdx(ecount - 1); }
    ObjHandle findPrev(ObjHandle h) const override;
    ObjHandle findFirst() const override { return findByIdx(0); }
    ObjHandle findNext(ObjHandle h) const override;
    Object* get(ObjHandle h) const override;
    int getObjIdx(ObjHandle h) const override { return handleToNative(h); }

    void delAll() override;
    bool del(ObjHandle h) override;
    ObjHandle insert(Object* obj) override;
    Object* remove(ObjHandle h) override;

    void insertAt(ObjHandle h, Object* obj) override;
    bool moveTo(ObjHandle h, ObjHandle to) override;
    bool set(ObjHandle h, Object* obj) override;
    void forceSetByIdx(int i, Object* obj) override;
    bool swap(ObjHandle a, ObjHandle b) override;

    /// The number of allocated slots.
    int capacity() const { return static_cast<int>(slots.size()); }

protected:
    virtual int calcNewBufferSize(int cur, int needed) const;
    /// Called after a removal. The buffer never shrinks.
    virtual void checkShrink() {}

private:
    static ObjHandle nativeToHandle(int i) { return ObjHandle(i + 1); }
    static int handleToNative(ObjHandle h) { return static_cast<int>(h) - 1; }
    bool validHandle(ObjHandle h) const { return std::uintptr_t(h) - 1 < std::uintptr_t(ecount); }
    void prepareWriteAccess(int i);
    void realloc(int n);

    int ecount = 0;
    std::vector<Object*> slots; // null from ecount on
};

class Stack : public Array {
public:
    explicit Stack(bool own) : Array(own, 4) {}
    explicit Stack(BuildCtorArg tag) : Array(tag) {}

    ObjectID getObjectID() const override { return OBJID_STACK; }

    /// The last element, which the caller now owns; null when empty.
    virtual Object* pop() { return remove(findLast()); }
    virtual ObjHandle push(Object* obj) { return insert(obj); }
};

} // namespace vexmir
