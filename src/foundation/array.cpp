/*
 * Keeps object pointers in a vector that is enlarged ahead of need, with the first `ecount` slots
 * in use. The slots behind them hold null, a rule that removal and resizing keep up and
 * forceSetByIdx relies on. Handles stand for positions, so inserting or removing in the middle
 * changes which element a handle means.
 */
#include "foundation/array.h"

#include "foundation/assertion.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace vexmir {

Array::Array(bool own, int prealloc) : List(own), slots(std::max(prealloc, 1)) {}

Array* Array::clone() const {
    auto copy = std::make_unique<Array>(own_objects, ecount);
    copyInto(*copy);
    return copy.release();
}

ObjHandle Array::findByIdx(int i) const { return i >= 0 && i < ecount ? nativeToHandle(i) : InvObjHandle; }

ObjHandle Array::findPrev(ObjHandle h) const {
    return validHandle(h) ? findByIdx(handleToNative(h) - 1) : findLast();
}

ObjHandle Array::findNext(ObjHandle h) const {
    return validHandle(h) ? findByIdx(handleToNative(h) + 1) : findFirst();
}

Object* Array::get(ObjHandle h) const { return validHandle(h) ? slots[handleToNative(h)] : nullptr; }

void Array::delAll() {
    ecount = 0;
    for (Object* element : std::exchange(slots, {}))
        freeObj(element);
}

bool Array::del(ObjHandle h) {
    if (!validHandle(h))
        return false;
    freeObj(remove(h));
    return true;
}

ObjHandle Array::insert(Object* obj) {
    prepareWriteAccess(ecount);
    slots[ecount++] = obj;
    notifyInsertOrSet(obj);
    return findLast();
}

Object* Array::remove(ObjHandle h) {
    if (!validHandle(h))
        return nullptr;
    const auto slot = slots.begin() + handleToNative(h);
    std::rotate(slot, slot + 1, slots.begin() + ecount);
    // Clearing the vacated slot matters: a later forceSetByIdx there would otherwise free an
    // object that now belongs to the caller.
    Object* element = std::exchange(slots[--ecount], nullptr);
    checkShrink();
    return element;
}

void Array::insertAt(ObjHandle h, Object* obj) {
    // Taken before the insertion raises `ecount`. An invalid handle means the end.
    const int index = validHandle(h) ? handleToNative(h) : ecount;
    insert(obj);
    std::rotate(slots.begin() + index, slots.begin() + ecount - 1, slots.begin() + ecount);
}

bool Array::moveTo(ObjHandle h, ObjHandle to) {
    if (!validHandle(h) || !validHandle(to))
        return false;
    // `to` is the position after the removal: moving 0 to 2 in A, B, C leaves B, C and then gives
    // B, C, A.
    insertAt(to, remove(h));
    return true;
}

bool Array::set(ObjHandle h, Object* obj) {
    if (!validHandle(h))
        return false;
    forceSetByIdx(handleToNative(h), obj);
    return true;
}

void Array::forceSetByIdx(int i, Object* obj) {
    KZ_ASSERT(i >= 0);
    prepareWriteAccess(i);
    // Storing the same object again must not free it.
    if (slots[i] != obj)
        freeObj(std::exchange(slots[i], obj));
    notifyInsertOrSet(obj);
    ecount = std::max(ecount, i + 1);
}

bool Array::swap(ObjHandle a, ObjHandle b) {
    if (!validHandle(a) || !validHandle(b))
        return false;
    std::swap(slots[handleToNative(a)], slots[handleToNative(b)]);
    return true;
}

// Grows or shrinks by steps of a half or a third, in 64 bits so that the product cannot overflow.
// From 4 slots, a need of 5 gives 6. From 200000, a need of 200001 would give 300000, but the step
// limit makes it 265536. The result is never below `needed`.
int Array::calcNewBufferSize(int cur, int needed) const {
    constexpr std::int64_t kLeastSlots = 4, kLargestStep = 65536;
    std::int64_t size = std::max<std::int64_t>(cur, kLeastSlots);
    if (size < needed) {
        while (size < needed)
            size = size * 3 / 2;
    } else {
        while (size > std::max(needed, 0))
            size = size * 2 / 3;
    }
    return static_cast<int>(
        std::max<std::int64_t>({std::min(size, cur + kLargestStep), kLeastSlots, needed}));
}

void Array::prepareWriteAccess(int i) {
    // For a small index the calculation may suggest fewer slots than there are, which is ignored
    // here.
    const int size = calcNewBufferSize(capacity(), i + 1);
    if (size > capacity())
        realloc(size);
}

void Array::realloc(int n) {
    KZ_ASSERT(n >= ecount);
    slots.reserve(n); // or the vector would grow by a rule of its own
    slots.resize(n);
}

} // namespace vexmir
