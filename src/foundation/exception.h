// The exception family. Exceptions are thrown as heap pointers, and the handler takes ownership:
//
//     } catch (Exception* thrown) {
//         const std::unique_ptr<Exception> error(thrown);
//         report(error->text());
//     }
#pragma once

#include "foundation/source_site.h"
#include "foundation/str.h"

#include <array>

namespace vexmir {

class Exception {
public:
    virtual ~Exception() = default;
    /// Assigns the message to `result` and returns it.
    virtual String& reason(String& result) const;
    /// The same message as a value.
    String text() const;
};

/// A fixed text of at most 255 characters.
class MsgException : public Exception {
public:
    explicit MsgException(const char* msg);
    String& reason(String& result) const override;

protected:
    std::array<char, 256> mMessage{};
};

/// A text made by `kz_vsnprintf`.
class MsgfException : public MsgException {
public:
    explicit MsgfException(const char* fmt, ...);
};

class IOException : public Exception {
public:
    explicit IOException(int err);
    String& reason(String& result) const override;
    /// The host's error number.
    int error() const { return mError; }

private:
    String mHostText;
    int mError;
};

/// A fault of the program rather than of its input.
class InternalException : public Exception {};

class NotImplementedException : public InternalException {
public:
    NotImplementedException(const String& file, int line);
    explicit NotImplementedException(SourceSite site = SourceSite::here())
        : NotImplementedException(site.module(), site.line) {}
    String& reason(String& result) const override;

private:
    String mLocation;
};

class IllegalArgumentException : public InternalException {
public:
    IllegalArgumentException(const String& file, int line);
    explicit IllegalArgumentException(SourceSite site = SourceSite::here())
        : IllegalArgumentException(site.module(), site.line) {}
    String& reason(String& result) const override;

private:
    String mLocation;
};

class TypeCastException : public InternalException {
public:
    TypeCastException(const String& from, const String& to);
    String& reason(String& result) const override;

private:
    String mLocation;
};

} // namespace vexmir
