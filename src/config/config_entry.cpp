/*
 * Compares entries by name alone and supplies accessors that throw a heap-allocated exception, so
 * an entry answers just the queries that its derived class overrides.
 */
#include "config/config_entry.h"

#include "foundation/exception.h"

namespace vexmir {

int ConfigEntry::compareTo(const Object* other) const {
    return mName.compare(static_cast<const ConfigEntry*>(other)->mName);
}

int ConfigEntry::asInt() const {
    throw new MsgfException("cannot interprete config entry %y as integer", &mName);
}

String& ConfigEntry::asString(String&) const {
    throw new MsgfException("cannot interprete config entry %y as string", &mName);
}

ConfigType ConfigEntry::getType() const { throw new Exception(); }

} // namespace vexmir
