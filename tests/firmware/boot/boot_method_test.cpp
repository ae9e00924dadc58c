/*
 * Starts the firmware with drives given as configuration lines, lets it choose a boot partition,
 * and checks the dialogue, the log and what was published. A test calls powerOn() first, then
 * queues its keys, and only then calls prom_load_boot_file(), which reads them as it asks. The
 * outcome shows in the CPU state, in gBootPartNum and gBootNodeID, and in the properties of
 * /chosen. The forced method skips the choice and loads a host file instead.
 */
#include "boot_test.h"
#include "firmware/boot/promboot.h"
#include "firmware/tree/disk_node.h"

namespace vexmir {
namespace {

using testing::StartsWith;

// Brings up the menu at once, where the default would first try a partition by itself.
constexpr const char* kSelect = "prom_bootmethod = \"select\"\n";

class BootMethod : public BootTest {
protected:
    /// Types digits, '\n', '\b', '\e' and the letter 'a'.
    void type(std::string_view keys) {
        // The two tables run in parallel: '1' is at index 1, so it sends code 18. Add a key to
        // both at the same place, and type only characters listed here.
        constexpr std::string_view kKeys = "0123456789\n\b\033a";
        constexpr std::uint32_t kCodes[] = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25, 36, 51, 53, 0};
        for (const char key : keys)
            display->type(kCodes[kKeys.find(key)]);
    }

    /// The forced method reads the configuration once more.
    bool force(const std::string& drives, std::string settings) {
        // The settings go to powerOn() together with the drives, and then alone to a parser of
        // their own. That parser is local, so the boot has to happen before this function returns.
        settings += "prom_bootmethod = \"force\"\n";
        powerOn(drives + settings);
        ConfigParser config;
        gConfig = &config;
        prom_init_config();
        ConstMemMapFile text(settings.data(), settings.size());
        config.load(text);
        return prom_load_boot_file();
    }

    static std::string loadFile(const char* medium) {
        return "prom_loadfile = \"" + mediumPath(medium) + "\"\n";
    }
};

TEST_F(BootMethod, AutoTakesTheFirstBootablePartitionAndPublishesIt) {
    powerOn(disk(readMedium("bootcode.img")));
    ASSERT_TRUE(prom_load_boot_file());
    EXPECT_TRUE(isReadyToRunTheProgram());
    // The text begins with an empty line and stops at the opening quote, as the path after it is
    // not compared.
    EXPECT_THAT(display->consoleText(), StartsWith(R"(
        PROM boot-loader
       ==================


1 bootable partition(s) found:
     1. partition 2 of 'disk0' (code/Apple_UNIX_SVR2)

Booting 1: 'disk0:2'...
direct: trying to load ')"));
    EXPECT_EQ(chosen("bootpath"), findDevice("disk0")->path() + ":2,BootX");
    EXPECT_EQ(gBootPartNum, 2);
    EXPECT_EQ(gBootNodeID, find("disk0"));

    // A path from the configuration has priority over the one that the firmware would derive.
    powerOn(disk(readMedium("bootcode.img")) + "prom_env_bootpath = \"mine\"\n");
    ASSERT_TRUE(prom_load_boot_file());
    EXPECT_EQ(chosen("bootpath"), "mine");
}

TEST_F(BootMethod, TheMenuListsCDsFirstAndAsksUntilAChoiceWorks) {
    // The CD sits at the later position and still has to be listed first.
    powerOn(kSelect + disk(readMedium("bootcode.img")) + drive(1, "cdrom", mediumPath("hybrid.iso")));
    // The display is replaced after powerOn() and before type(), so that the keys go to the new
    // one.
    display.emplace(gGraphicModes[4], 80, 100); // rows enough for the whole dialogue
    type("12\b\n"
         "1\n"
         "a8a\n"
         "0\n"
         "2\n");
    ASSERT_TRUE(prom_load_boot_file());
    EXPECT_TRUE(isReadyToRunTheProgram());

    const std::string bootable = R"(Which partition do you want to boot?

2 bootable partition(s) found:
     0. Show all (even unbootable)
     1. partition 2 of 'cdrom0' (CDROM/Apple_HFS)
     2. partition 2 of 'disk0' (code/Apple_UNIX_SVR2)

Your choice (ESC abort): )";
    // The full list numbers its entries anew: the second partition of 'disk0' is 2 in the short
    // list and 6 here. With seven entries, 8 is the first invalid choice.
    const std::string all = R"(Which partition do you want to boot?

7 partition(s) found:
     0. Show only bootable
     1. partition 0 of 'cdrom0' (raw disk/raw)
     2. partition 1 of 'cdrom0' (Apple/Apple_partition_map)
     3. partition 2 of 'cdrom0' (CDROM/Apple_HFS)
     4. partition 0 of 'disk0' (raw disk/raw)
     5. partition 1 of 'disk0' (Apple/Apple_partition_map)
     6. partition 2 of 'disk0' (code/Apple_UNIX_SVR2)
     7. partition 3 of 'disk0' (Extra/Apple_Free)

Your choice (ESC abort): )";
    // The whole dialogue is matched as one string, so nothing may be printed in between. The
    // letter 'a' is not echoed.
    EXPECT_THAT(display->consoleText(),
                HasSubstr(bootable + "0\n\n" + all + "1This partition is not bootable!\n" + all +
                          "8\nInvalid choice, try again.\n" + all + "0\n\n" + bootable +
                          "2\nBooting 2: 'disk0:2'...\n"));
}

TEST_F(BootMethod, WithNothingToBootAutoAsksAndEscapeGivesUp) {
    // The input takes nine digits, so the tenth is dropped and the echo reads 429496729.
    type("4294967297\n\033"); // 1, were it to wrap around
    EXPECT_THAT(logOf([] { EXPECT_FALSE(prom_load_boot_file()); }),
                StartsWith("[IO/PROM] <Warning> Can't boot a partition.\nTry bootmethod 'force'"));
    // The first "Invalid choice" comes before a key has been read: the automatic choice found
    // nothing, and the menu takes over from there.
    EXPECT_THAT(
        display->consoleText(),
        AllOf(HasSubstr("\n0 bootable partition(s) found:\n\nInvalid choice, try again.\nWhich partition"),
              HasSubstr("(ESC abort): 429496729\nInvalid choice")));
}

TEST_F(BootMethod, ABootFileOnAVolumeMustBeAScript) {
    const std::string image = readMedium("native.img");
    // The program overwrites the script in place, so the volume still mounts and its boot file is
    // found. It is a program that other paths would load, but here it is refused for not being a
    // script.
    powerOn(disk(patched(image, image.find("<CHRP-BOOT>"), readMedium("program.elf"))));
    EXPECT_EQ(logOf([] { EXPECT_FALSE(prom_load_boot_file()); }),
              "[IO/PROM] <Warning> couldn't load 'disk0:3'.\n");
}

TEST_F(BootMethod, ABootFileMustExistAndNotBeHuge) {
    // A size whose low half is harmless.
    const std::string image = readMedium("native.img");
    // The words 1 and 5 make a size of 2^32 + 5 = 4294967301. Looking at the low word alone would
    // see 5 bytes and let it pass.
    powerOn(disk(patched(image, image.find("tbxichrp") + 40, bigEndian({1, 5}))));
    type("\033");
    EXPECT_FALSE(prom_load_boot_file());
    EXPECT_THAT(display->consoleText(), HasSubstr("Boot file too large. size=4294967301 (>64MB)\nWhich"));

    // A volume without a boot file is a fatal error once it has been picked, not a reason to ask
    // again.
    powerOn(kSelect + disk(readMedium("hfs.img")));
    type("2\n");
    EXPECT_FATAL(prom_load_boot_file(), "<Error> can't open boot file");
}

TEST_F(BootMethod, ForceLoadsAHostFileAsIfFromTheConfiguredPath) {
    // The script comes from the host, but the configured path supplies the partition and the node,
    // as if it had been read from there.
    ASSERT_TRUE(force(disk(readMedium("hfs.img")),
                      loadFile("program.tbxi") + "prom_env_bootpath = \"hd:3,program\"\n"));
    EXPECT_EQ(gCPU.pc, kProgram);
    EXPECT_EQ(gBootPartNum, 3);
    EXPECT_EQ(gBootNodeID, find("hd"));

    // Three failures, three ways out: a file in no known format is logged and gives false, a
    // missing file throws, and a missing setting is fatal.
    EXPECT_THAT(logOf([&] { EXPECT_FALSE(force("", loadFile("numbers"))); }),
                HasSubstr("[IO/PROM] <Warning> couldn't load '" + mediumPath("numbers") + "'.\n"));
    EXPECT_THAT(thrownBy([&] { force("", loadFile("missing")); }), HasSubstr("No such file"));
    EXPECT_FATAL(force("", ""), "bootmethod is 'force', but no prom_loadfile defined");
}

} // namespace
} // namespace vexmir
