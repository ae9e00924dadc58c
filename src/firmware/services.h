// The services of the client interface.
#pragma once

#include "firmware/prom_args.h"

#include <string_view>

namespace vexmir {

struct PromService {
    std::string_view name;
    /// Reads its arguments from the block and leaves its results there.
    void (*handler)(prom_args* call);
};

extern const std::array<PromService, 31> prom_service_table;

} // namespace vexmir
