#include "foundation/linked_list.h"

#include "foundation/exception.h"

#include <memory>
#include <utility>

namespace vexmir {

LinkedList* LinkedList::clone() const {
    auto copy = std::make_unique<LinkedList>(own_objects);
    copyInto(*copy);
    return copy.release();
}

ObjHandle LinkedList::findByIdx(int i) const {
    LinkedListNode* node = i >= 0 ? first : nullptr;
    for (; node && i > 0; --i)
        node = node->next;
    return nativeToHandle(node);
}

ObjHandle LinkedList::findPrev(ObjHandle h) const {
    if (h == findFirst())
        return InvObjHandle;
    if (!validHandle(h))
        return findLast();
    LinkedListNode* node = first;
    while (node && node->next != handleToNative(h))
        node = node->next;
    return nativeToHandle(node);
}

ObjHandle LinkedList::findNext(ObjHandle h) const {
    return validHandle(h) ? nativeToHandle(handleToNative(h)->next) : findFirst();
}

Object* LinkedList::get(ObjHandle h) const { return validHandle(h) ? handleToNative(h)->element : nullptr; }

int LinkedList::getObjIdx(ObjHandle h) const {
    const Object* wanted = get(h);
    int index = 0;
    for (const Object* element : elements()) {
        if (element && wanted && compareObjects(element, wanted) == 0)
            return index;
        ++index;
    }
    return -1;
}

void LinkedList::delAll() {
    while (first)
        del(findFirst());
}

bool LinkedList::del(ObjHandle h) {
    freeObj(remove(h));
    return validHandle(h);
}

LinkedListNode* LinkedList::insertAfter(LinkedListNode* previous, Object* obj) {
    LinkedListNode* node = allocNode();
    node->element = obj;
    node->next = std::exchange(linkAfter(previous), node);
    if (previous == last)
        last = node;
    ++ecount;
    notifyInsertOrSet(obj);
    return node;
}

ObjHandle LinkedList::insert(Object* obj) { return nativeToHandle(insertAfter(last, obj)); }

void LinkedList::insertAt(ObjHandle h, Object* obj) { insertAfter(handleToNative(findPrev(h)), obj); }

Object* LinkedList::remove(ObjHandle h) {
    if (!validHandle(h))
        return nullptr;
    LinkedListNode* node = handleToNative(h);
    LinkedListNode* previous = handleToNative(findPrev(h));
    linkAfter(previous) = node->next;
    if (node == last)
        last = previous;
    --ecount;
    Object* element = node->element;
    deleteNode(node);
    return element;
}

bool LinkedList::set(ObjHandle h, Object* obj) {
    if (!validHandle(h))
        return false;
    if (get(h) != obj)
        freeObj(std::exchange(handleToNative(h)->element, obj));
    notifyInsertOrSet(obj);
    return true;
}

bool LinkedList::swap(ObjHandle a, ObjHandle b) {
    if (!validHandle(a) || !validHandle(b))
        return false;
    std::swap(handleToNative(a)->element, handleToNative(b)->element);
    return true;
}

bool LinkedList::moveTo(ObjHandle, ObjHandle) { throw new NotImplementedException(); }

void LinkedList::forceSetByIdx(int, Object*) { throw new NotImplementedException(); }

} // namespace vexmir
