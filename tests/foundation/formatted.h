#pragma once

#include "foundation/str.h"

#include <string>

namespace vexmir {

template <typename... Args>
std::string formatted(const char* fmt, Args... args) {
    return std::string(String::format(fmt, args...).view());
}

inline std::string text(const Object& object) { return formatted("%y", &object); }

} // namespace vexmir
