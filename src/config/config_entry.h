// One configuration key with its type and value.
#pragma once

#include "foundation/str.h"

namespace vexmir {

enum class ConfigType { Int = 0, String = 1 };

/// Entries are ordered by name. The base class has no type, and serves as a search key.
class ConfigEntry : public Object {
public:
    ConfigEntry(String name, bool mandatory) : mName(std::move(name)), mMandatory(mandatory) {}

    int compareTo(const Object* other) const override;

    // These throw for an entry of another type.
    virtual int asInt() const;
    virtual String& asString(String& s) const;
    virtual ConfigType getType() const;
    /// Whether the file assigned a value.
    virtual bool isSet() const { return mSet; }
    /// Whether there is a value, from the file or by default.
    virtual bool isInitialized() const { return mInitialized; }

    const String& name() const { return mName; }
    bool isMandatory() const { return mMandatory; }

    void markInitialized() { mInitialized = true; }
    void markSet() { mInitialized = mSet = true; }

private:
    String mName;
    bool mMandatory;
    bool mInitialized = false;
    bool mSet = false;
};

class ConfigEntryInt : public ConfigEntry {
public:
    using ConfigEntry::ConfigEntry;

    int asInt() const override { return value; }
    ConfigType getType() const override { return ConfigType::Int; }

    int value = 0;
};

class ConfigEntryString : public ConfigEntry {
public:
    using ConfigEntry::ConfigEntry;

    String& asString(String& s) const override { return s = value; }
    ConfigType getType() const override { return ConfigType::String; }

    String value;
};

} // namespace vexmir
