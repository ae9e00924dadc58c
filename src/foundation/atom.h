// The atom registry maps ids to pointers, so that a stored object can name its class and a stored
// tree its comparator.
#pragma once

#include "foundation/object.h"

namespace vexmir {

/// An id that is taken keeps its first value. `value` must not be null.
bool registerAtom(ObjectID id, void* value);
bool unregisterAtom(ObjectID id);
/// Null for an unknown id.
void* getAtomValue(ObjectID id);
/// 0 for an unknown value.
ObjectID getAtomId(const void* value);

bool initAtom();
void doneAtom();

/// What a class's type code is registered for: it makes a blank object for `load`.
using ObjectFactory = Object* (*)();

/// Registers `autoCompare` and the factories of the foundation's classes.
bool initData();
void doneData();

} // namespace vexmir
