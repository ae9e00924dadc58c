// The interface shared by all collections: Enumerator reads, Container inserts and removes, List
// edits by position. Elements are Object pointers, addressed by opaque handles.
#pragma once

#include "foundation/object.h"

namespace vexmir {

/// An element's position. It stays meaningful only until the container changes.
enum class ObjHandle : std::uintptr_t {};
inline constexpr ObjHandle InvObjHandle{};

template <typename T>
class Elements;

class Enumerator : public Object {
public:
    virtual int count() const = 0;
    virtual int compareObjects(const Object* a, const Object* b) const { return autoCompare(a, b); }
    virtual ObjHandle find(const Object* key) const;
    /// The least element not less than `key`.
    virtual ObjHandle findGE(const Object* key) const;
    /// The greatest element not greater than `key`.
    virtual ObjHandle findLE(const Object* key) const;
    virtual ObjHandle findByIdx(int i) const = 0;
    virtual ObjHandle findLast() const = 0;
    /// From an invalid handle: the last element.
    virtual ObjHandle findPrev(ObjHandle h) const = 0;
    virtual ObjHandle findFirst() const = 0;
    /// From an invalid handle: the first element.
    virtual ObjHandle findNext(ObjHandle h) const = 0;
    /// Null for an invalid handle.
    virtual Object* get(ObjHandle h) const = 0;
    virtual int getObjIdx(ObjHandle h) const = 0;

    int toString(char* buf, int maxlen) const override;

    Object* operator[](int i) const { return get(findByIdx(i)); }

    /// For range loops over elements of a known class: `for (Watch* w : list.elements<Watch>())`.
    template <typename T = Object>
    Elements<T> elements() const {
        return Elements<T>(*this);
    }

private:
    ObjHandle findNearest(const Object* key, int side) const;
};

template <typename T>
class Elements {
public:
    struct Iterator {
        const Enumerator* source;
        ObjHandle handle;

        T* operator*() const { return static_cast<T*>(source->get(handle)); }
        void operator++() { handle = source->findNext(handle); }
        bool operator==(const Iterator&) const = default;
    };

    explicit Elements(const Enumerator& source) : mSource(&source) {}
    Iterator begin() const { return {mSource, mSource->findFirst()}; }
    Iterator end() const { return {mSource, InvObjHandle}; }

private:
    const Enumerator* mSource;
};

/// An owning container frees the elements it drops (`del`, `set`, its destructor); `remove` hands
/// an element back instead.
class Container : public Enumerator {
public:
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    /// Keeps track of the elements' common type code.
    virtual void notifyInsertOrSet(const Object* obj);
    virtual void delAll() = 0;
    virtual bool delObj(Object* key) { return del(find(key)); }
    virtual bool del(ObjHandle h) = 0;
    virtual ObjHandle findOrInsert(Object* obj, bool& inserted);
    virtual ObjHandle insert(Object* obj) = 0;
    virtual Object* removeObj(const Object* key) { return remove(find(key)); }
    virtual Object* remove(ObjHandle h) = 0;

protected:
    explicit Container(bool own) : own_objects(own) {}

    virtual void freeObj(Object* obj) const;
    /// What a copy of this container holds in place of `obj`.
    Object* copyObj(Object* obj) const { return own_objects && obj ? obj->clone() : obj; }

    /// Writes the count, the common type code and the elements in order.
    void storeElements(ObjectStream& s) const;
    /// Empties the container, makes it owning, and reads the count and the common type code.
    int beginLoad(ObjectStream& s);
    Object* loadElement(ObjectStream& s) const;

    bool own_objects;
    /// The elements' type code: `OBJID_TEMP` before the first element, 0 once they are mixed.
    ObjectID hom_objid = OBJID_TEMP;
};

class List : public Container {
public:
    /// Inserts before `h`; an invalid handle appends.
    virtual void insertAt(ObjHandle h, Object* obj) = 0;
    /// Moves the element `h` to the index that `to` had.
    virtual bool moveTo(ObjHandle h, ObjHandle to) = 0;
    virtual bool set(ObjHandle h, Object* obj) = 0;
    /// Stores at index `i`, growing the list with null elements.
    virtual void forceSetByIdx(int i, Object* obj) = 0;
    virtual bool swap(ObjHandle a, ObjHandle b) = 0;

    void load(ObjectStream& s) override;
    void store(ObjectStream& s) const override { storeElements(s); }

protected:
    using Container::Container;

    /// Appends copies of the elements to the empty `copy`.
    void copyInto(List& copy) const;
};

/// Sorts into ascending `compareObjects` order.
bool quickSort(List& list);

} // namespace vexmir
