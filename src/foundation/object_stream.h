// The interface through which objects load and store themselves, field by named field.
#pragma once

#include "foundation/stream.h"

namespace vexmir {

/// How a textual stream should show an integer.
enum IntFormatHint : unsigned { HintDecimal = 0, HintHex = 1 };

class ObjectStream : public StreamLayer {
public:
    using StreamLayer::StreamLayer;

    virtual void getBinary(void* buf, unsigned size, const char* key) = 0;
    virtual bool getBool(const char* key) = 0;
    virtual std::uint64_t getInt(unsigned size, const char* key) = 0;
    virtual void getObject(Object*& obj, const char* key, ObjectID expected) = 0;
    virtual char* getString(const char* key) = 0;
    virtual unsigned char* getLenString(int& len, const char* key) = 0;

    virtual void putBinary(const void* buf, unsigned size, const char* key) = 0;
    virtual void putBool(bool value, const char* key) = 0;
    virtual void putComment(const char* text) = 0;
    virtual void putCommentf(const char* format, ...);
    virtual void putInt(std::uint64_t value, unsigned size, const char* key, unsigned hint) = 0;
    virtual void putObject(const Object* obj, const char* key, ObjectID expected) = 0;
    virtual void putSeparator() = 0;
    virtual void putString(const char* s, const char* key) = 0;
    virtual void putLenString(const unsigned char* s, int len, const char* key) = 0;
};

/// Passes everything on to another object stream.
class ObjectStreamLayer : public ObjectStream {
public:
    ObjectStreamLayer(ObjectStream* s, bool own) : ObjectStream(s, own), mInner(*s) {}

    void getBinary(void* buf, unsigned size, const char* key) override { mInner.getBinary(buf, size, key); }
    bool getBool(const char* key) override { return mInner.getBool(key); }
    std::uint64_t getInt(unsigned size, const char* key) override { return mInner.getInt(size, key); }
    void getObject(Object*& obj, const char* key, ObjectID expected) override {
        mInner.getObject(obj, key, expected);
    }
    char* getString(const char* key) override { return mInner.getString(key); }
    unsigned char* getLenString(int& len, const char* key) override { return mInner.getLenString(len, key); }

    void putBinary(const void* buf, unsigned size, const char* key) override {
        mInner.putBinary(buf, size, key);
    }
    void putBool(bool value, const char* key) override { mInner.putBool(value, key); }
    void putComment(const char* text) override { mInner.putComment(text); }
    void putInt(std::uint64_t value, unsigned size, const char* key, unsigned hint) override {
        mInner.putInt(value, size, key, hint);
    }
    void putObject(const Object* obj, const char* key, ObjectID expected) override {
        mInner.putObject(obj, key, expected);
    }
    void putSeparator() override { mInner.putSeparator(); }
    void putString(const char* s, const char* key) override { mInner.putString(s, key); }
    void putLenString(const unsigned char* s, int len, const char* key) override {
        mInner.putLenString(s, len, key);
    }

private:
    ObjectStream& mInner;
};

} // namespace vexmir
