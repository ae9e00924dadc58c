// Boxed values: they let a number, a pair or a block of memory live in a container.
// Each compares only with its own class.
#pragma once

#include "foundation/object.h"

#include <memory>
#include <span>
#include <vector>

namespace vexmir {

template <typename T, ObjectID Code>
class Number : public Object {
public:
    explicit Number(T v) : value(v) {}
    explicit Number(BuildCtorArg) {}

    Number* clone() const override { return new Number(value); }
    int compareTo(const Object* other) const override {
        return threeWay(value, static_cast<const Number*>(other)->value);
    }
    int toString(char* buf, int maxlen) const override;
    void load(ObjectStream& s) override;
    ObjectID getObjectID() const override { return Code; }
    void store(ObjectStream& s) const override;

    T value{};
};

using SInt = Number<std::int32_t, OBJID_SINT>;
using SInt64 = Number<std::int64_t, OBJID_SINT64>;
using UInt = Number<std::uint32_t, OBJID_UINT>;
using UInt64 = Number<std::uint64_t, OBJID_UINT64>;
using Float = Number<double, OBJID_FLOAT>;

extern template class Number<std::int32_t, OBJID_SINT>;
extern template class Number<std::int64_t, OBJID_SINT64>;
extern template class Number<std::uint32_t, OBJID_UINT>;
extern template class Number<std::uint64_t, OBJID_UINT64>;
extern template class Number<double, OBJID_FLOAT>;

/// Owns both objects and is ordered by its key. The value may be null.
class KeyValue : public Object {
public:
    KeyValue(Object* key, Object* value) : mKey(key), mValue(value) {}
    explicit KeyValue(BuildCtorArg) {}
    ~KeyValue() override;

    KeyValue* clone() const override;
    int compareTo(const Object* other) const override;
    int toString(char* buf, int maxlen) const override;
    void load(ObjectStream& s) override;
    ObjectID getObjectID() const override { return OBJID_KEYVALUE; }
    void store(ObjectStream& s) const override;

    std::unique_ptr<Object> mKey;
    std::unique_ptr<Object> mValue;
};

/// Never frees what it points to.
class Pointer : public Object {
public:
    explicit Pointer(void* p) : value(p) {}

    void* value;
};

/// A block of memory, borrowed or copied. Shorter blocks sort first.
class MemArea : public Object {
public:
    MemArea(const void* block, std::uint32_t size, bool copy);
    explicit MemArea(BuildCtorArg) {}
    MemArea(const MemArea&) = delete;
    MemArea& operator=(const MemArea&) = delete;

    std::span<const std::uint8_t> bytes() const { return mBytes; }

    MemArea* clone() const override { return new MemArea(mBytes.data(), mBytes.size(), true); }
    int compareTo(const Object* other) const override;
    /// Not supported: throws `NotImplementedException`.
    int toString(char* buf, int maxlen) const override;
    void load(ObjectStream& s) override;
    ObjectID getObjectID() const override { return OBJID_MEMAREA; }
    void store(ObjectStream& s) const override;

private:
    std::vector<std::uint8_t> mCopy;
    std::span<const std::uint8_t> mBytes;
};

} // namespace vexmir
