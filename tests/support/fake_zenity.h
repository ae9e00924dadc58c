// Stands a shell script in for the file dialog.
#pragma once

#include "support/scratch_directory.h"

namespace vexmir {

/// While it lives, the script is the first zenity on the search path.
class FakeZenity {
public:
    explicit FakeZenity(const std::string& script) {
        const std::string program = mDirectory.write("zenity", "#!/bin/sh\n" + script + "\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        setenv("PATH", (mDirectory.path() + ":" + mSavedPath).c_str(), 1);
    }
    ~FakeZenity() { setenv("PATH", mSavedPath.c_str(), 1); }

    /// Leaves no zenity to be found, not even a real one.
    void uninstall() const { setenv("PATH", mDirectory.path("nothing").c_str(), 1); }

private:
    std::string mSavedPath = std::getenv("PATH");
    ScratchDirectory mDirectory;
};

} // namespace vexmir
