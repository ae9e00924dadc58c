// The registry: declaring keys and asking for their values.
#include "config/config_parser.h"

#include "foundation/exception.h"

namespace vexmir {

ConfigParser* gConfig = nullptr;

namespace {

// The entry is optional, and initialized but not set: getters return the default, haveKey() stays
// false, and the file may still assign the key once.
template <typename Entry, typename Value>
std::unique_ptr<Entry> entryWithDefault(const String& name, const Value& def) {
    auto entry = std::make_unique<Entry>(name, false);
    entry->value = def;
    entry->markInitialized();
    return entry;
}

} // namespace

void ConfigParser::acceptConfigEntryInt(const String& name, bool mandatory) {
    declare(std::make_unique<ConfigEntryInt>(name, mandatory));
}

void ConfigParser::acceptConfigEntryString(const String& name, bool mandatory) {
    declare(std::make_unique<ConfigEntryString>(name, mandatory));
}

void ConfigParser::acceptConfigEntryIntDef(const String& name, int def) {
    declare(entryWithDefault<ConfigEntryInt>(name, def));
}

void ConfigParser::acceptConfigEntryStringDef(const String& name, const String& def) {
    declare(entryWithDefault<ConfigEntryString>(name, def));
}

// On a duplicate the unique_ptr frees the new entry and the registered one stays. Otherwise the
// tree is handed the raw pointer.
void ConfigParser::declare(std::unique_ptr<ConfigEntry> entry) {
    if (getEntry(entry->name()))
        throw new MsgfException("duplicate config entry '%y'", &entry->name());
    mEntries.insert(entry.release());
}

// Mandatory keys can be checked only once the whole file is read. A throw undoes nothing: values
// assigned before it stay, and assigning those keys again would fail as already set.
void ConfigParser::load(Stream& s) {
    read(s);
    for (const ConfigEntry* entry : mEntries.elements<ConfigEntry>())
        if (entry->isMandatory() && !entry->isInitialized())
            throw new MsgfException("config entry '%y' is not set.", &entry->name());
}

// The key can live on the stack because it is only compared, never inserted.
ConfigEntry* ConfigParser::getEntry(const String& name) const {
    const ConfigEntry key(name, false);
    return static_cast<ConfigEntry*>(mEntries.get(mEntries.find(&key)));
}

// Tells an undeclared key from one without a value. The type is checked later, by the accessor
// that the getters call on the result.
const ConfigEntry& ConfigParser::initializedEntry(const String& name) const {
    const ConfigEntry* entry = getEntry(name);
    if (!entry)
        throw new MsgfException("unknown entry '%y'", &name);
    if (!entry->isInitialized())
        throw new MsgfException("%y is not set!", &name);
    return *entry;
}

int ConfigParser::getConfigInt(const String& name) const { return initializedEntry(name).asInt(); }

String& ConfigParser::getConfigString(const String& name, String& result) const {
    return initializedEntry(name).asString(result);
}

String ConfigParser::getConfigString(const String& name) const {
    String result;
    getConfigString(name, result);
    return result;
}

// An undeclared key gives false here, where the getters throw.
bool ConfigParser::haveKey(const String& name) const {
    const ConfigEntry* entry = getEntry(name);
    return entry && entry->isSet();
}

} // namespace vexmir
