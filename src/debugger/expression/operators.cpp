#include "debugger/expression/operators.h"

#include "foundation/exception.h"

#include <algorithm>

namespace vexmir {

void MiniIf::checkArgCount() const {
    if (getArgCount() != 3)
        throw new MsgException("exactly 3 parameters required");
}

FunctionType MiniIf::getReturnType() const {
    static_assert(FUNCTYPE_INTEGER < FUNCTYPE_FLOAT && FUNCTYPE_FLOAT < FUNCTYPE_STRING);
    checkArgCount();
    return std::max(getArg(1)->getReturnType(), getArg(2)->getReturnType());
}

const Function& MiniIf::chosen() const {
    checkArgCount();
    return *getArg(getArg(0)->evalInteger()->value != 0 ? 1 : 2);
}

} // namespace vexmir
