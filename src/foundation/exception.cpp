#include "foundation/exception.h"

#include "foundation/format.h"
#include "foundation/strtools.h"

#include <cstring>

namespace vexmir {
namespace {

String sourceLocation(const String& file, int line) {
    return line != 0 ? String::format("%y:%d", &file, line) : file;
}

String withLocation(const char* problem, const String& location) {
    return location.isEmpty() ? problem : problem + (": " + location);
}

} // namespace

String& Exception::reason(String& result) const { return result = "Unknown Exception"; }

String Exception::text() const {
    String result;
    reason(result);
    return result;
}

MsgException::MsgException(const char* msg) { kz_strncpy(mMessage.data(), msg, mMessage.size()); }

String& MsgException::reason(String& result) const { return result = mMessage.data(); }

MsgfException::MsgfException(const char* fmt, ...) : MsgException("") {
    std::va_list args;
    va_start(args, fmt);
    kz_vsnprintf(mMessage.data(), mMessage.size(), fmt, args);
    va_end(args);
}

IOException::IOException(int err) : mHostText(std::strerror(err)), mError(err) {}

String& IOException::reason(String& result) const { return result = "I/O error: " + mHostText; }

NotImplementedException::NotImplementedException(const String& file, int line)
    : mLocation(sourceLocation(file, line)) {}

String& NotImplementedException::reason(String& result) const {
    return result = withLocation("Function not implemented", mLocation);
}

IllegalArgumentException::IllegalArgumentException(const String& file, int line)
    : mLocation(sourceLocation(file, line)) {}

String& IllegalArgumentException::reason(String& result) const {
    return result = withLocation("Illegal argument", mLocation);
}

TypeCastException::TypeCastException(const String& from, const String& to)
    : mLocation(String::format("(%y) %y", &from, &to)) {}

String& TypeCastException::reason(String& result) const {
    return result = withLocation("Bad type cast", mLocation);
}

} // namespace vexmir
