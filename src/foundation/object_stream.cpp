#include "foundation/object_stream.h"

#include "foundation/format.h"

namespace vexmir {

void ObjectStream::putCommentf(const char* format, ...) {
    char text[kFormatBufferSize];
    std::va_list args;
    va_start(args, format);
    kz_vsnprintf(text, sizeof text, format, args);
    va_end(args);
    putComment(text);
}

} // namespace vexmir
