// A private directory for one test's files, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vexmir {

// Creates a uniquely named directory under the system's temporary path, builds paths inside it,
// and deletes the whole tree on destruction. It cannot be copied, since two objects with one path
// would both delete it.
class ScratchDirectory {
public:
    ScratchDirectory() : mPath(std::filesystem::temp_directory_path() / "vexmir-XXXXXX") {
        // mkdtemp overwrites the six X's in place, so mPath holds the real name from here on.
        if (!mkdtemp(mPath.data()))
            throw std::runtime_error("cannot create " + mPath);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return mPath; }
    std::string path(std::string_view name) const { return mPath + "/" + std::string(name); }

    /// Creates or replaces a file and returns its path.
    std::string write(std::string_view name, std::string_view content) const {
        // The temporary stream closes at the end of this statement, so the content has left its
        // buffer before the path is returned.
        std::ofstream(path(name), std::ios::binary) << content;
        return path(name);
    }

    std::string read(std::string_view name) const {
        std::ostringstream content;
        // A file that cannot be opened gives an empty string, not an error.
        content << std::ifstream(path(name), std::ios::binary).rdbuf();
        return content.str();
    }

private:
    std::string mPath;
};

} // namespace vexmir
