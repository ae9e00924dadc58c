#include "foundation/object.h"

#include "foundation/exception.h"
#include "foundation/format.h"

namespace vexmir {

Object* Object::clone() const { throw new NotImplementedException(); }

int Object::compareTo(const Object*) const { throw new NotImplementedException(); }

int Object::toString(char* buf, int maxlen) const {
    String code;
    for (const int shift : {24, 16, 8, 0}) {
        const unsigned byte = getObjectID() >> shift & 0xff;
        code.append(String::format(byte >= 32 && byte <= 127 ? "%c" : "\\%02x", byte));
    }
    return kz_snprintf(buf, maxlen, "Object-%s", code.c_str());
}

int autoCompare(const Object* a, const Object* b) { return a->compareTo(b); }

} // namespace vexmir
