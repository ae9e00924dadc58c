// Where in the source a call was made, for messages that name a module and a line.
#pragma once

#include <string>
#include <string_view>

namespace vexmir {

/// Stands in for std::source_location, which clang 14 lacks. As a default argument,
/// `SourceSite site = SourceSite::here()` names the caller.
struct SourceSite {
    const char* file;
    int line;

    static constexpr SourceSite here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return {file, line};
    }

    /// The file's name without folder and extension.
    std::string module() const {
        std::string_view name = file;
        name.remove_prefix(name.rfind('/') + 1);
        return std::string(name.substr(0, name.rfind('.')));
    }
};

} // namespace vexmir
