// Stands a shell script in for the file dialog.
#pragma once

#include "support/scratch_directory.h"

namespace vexmir {

/// While it lives, the script is the only program on the search path.
class FakeZenity {
public:
    explicit FakeZenity(const std::string& script) {
        const std::string program = mDirectory.write("zenity", "#!/bin/sh\n" + script + "\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        setenv("PATH", mDirectory.path().c_str(), 1);
    }
    ~FakeZenity() { setenv("PATH", mSavedPath.c_str(), 1); }

    void uninstall() const { std::filesystem::remove(mDirectory.path("zenity")); }

private:
    std::string mSavedPath = std::getenv("PATH");
    ScratchDirectory mDirectory;
};

} // namespace vexmir
