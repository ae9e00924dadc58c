// The argument block of a client-interface call, as the host copy that services and methods work on.
#pragma once

#include <array>
#include <cstdint>

namespace vexmir {

/// The -1 with which a service reports failure.
inline constexpr std::uint32_t kPromFailure = 0xffffffff;

struct prom_args {
    /// Effective address of the service's name.
    std::uint32_t service = 0;
    std::uint32_t nargs = 0;
    std::uint32_t nret = 0;
    /// Arguments, then results. Each service has fixed positions for both, whatever `nargs` says.
    std::array<std::uint32_t, 10> args{};
};

} // namespace vexmir
