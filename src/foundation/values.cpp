/*
 * Gives boxed values their text form and stream format, and orders pairs and memory blocks. A
 * load() reads its fields in the order in which store() writes them, so the two must change
 * together. KeyValue passes the work on to the objects it owns, while MemArea works through a span
 * that views either the caller's block or its own copy.
 */
#include "foundation/values.h"

#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/object_stream.h"

#include <cstring>
#include <type_traits>

namespace vexmir {

template <typename T, ObjectID Code>
int Number<T, Code>::toString(char* buf, int maxlen) const {
    if constexpr (std::is_floating_point_v<T>)
        return kz_snprintf(buf, maxlen, "%f", value);
    else if constexpr (sizeof(T) == 8)
        return kz_snprintf(buf, maxlen, std::is_signed_v<T> ? "%qd" : "%qu", &value);
    else
        return kz_snprintf(buf, maxlen, std::is_signed_v<T> ? "%d" : "%u", value);
}

// Object streams have no floating-point field, so a Float loads and stores nothing.

template <typename T, ObjectID Code>
void Number<T, Code>::load(ObjectStream& s) {
    if constexpr (std::is_integral_v<T>)
        value = static_cast<T>(s.getInt(sizeof value, "value"));
}

template <typename T, ObjectID Code>
void Number<T, Code>::store(ObjectStream& s) const {
    if constexpr (std::is_integral_v<T>)
        s.putInt(value, sizeof value, "value", HintDecimal);
}

// The member bodies above are visible only here, and the header declares these instances extern. A
// new number type needs a line in both places.
template class Number<std::int32_t, OBJID_SINT>;
template class Number<std::int64_t, OBJID_SINT64>;
template class Number<std::uint32_t, OBJID_UINT>;
template class Number<std::uint64_t, OBJID_UINT64>;
template class Number<double, OBJID_FLOAT>;

KeyValue::~KeyValue() {
    // Null if the BuildCtorArg constructor ran and load() did not.
    if (mKey)
        mKey->done();
    // Members are destroyed in reverse order of declaration, so without this the value would go
    // first.
    mKey.reset(); // before the value
}

KeyValue* KeyValue::clone() const {
    // Held by a smart pointer so that it is freed if cloning the value throws.
    std::unique_ptr<Object> key(mKey->clone());
    Object* value = mValue ? mValue->clone() : nullptr;
    return new KeyValue(key.release(), value);
}

int KeyValue::compareTo(const Object* other) const {
    return mKey->compareTo(static_cast<const KeyValue*>(other)->mKey.get());
}

int KeyValue::toString(char* buf, int maxlen) const {
    return kz_snprintf(buf, maxlen, "[Key: %y; Value: %y]", mKey.get(), mValue.get());
}

void KeyValue::load(ObjectStream& s) {
    const auto next = [&s](const char* key) {
        Object* member = nullptr;
        s.getObject(member, key, 0);
        return member;
    };
    mKey.reset(next("mKey"));
    mValue.reset(next("mValue"));
}

void KeyValue::store(ObjectStream& s) const {
    s.putObject(mKey.get(), "mKey", 0);
    s.putObject(mValue.get(), "mValue", 0);
}

// Without `copy` the block must outlive this object.
MemArea::MemArea(const void* block, std::uint32_t size, bool copy)
    : mBytes(static_cast<const std::uint8_t*>(block), size) {
    if (copy) {
        mCopy.assign(mBytes.begin(), mBytes.end());
        mBytes = mCopy;
    }
}

int MemArea::compareTo(const Object* other) const {
    const auto theirs = static_cast<const MemArea*>(other)->mBytes;
    // Size decides first: 3 bytes sort before 5, whatever they hold. Two empty blocks give 0 here,
    // which keeps a possibly null pointer from memcmp.
    if (mBytes.size() != theirs.size() || mBytes.empty())
        return threeWay(mBytes.size(), theirs.size());
    return std::memcmp(mBytes.data(), theirs.data(), mBytes.size());
}

int MemArea::toString(char*, int) const { throw new NotImplementedException(); }

void MemArea::load(ObjectStream& s) {
    // Resized before the span is taken, because growing may move the storage. getBinary() then
    // fills the bytes that the span already views.
    mCopy.resize(s.getInt(4, "size"));
    mBytes = mCopy;
    s.getBinary(mCopy.data(), mCopy.size(), "ptr");
}

void MemArea::store(ObjectStream& s) const {
    s.putInt(mBytes.size(), 4, "size", HintDecimal);
    s.putBinary(mBytes.data(), mBytes.size(), "ptr");
}

} // namespace vexmir
