// How a translation or a guest memory access ended.
#pragma once

namespace vexmir {

enum AccessResult : int {
    kAccessDone = 0,
    kAccessFaulted = 1,    ///< a guest exception was taken; the caller abandons its work
    kAccessImpossible = 2, ///< it cannot be done, and the guest was not told
};

} // namespace vexmir
