// The system's byte string. It may hold NUL bytes, and it is an Object, so it can live in a
// container and be printed with %y.
#pragma once

#include "foundation/object.h"

#include <string>
#include <string_view>

namespace vexmir {

class Container;

enum StringCase { StringCaseLower, StringCaseUpper, StringCaseKeep };

class String : public Object {
public:
    String() = default;
    explicit String(BuildCtorArg) : mFilled(false) {}
    /// A null pointer gives the empty string.
    String(const char* s) { assign(s); }
    String(std::string_view s) : mContent(s) {}
    String(std::string s) : mContent(std::move(s)) {}
    explicit String(const String* s) : String(*s) {}
    String(const String& s);
    String(String&&) noexcept = default;
    String(const unsigned char* p, int n) { assign(p, n); }
    String(char c, int n) { assign(c, n); }
    String& operator=(const String&) = default;
    String& operator=(String&&) noexcept = default;

    /// A new string made by `assignFormat`.
    static String format(const char* fmt, ...);

    int length() const { return static_cast<int>(mContent.size()); }
    bool isEmpty() const { return mContent.empty(); }
    /// The bytes, followed by a NUL.
    const char* c_str() const { return mContent.c_str(); }
    std::string_view view() const { return mContent; }
    char operator[](int index) const { return mContent[index]; }

    void assign(const char* s);
    void assign(const String* s) { *this = *s; }
    void assign(const String& s) { *this = s; }
    void assign(const unsigned char* p, int n);
    void assign(char c, int n);
    /// Formats with `kz_vsnprintf`; keeps at most 1023 bytes.
    void assignFormat(const char* fmt, ...);
    void clear() { setContent({}); }

    void append(const String& s) { insert(s, length()); }
    void prepend(const String& s) { insert(s, 0); }
    String& operator+=(char c);
    /// Throws a `MsgException`, by value, unless 0 <= `pos` <= length.
    void insert(const String& s, int pos);
    /// Removes the part of the range that lies inside the string.
    void del(int pos, int len);
    void crop(int len);
    /// Replaces `n` occurrences from `pos` on, all if `n` is negative; returns how many it replaced.
    int replace(const String& what, const String& with, int pos = 0, int n = -1);
    void transformCase(StringCase to);
    void translate(const String& inAlpha, const String& outAlpha);
    void escape(const char* special, bool bit7 = true);
    void unescape();

    int compare(const String& s) const;
    int compare(const String& s, int n) const;
    int subString(int pos, int len, String& out) const;
    /// Without a `c`, `left` receives the whole string and the result is false.
    bool leftSplit(char c, String& left, String& right) const;
    bool rightSplit(char c, String& left, String& right) const;
    /// Reads a number in the syntax of `bnstr`.
    bool toInt32(std::uint32_t& v, int base = 10) const;
    bool toInt64(std::uint64_t& v, int base = 10) const;
    /// POSIX extended match with room for `n` sub-matches; those from 1 on are inserted into `groups`.
    bool regexMatch(const String& pattern, Container* groups = nullptr, int n = 32) const;

    String* clone() const override { return new String(*this); }
    int compareTo(const Object* o) const override;
    /// NUL bytes appear as blanks.
    int toString(char* buf, int maxlen) const override;
    void load(ObjectStream& s) override;
    ObjectID getObjectID() const override { return OBJID_STRING; }
    void store(ObjectStream& s) const override;

    /// All comparing and searching goes through this. Bytes compare as signed values.
    virtual int compareChar(char a, char b) const;
    // The searches give an index or -1. A negative `pos` searches the whole string.
    virtual int findFirstChar(char c, int pos = -1) const;
    virtual int findFirstString(const String& s, int pos = -1) const;
    virtual int findLastChar(char c, int pos = -1) const;
    virtual int findLastString(const String& s, int pos = -1) const;
    /// Copies at most `maxlen` - 1 bytes and no terminator.
    virtual int toArray(unsigned char* buf, int maxlen) const;
    /// A NUL-terminated copy, to be released with delete[].
    virtual char* toString() const;

    friend bool operator==(const String& a, const String& b) { return a.compare(b) == 0; }

private:
    void setContent(std::string content);
    bool matchesAt(const String& s, int pos) const;
    bool splitAt(int index, String& left, String& right) const;

    std::string mContent;
    bool mFilled = true; // false between the build constructor and the first content
};

String operator+(const String& a, const String& b);
String operator+(const char* a, const String& b);

/// A string that compares and searches without regard to case.
class IString : public String {
public:
    using String::String;

    IString* clone() const override { return new IString(*this); }
    ObjectID getObjectID() const override { return OBJID_ISTRING; }
    int compareChar(char a, char b) const override;
};

} // namespace vexmir
