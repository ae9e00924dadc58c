// A mounted volume, read-only. Paths separate their names with '/'.
#pragma once

#include "foundation/stream.h"

#include <memory>

namespace vexmir {

/// The files that it opens borrow it: close them first.
class FileSystem : public Object {
public:
    explicit FileSystem(File* drive) : file(drive) {}
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    /// Null when there is no such file.
    virtual std::unique_ptr<File> open(const String& path) = 0;
    /// The folder that the volume boots from, with a '/' at both ends.
    virtual bool getBlessedPath(String& path) = 0;
    /// The first file of type "tbxi" in the blessed folder, or null.
    virtual std::unique_ptr<File> openBootFile() = 0;

protected:
    File* file;
};

} // namespace vexmir
