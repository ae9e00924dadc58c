/*
 * Tests the open dialog with a script in the place of zenity, which either shows the arguments it
 * was given or ends in a chosen way.
 */
#include "display/host/system.h"
#include "support/fake_zenity.h"

#include <gtest/gtest.h>

namespace vexmir {
namespace {

/// The chosen path, or "none".
std::string choose(const char* title = "title", const char* pattern = "*.*") {
    String path = "none";
    const bool chosen = sys_gui_open_file_dialog(path, title, pattern, "", "", true);
    // Without a choice the path must stay as it was.
    EXPECT_EQ(chosen, path.view() != "none");
    return std::string(path.view());
}

TEST(FileDialog, PassesItsTextsAsWholeArgumentsThatNoShellSees) {
    const FakeZenity zenity(R"(printf '[%s]' "$@"; echo)");
    EXPECT_EQ(choose("a $(b); 'c'", "*.iso"), "[--file-selection][--title=a $(b); 'c'][--file-filter=*.iso]");
    EXPECT_EQ(choose(), "[--file-selection][--title=title]");
}

TEST(FileDialog, ChoosesNothingWhenCancelledBrokenOrAbsent) {
    // A printed path counts only if the program ends with status 0, and success without a path is
    // no choice either.
    for (const char* script : {"echo /file; exit 1", "echo /file; kill -KILL $$", "true"}) {
        const FakeZenity zenity(script);
        EXPECT_EQ(choose(), "none") << script;
    }
    const FakeZenity zenity("echo /file");
    zenity.uninstall();
    EXPECT_EQ(choose(), "none");
}

} // namespace
} // namespace vexmir
