// The file's grammar. A line is empty or `key = value`, and may end in a # comment. The key's type
// decides whether the value is an integer or a quoted string, which may span lines.
#include "config/config_parser.h"

#include "foundation/exception.h"

#include <array>

namespace vexmir {
namespace {

constexpr unsigned char kBlank = ' ', kDigit = '0', kLetter = 'A', kInvalid = 0xff;

/// Each byte's class. The line end and punctuation are classes of their own.
constexpr std::array<unsigned char, 256> mapchar = [] {
    std::array<unsigned char, 256> classes{};
    for (unsigned c = 0; c < classes.size(); ++c) {
        if (c < ' ' && c != '\n')
            classes[c] = kBlank;
        else if (c >= '0' && c <= '9')
            classes[c] = kDigit;
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            classes[c] = kLetter;
        else
            classes[c] = c == '`' || c > '~' ? kInvalid : c;
    }
    return classes;
}();

bool isAlphanumeric(unsigned char c) { return mapchar[c] == kLetter || mapchar[c] == kDigit; }
bool isWhite(unsigned char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool endsStatement(unsigned char c) { return c == '#' || c == '\n'; }

} // namespace

/// False at the end of the stream, where the current character becomes a blank.
bool ConfigParser::advance(Stream& s) {
    if (s.read(&mCurrent, 1) == 1)
        return true;
    mCurrent = ' ';
    return false;
}

/// False at the end of the stream.
bool ConfigParser::skipWhite(Stream& s) {
    while (isWhite(mCurrent))
        if (!advance(s))
            return false;
    return true;
}

void ConfigParser::syntaxError() const { throw new MsgfException("syntax error in line %d.", mLine); }

void ConfigParser::expected(const char* what) const {
    throw new MsgfException("%s expected in line %d.", what, mLine);
}

void ConfigParser::read(Stream& s) {
    for (mLine = 1; advance(s) && skipWhite(s); ++mLine) {
        if (!endsStatement(mCurrent)) {
            readAssignment(s);
            if (!skipWhite(s))
                return;
            if (!endsStatement(mCurrent))
                syntaxError();
        }
        while (mCurrent != '\n')
            if (!advance(s))
                return;
    }
}

void ConfigParser::readAssignment(Stream& s) {
    ConfigEntry& entry = readKey(s);
    if (!skipWhite(s) || mCurrent != '=')
        expected("'='");
    if (!advance(s) || !skipWhite(s))
        syntaxError();

    if (entry.getType() == ConfigType::String)
        static_cast<ConfigEntryString&>(entry).value = readString(s);
    else
        static_cast<ConfigEntryInt&>(entry).value = readInteger(s);
    entry.markSet();
}

ConfigEntry& ConfigParser::readKey(Stream& s) {
    if (mapchar[mCurrent] != kLetter && mCurrent != '_') {
        // A NUL would end the message before its line number.
        const unsigned char shown = mCurrent != '\0' ? mCurrent : ' ';
        throw new MsgfException("invalid character '%c' (%02x) in line %d.", shown, mCurrent, mLine);
    }
    String key;
    while (isAlphanumeric(mCurrent) || mCurrent == '_') {
        key += static_cast<char>(mCurrent);
        if (!advance(s))
            syntaxError();
    }

    ConfigEntry* entry = getEntry(key);
    if (!entry)
        throw new MsgfException("unknown identifier '%y' in line %d.", &key, mLine);
    if (entry->isSet())
        throw new MsgfException("config entry '%y' is already set in line %d.", &key, mLine);
    return *entry;
}

String ConfigParser::readString(Stream& s) {
    if (mCurrent != '"')
        expected("'\"'");
    const int firstLine = mLine;
    String text;
    while (advance(s)) {
        if (mCurrent == '"') {
            advance(s);
            return text;
        }
        if (mCurrent == '\n')
            ++mLine;
        text += static_cast<char>(mCurrent);
    }
    throw new MsgfException("unterminated string in line %d (starts in line %d).", mLine, firstLine);
}

int ConfigParser::readInteger(Stream& s) {
    if (mapchar[mCurrent] != kDigit)
        expected("integer");
    String token;
    for (; isAlphanumeric(mCurrent); advance(s))
        token += static_cast<char>(mCurrent);

    std::uint64_t value = 0;
    if (!(isWhite(mCurrent) || endsStatement(mCurrent)) || !token.toInt64(value, 10))
        expected("integer");
    return static_cast<int>(value);
}

} // namespace vexmir
