#include "foundation/container.h"

#include "foundation/assertion.h"
#include "foundation/format.h"
#include "foundation/object_stream.h"

namespace vexmir {
namespace {

void sortRange(List& list, int left, int right) {
    const Object* pivot = list[left + (right - left) / 2];
    int i = left, j = right;
    do {
        while (i <= j && list.compareObjects(list[i], pivot) < 0)
            ++i;
        while (i <= j && list.compareObjects(list[j], pivot) > 0)
            --j;
        if (i <= j)
            list.swap(list.findByIdx(i++), list.findByIdx(j--));
    } while (i <= j);
    if (left < j)
        sortRange(list, left, j);
    if (i < right)
        sortRange(list, i, right);
}

} // namespace

ObjHandle Enumerator::find(const Object* key) const {
    ObjHandle h = findFirst();
    while (h != InvObjHandle && (!get(h) || compareObjects(get(h), key) != 0))
        h = findNext(h);
    return h;
}

ObjHandle Enumerator::findGE(const Object* key) const { return findNearest(key, +1); }

ObjHandle Enumerator::findLE(const Object* key) const { return findNearest(key, -1); }

/// An element equal to `key`, or else the first of the closest above (`side` +1) or below (-1) it.
ObjHandle Enumerator::findNearest(const Object* key, int side) const {
    const auto order = [this](const Object* a, const Object* b) { return threeWay(compareObjects(a, b), 0); };
    ObjHandle best = InvObjHandle;
    for (ObjHandle h = findFirst(); h != InvObjHandle; h = findNext(h)) {
        if (!get(h))
            continue;
        const int toKey = order(get(h), key);
        if (toKey == 0)
            return h;
        if (toKey == side && (best == InvObjHandle || order(get(h), get(best)) == -side))
            best = h;
    }
    return best;
}

int Enumerator::toString(char* buf, int maxlen) const {
    if (maxlen < 1)
        return 0;
    int length = kz_snprintf(buf, maxlen, "(");
    const char* separator = "";
    for (const Object* element : elements()) {
        if (!element)
            continue;
        length += kz_snprintf(buf + length, maxlen - length, "%s%y", separator, element);
        separator = ",";
    }
    return length + kz_snprintf(buf + length, maxlen - length, ")");
}

void Container::notifyInsertOrSet(const Object* obj) {
    if (!obj)
        return;
    const ObjectID id = obj->getObjectID();
    hom_objid = hom_objid == OBJID_TEMP || hom_objid == id ? id : 0;
}

ObjHandle Container::findOrInsert(Object* obj, bool& inserted) {
    const ObjHandle found = find(obj);
    inserted = found == InvObjHandle;
    return inserted ? insert(obj) : found;
}

void Container::freeObj(Object* obj) const {
    if (own_objects && obj) {
        obj->done();
        delete obj;
    }
}

void Container::storeElements(ObjectStream& s) const {
    KZ_ASSERT((count() == 0) || (hom_objid != OBJID_TEMP));
    s.putInt(count(), 4, "ecount", HintDecimal);
    s.putInt(hom_objid, 4, "hom_objid", HintHex);
    for (const Object* element : elements())
        s.putObject(element, "element", hom_objid);
}

int Container::beginLoad(ObjectStream& s) {
    delAll();
    own_objects = true;
    const auto stored = static_cast<int>(s.getInt(4, "ecount"));
    hom_objid = s.getInt(4, "hom_objid");
    return stored;
}

Object* Container::loadElement(ObjectStream& s) const {
    Object* element = nullptr;
    s.getObject(element, "element", hom_objid);
    return element;
}

void List::load(ObjectStream& s) {
    for (int left = beginLoad(s); left > 0; --left)
        insert(loadElement(s));
}

void List::copyInto(List& copy) const {
    for (Object* element : elements())
        copy.insert(copyObj(element));
}

bool quickSort(List& list) {
    if (list.count() > 0)
        sortRange(list, 0, list.count() - 1);
    return true;
}

} // namespace vexmir
