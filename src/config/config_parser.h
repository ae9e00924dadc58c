// The configuration registry. Modules declare their keys before the file is read and query them
// afterwards. Every failure is thrown as a `MsgfException*`.
#pragma once

#include "config/config_entry.h"
#include "foundation/stream.h"
#include "foundation/tree.h"

#include <memory>

namespace vexmir {

class ConfigParser : public Object {
public:
    void acceptConfigEntryInt(const String& name, bool mandatory);
    void acceptConfigEntryString(const String& name, bool mandatory);
    void acceptConfigEntryIntDef(const String& name, int def);
    void acceptConfigEntryStringDef(const String& name, const String& def);

    /// Reads `key = value` lines, then checks that every mandatory key has a value.
    void load(Stream& s);

    int getConfigInt(const String& name) const;
    String& getConfigString(const String& name, String& result) const;
    String getConfigString(const String& name) const;
    /// Whether the file assigned the key; a default does not count.
    bool haveKey(const String& name) const;
    /// Null for a key that nobody declared.
    ConfigEntry* getEntry(const String& name) const;

private:
    using Object::load;

    void declare(std::unique_ptr<ConfigEntry> entry);
    const ConfigEntry& initializedEntry(const String& name) const;

    void read(Stream& s);
    void readAssignment(Stream& s);
    ConfigEntry& readKey(Stream& s);
    String readString(Stream& s);
    int readInteger(Stream& s);
    bool advance(Stream& s);
    bool skipWhite(Stream& s);
    [[noreturn]] void syntaxError() const;
    [[noreturn]] void expected(const char* what) const;

    AVLTree mEntries{true};
    unsigned char mCurrent = 0;
    int mLine = 0;
};

/// The one registry. It exists from start-up until the processor starts.
extern ConfigParser* gConfig;

} // namespace vexmir
