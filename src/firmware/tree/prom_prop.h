// The properties of a device-tree node. A guest sees every value as a string of bytes; the kinds
// differ in how they fill a short buffer and in whether the guest may change them.
#pragma once

#include "firmware/prom_args.h"
#include "firmware/tree/prom_object.h"

namespace vexmir {

class PromProp : public PromObject {
public:
    using PromObject::PromObject;

    ObjectID getObjectID() const override { return OBJID_PROM_PROP; }

    /// Stores at most `len` bytes of the value at the effective address `ea`; gives "getprop"'s result.
    virtual std::uint32_t getValue(std::uint32_t /*ea*/, std::uint32_t /*len*/) const { return kPromFailure; }
    virtual std::uint32_t getValueLen() const { return 0; }
    /// Takes the `len` bytes at `ea` as the new value and gives `len`, or refuses with -1.
    virtual std::uint32_t setValue(std::uint32_t /*ea*/, std::uint32_t /*len*/) { return kPromFailure; }
};

/// One big-endian cell that the guest cannot change.
class PromPropInt : public PromProp {
public:
    PromPropInt(std::string_view name, std::uint32_t value) : PromProp(name), mValue(value) {}

    /// Gives 4, however much fits.
    std::uint32_t getValue(std::uint32_t ea, std::uint32_t len) const override;
    std::uint32_t getValueLen() const override { return sizeof mValue; }

    std::uint32_t value() const { return mValue; }

private:
    std::uint32_t mValue;
};

/// A cell that holds a phandle or an ihandle.
class PromPropLink : public PromPropInt {
public:
    using PromPropInt::PromPropInt;
};

class PromPropMemory : public PromProp {
public:
    PromPropMemory(std::string_view name, std::string bytes) : PromProp(name), mBytes(std::move(bytes)) {}

    /// Gives the number of bytes stored.
    std::uint32_t getValue(std::uint32_t ea, std::uint32_t len) const override;
    std::uint32_t getValueLen() const override { return mBytes.size(); }
    std::uint32_t setValue(std::uint32_t ea, std::uint32_t len) override;

    const std::string& bytes() const { return mBytes; }

private:
    std::string mBytes;
};

/// A text. Its value includes the terminating NUL.
class PromPropString : public PromProp {
public:
    PromPropString(std::string_view name, std::string_view text) : PromProp(name) { setText(text); }

    /// Terminates what it stores, and gives the whole value's length however much fits.
    std::uint32_t getValue(std::uint32_t ea, std::uint32_t len) const override;
    std::uint32_t getValueLen() const override { return mText.size() + 1; }
    std::uint32_t setValue(std::uint32_t ea, std::uint32_t len) override;

    const std::string& text() const { return mText; }
    /// The text ends at the first NUL.
    void setText(std::string_view text) { std::string(text.substr(0, text.find('\0'))).swap(mText); }

private:
    std::string mText;
};

} // namespace vexmir
