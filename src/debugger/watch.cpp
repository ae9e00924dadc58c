/*
 * Formats a watched expression's value as text, evaluating it twice: as an integer and as a
 * string.
 */
#include "debugger/watch.h"

#include "foundation/format.h"

namespace vexmir {

int Watch::toString(char* buf, int maxlen) const {
    const auto word = static_cast<std::uint32_t>(mExpr->evalInteger()->value);
    return kz_snprintf(buf, maxlen, "watch: '%y' = %y (0x%08x)", &mName, mExpr->evalString().get(), word);
}

} // namespace vexmir
