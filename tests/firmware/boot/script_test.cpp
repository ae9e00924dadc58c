/*
 * Runs boot scripts through mapped_load_chrp(), given as strings that tag() and its helpers put
 * together. A script either names a file on the disk, which is then loaded with its arguments, or
 * is followed by an image in the same file. The program's state tells whether the load worked, and
 * /chosen tells what the boot line left behind.
 */
#include "boot_test.h"
#include "firmware/boot/loaders.h"

namespace vexmir {
namespace {

using Script = BootTest;

std::string tag(const std::string& name, const std::string& body) {
    return "<" + name + ">\n" + body + "</" + name + ">\n";
}

std::string script(const std::string& content) { return tag("CHRP-BOOT", content); }

// The line after the boot command has to go unread.
std::string booting(const std::string& line) {
    return script(tag("BOOT-SCRIPT", "boot " + line + "\nignored\n"));
}

TEST_F(Script, TheBootLineNamesAFileAndItsArguments) {
    powerOn(disk(readMedium("hfs.img")) + "prom_env_bootargs = \"replaced\"\n");
    // Only BOOT-SCRIPT is obeyed, so the boot line in the description does nothing, and lines
    // before the command are passed over. The last line here ends at the closing tag without a
    // newline.
    EXPECT_TRUE(load(mapped_load_chrp, script(tag("DESCRIPTION", "boot nothing\n") +
                                              tag("BOOT-SCRIPT", "screen output\nboot hd:3,\\\\program"))));
    EXPECT_TRUE(isReadyToRunTheProgram());
    EXPECT_EQ(chosen("bootpath"), "hd:3,\\\\program");
    // A boot line without arguments empties the property, even though the configuration had set
    // one.
    EXPECT_EQ(chosen("bootargs"), "");

    // By way of the script Start, which has the last word.
    powerOn(disk(readMedium("hfs.img")));
    // Start is itself a script. Its boot line replaces the arguments given here.
    EXPECT_TRUE(load(mapped_load_chrp, booting("hd:3,\\\\Start first arguments")));
    EXPECT_TRUE(isReadyToRunTheProgram());
    EXPECT_EQ(chosen("bootargs"), "root=/dev/hda2 quiet");
}

TEST_F(Script, ABootLineThatLeadsToNoProgramFails) {
    powerOn(disk(readMedium("hfs.img")));
    // The last path begins with a second blank, which is not skipped.
    for (const char* path : {"hd:3,\\Data\\circle", "hd:3,\\Data\\numbers", "hd:3,\\missing", "hd:3",
                             "screen", "nowhere", " hd:3,\\\\program"})
        EXPECT_FALSE(load(mapped_load_chrp, booting(path))) << path;

    // The arguments are published even though the load fails, and are cut to 1021 characters.
    EXPECT_FALSE(load(mapped_load_chrp, booting("x " + std::string(2000, 'a'))));
    EXPECT_EQ(chosen("bootargs").size(), 1021);
    // No new start in between: the failures above must not stand in the way of a good line.
    EXPECT_TRUE(load(mapped_load_chrp, booting("hd:3,\\\\program")));
}

TEST_F(Script, AnImageFollowsAWellFormedScript) {
    const std::string image = readMedium("program.xcoff");
    // The limits come in pairs: a body of 0x7fff bytes and a tag of 4095 pass, and one byte more
    // fails. The `s` suffix keeps the NUL inside the string, where a plain literal would end.
    const struct {
        const char* what;
        std::string file;
        bool loads;
    } cases[] = {
        {"at once", script("") + image, true},
        {"after padding", script(tag("BOOT-SCRIPT", "go\n")) + std::string(4095, '\4') + image, true},
        {"longest body", script(tag("ICON", std::string(0x7fff, 'f'))) + image, true},
        {"longest tag", script(tag(std::string(4095, 'T'), "")) + image, true},
        {"body too long", script(tag("ICON", std::string(0x8000, 'f'))) + image, false},
        {"tag too long", script(tag(std::string(4096, 'T'), "")) + image, false},
        {"carriage return", "<CHRP-BOOT>\r\n</CHRP-BOOT>\n" + image, false},
        {"NUL in a tag", script(tag("A\0B"s, "")) + image, false},
        {"text between tags", script("\n") + image, false},
        {"stray closing tag", script("</ICON>\n") + image, false},
        {"tag left open", script("<ICON>\n") + image, false},
        {"false start", script("") + "\1" + image, false},
        {"no image", script(""), false},
    };
    for (const auto& c : cases) {
        // Without a new start, the PC of the last success would still be kProgram and a failure
        // would look like a load.
        powerOn();
        EXPECT_EQ(load(mapped_load_chrp, c.file), c.loads) << c.what;
        EXPECT_EQ(gCPU.pc == kProgram, c.loads) << c.what;
    }
}

} // namespace
} // namespace vexmir
