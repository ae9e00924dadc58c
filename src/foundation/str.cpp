#include "foundation/str.h"

#include "foundation/assertion.h"
#include "foundation/container.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/object_stream.h"
#include "foundation/strtools.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <numeric>
#include <vector>

#include <regex.h>

namespace vexmir {
namespace {

char lowered(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
char raised(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

String formatted(const char* fmt, std::va_list args) {
    char text[kFormatBufferSize];
    kz_vsnprintf(text, sizeof text, fmt, args);
    return text;
}

} // namespace

String::String(const String& s) : Object(s) {
    KZ_ASSERT(&s != this);
    *this = s;
}

String String::format(const char* fmt, ...) {
    std::va_list args;
    va_start(args, fmt);
    String result = formatted(fmt, args);
    va_end(args);
    return result;
}

void String::setContent(std::string content) {
    mContent = std::move(content);
    mFilled = true;
}

void String::assign(const char* s) { setContent(s ? s : ""); }

void String::assign(const unsigned char* p, int n) { setContent({p, p + std::max(n, 0)}); }

void String::assign(char c, int n) { setContent(std::string(std::max(n, 0), c)); }

void String::assignFormat(const char* fmt, ...) {
    std::va_list args;
    va_start(args, fmt);
    *this = formatted(fmt, args);
    va_end(args);
}

String& String::operator+=(char c) {
    mContent += c;
    mFilled = true;
    return *this;
}

void String::insert(const String& s, int pos) {
    if (pos < 0 || pos > length())
        throw MsgException("index out of bounds");
    mContent.insert(pos, s.mContent);
    mFilled |= !s.isEmpty();
}

void String::del(int pos, int len) {
    const std::int64_t end = std::min<std::int64_t>(std::int64_t{pos} + len, length());
    pos = std::max(pos, 0);
    if (pos < end)
        mContent.erase(pos, end - pos);
}

void String::crop(int len) {
    if (len >= 0 && len < length())
        mContent.resize(len);
}

int String::replace(const String& what, const String& with, int pos, int n) {
    if (what.isEmpty() && n < 0)
        return 0; // it would be found for ever
    // Either argument may be this very string.
    const String pattern(what.view()), replacement(with.view());
    int replaced = 0;
    for (; replaced != n && (pos = findFirstString(pattern, pos)) >= 0; ++replaced) {
        // In one step, so that the rest stays where it is when the lengths are equal.
        mContent.replace(pos, pattern.length(), replacement.mContent);
        mFilled = true;
        pos += replacement.length();
    }
    return replaced;
}

void String::transformCase(StringCase to) {
    if (to != StringCaseKeep)
        std::ranges::transform(mContent, mContent.begin(), to == StringCaseLower ? lowered : raised);
}

void String::translate(const String& inAlpha, const String& outAlpha) {
    KZ_ASSERT(inAlpha.length() == outAlpha.length());
    std::array<unsigned char, 256> table{};
    std::iota(table.begin(), table.end(), 0);
    for (int i = 0; i < inAlpha.length(); ++i)
        table[static_cast<unsigned char>(inAlpha[i])] = outAlpha[i];
    for (char& c : mContent)
        c = static_cast<char>(table[static_cast<unsigned char>(c)]);
}

void String::escape(const char* special, bool bit7) {
    constexpr int kLongestEscape = 4;
    std::string escaped(mContent.size() * kLongestEscape + 1, '\0');
    escaped.resize(escape_special(escaped.data(), int(escaped.size()), c_str(), length(), special, bit7));
    setContent(std::move(escaped));
}

void String::unescape() {
    std::string plain(mContent.size(), '\0');
    plain.resize(unescape_special(plain.data(), length(), c_str()));
    setContent(std::move(plain));
}

int String::compareChar(char a, char b) const { return threeWay<signed char>(a, b); }

int IString::compareChar(char a, char b) const { return String::compareChar(lowered(a), lowered(b)); }

int String::compare(const String& s) const { return compare(s, INT_MAX); }

int String::compare(const String& s, int n) const {
    if (n <= 0)
        return 0;
    if (mFilled != s.mFilled)
        return threeWay(mFilled, s.mFilled);
    const int common = std::min({length(), s.length(), n});
    for (int i = 0; i < common; ++i)
        if (const int order = compareChar(mContent[i], s[i]))
            return order;
    return common == n ? 0 : threeWay(length(), s.length());
}

int String::compareTo(const Object* o) const {
    KZ_ASSERT(getObjectID() == o->getObjectID());
    return compare(*static_cast<const String*>(o));
}

bool String::matchesAt(const String& s, int pos) const {
    return std::equal(s.mContent.begin(), s.mContent.end(), mContent.begin() + pos,
                      [this](char wanted, char found) { return compareChar(found, wanted) == 0; });
}

int String::findFirstChar(char c, int pos) const { return findFirstString(String(c, 1), pos); }

int String::findLastChar(char c, int pos) const { return findLastString(String(c, 1), pos); }

int String::findFirstString(const String& s, int pos) const {
    if (s.isEmpty())
        return 0;
    for (int at = std::max(pos, 0); at <= length() - s.length(); ++at)
        if (matchesAt(s, at))
            return at;
    return -1;
}

int String::findLastString(const String& s, int pos) const {
    if (pos >= length())
        return -1;
    for (int at = std::min(pos < 0 ? length() - 1 : pos, length() - s.length()); at >= 0; --at)
        if (matchesAt(s, at))
            return at;
    return -1;
}

int String::subString(int pos, int len, String& out) const {
    out.setContent(len > 0 && pos >= 0 && pos < length() ? mContent.substr(pos, len) : "");
    return out.length();
}

bool String::splitAt(int index, String& left, String& right) const {
    // Either half may be this very string.
    const bool found = index >= 0;
    std::string after = found ? mContent.substr(index + 1) : "";
    left.setContent(found ? mContent.substr(0, index) : mContent);
    right.setContent(std::move(after));
    return found;
}

bool String::leftSplit(char c, String& left, String& right) const {
    return splitAt(findFirstChar(c, -1), left, right);
}

bool String::rightSplit(char c, String& left, String& right) const {
    return splitAt(findLastChar(c, -1), left, right);
}

bool String::toInt32(std::uint32_t& v, int base) const {
    const char* text = c_str();
    return bnstr(text, v, base);
}

bool String::toInt64(std::uint64_t& v, int base) const {
    const char* text = c_str();
    return bnstr(text, v, base);
}

bool String::regexMatch(const String& pattern, Container* groups, int n) const {
    const bool ignoreCase = compareChar('A', 'a') == 0;
    regex_t regex;
    if (regcomp(&regex, pattern.c_str(), REG_EXTENDED | (ignoreCase ? REG_ICASE : 0)) != 0)
        throw new MsgException("EINVAL");
    std::vector<regmatch_t> matches(std::max(n, 0));
    const bool matched = regexec(&regex, c_str(), matches.size(), matches.data(), 0) == 0;
    regfree(&regex);

    for (int i = 1; matched && groups && i < n && matches[i].rm_so >= 0; ++i) {
        auto* group = new String(view().substr(matches[i].rm_so, matches[i].rm_eo - matches[i].rm_so));
        if (groups->insert(group) == InvObjHandle)
            delete group;
    }
    return matched;
}

int String::toArray(unsigned char* buf, int maxlen) const {
    return maxlen > 0 ? static_cast<int>(mContent.copy(reinterpret_cast<char*>(buf), maxlen - 1)) : 0;
}

int String::toString(char* buf, int maxlen) const {
    if (maxlen < 1)
        return 0;
    const int count = std::min(length(), maxlen - 1);
    bin2str(buf, c_str(), count);
    return count;
}

char* String::toString() const {
    char* text = new char[length() + 1];
    toString(text, length() + 1);
    return text;
}

void String::load(ObjectStream& s) {
    setContent(std::string(s.getInt(4, "mLength"), '\0'));
    s.getBinary(mContent.data(), length(), "mContent");
}

void String::store(ObjectStream& s) const {
    s.putInt(length(), 4, "mLength", HintDecimal);
    s.putCommentf("%y", this);
    s.putBinary(c_str(), length(), "mContent");
}

String operator+(const String& a, const String& b) { return std::string(a.view()).append(b.view()); }

String operator+(const char* a, const String& b) { return String(a) + b; }

} // namespace vexmir
