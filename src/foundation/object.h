// The root of every class with identity: cloning, ordering, printing, a type code and serialisation.
#pragma once

#include <cstdint>

namespace vexmir {

class ObjectStream;

/// A type code: four characters, the first in the most significant byte.
using ObjectID = std::uint32_t;

constexpr ObjectID makeObjectID(const char (&family)[4], std::uint8_t member) {
    return ObjectID(family[0]) << 24 | ObjectID(family[1]) << 16 | ObjectID(family[2]) << 8 | member;
}

inline constexpr ObjectID OBJID_OBJECT = makeObjectID("DAT", 0x00);
inline constexpr ObjectID OBJID_ARRAY = makeObjectID("DAT", 0x10);
inline constexpr ObjectID OBJID_STACK = makeObjectID("DAT", 0x11);
inline constexpr ObjectID OBJID_BINARY_TREE = makeObjectID("DAT", 0x20);
inline constexpr ObjectID OBJID_AVL_TREE = makeObjectID("DAT", 0x21);
inline constexpr ObjectID OBJID_SET = makeObjectID("DAT", 0x22);
inline constexpr ObjectID OBJID_LINKED_LIST = makeObjectID("DAT", 0x30);
inline constexpr ObjectID OBJID_QUEUE = makeObjectID("DAT", 0x31);
inline constexpr ObjectID OBJID_KEYVALUE = makeObjectID("DAT", 0x40);
inline constexpr ObjectID OBJID_SINT = makeObjectID("DAT", 0x41);
inline constexpr ObjectID OBJID_SINT64 = makeObjectID("DAT", 0x42);
inline constexpr ObjectID OBJID_UINT = makeObjectID("DAT", 0x43);
inline constexpr ObjectID OBJID_UINT64 = makeObjectID("DAT", 0x44);
inline constexpr ObjectID OBJID_FLOAT = makeObjectID("DAT", 0x45);
inline constexpr ObjectID OBJID_MEMAREA = makeObjectID("DAT", 0x48);
inline constexpr ObjectID OBJID_STRING = makeObjectID("DAT", 0x50);
inline constexpr ObjectID OBJID_ISTRING = makeObjectID("DAT", 0x51);
/// Not a class: the atom that names `autoCompare`.
inline constexpr ObjectID OBJID_AUTO_COMPARE = makeObjectID("DAT", 0xc0);
/// Not a class: a container that has not seen an element yet.
inline constexpr ObjectID OBJID_TEMP = 0xffffffff;

/// Selects the constructor that makes a blank object for `load` to fill.
struct BuildCtorArg {};

class Object {
public:
    Object() = default;
    explicit Object(BuildCtorArg) {}
    virtual ~Object() = default;

    void init() {}
    /// An owning container calls this just before it deletes the element.
    virtual void done() {}
    /// A copy that the caller owns. Throws `NotImplementedException` unless overridden.
    virtual Object* clone() const;
    /// Negative, 0 or positive. Throws `NotImplementedException` unless overridden.
    virtual int compareTo(const Object* other) const;
    /// Writes at most `maxlen` - 1 characters and a NUL, nothing if `maxlen` < 1; returns their count.
    virtual int toString(char* buf, int maxlen) const;
    virtual bool idle() { return false; }
    /// An exact-type test: a `Stack` is no instance of `OBJID_ARRAY`.
    virtual bool instanceOf(ObjectID id) const { return id == getObjectID(); }
    virtual void load(ObjectStream&) {}
    virtual ObjectID getObjectID() const { return OBJID_OBJECT; }
    virtual void store(ObjectStream&) const {}

    bool instanceOf(const Object* other) const { return instanceOf(other->getObjectID()); }

protected:
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
};

using Comparator = int (*)(const Object*, const Object*);

/// The default comparator: `a->compareTo(b)`.
int autoCompare(const Object* a, const Object* b);

/// -1, 0 or 1; 0 also when the two are unordered.
template <typename T>
constexpr int threeWay(const T& a, const T& b) {
    return (a > b) - (a < b);
}

} // namespace vexmir
