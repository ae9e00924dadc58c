// The ppc program: reads the configuration, builds the machine, boots it and runs it.
#include "config/config_parser.h"
#include "cpu/ppc_cpu.h"
#include "cpu/ppc_dec.h"
#include "cpu/ppc_memory.h"
#include "cpu/ppc_mmu.h"
#include "debugger/debugger_config.h"
#include "display/display.h"
#include "display/host/system.h"
#include "firmware/boot/promboot.h"
#include "firmware/prom.h"
#include "firmware/prom_memory.h"
#include "foundation/atom.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/local_file.h"
#include "foundation/strtools.h"
#include "foundation/sys_process.h"
#include "io/io.h"
#include "start_screen.h"

#include <cstring>
#include <exception>
#include <utility>

namespace vexmir {

/// The program's own path.
char gAppFilename[260];

namespace {

// The process's exit codes. `Stopped` is the one after which `runProgram` releases the data and
// the atoms.
enum ExitStatus { Stopped = 0, Failed = 1, NoAtoms = 3, NoData = 4, NoSystem = 5 };

/// The four keys that belong to no module.
struct Settings {
    int memorySize;
    int redrawInterval;
    int resolution;
    std::uint32_t pageTable;
};

// 256 KiB, used alike for the mask in SDR1, the pages claimed from the firmware and the clearing
// of the table.
constexpr std::uint32_t kPageTableSize = 256 << 10;

// Ends the process on the spot, so callers need no error path and can rely on the checked
// condition afterwards.
template <typename... Args>
[[noreturn]] void fail(const char* format, Args... args) {
    kz_printf(format, args...);
    sys_exit(Failed);
}

[[noreturn]] void usage() { fail("usage: ppc configfile\n"); }

// Places for a developer's experiments: once the machine stands, and once the firmware does.
void tests() {}
void testforth() {}

// Must run before the file is loaded, because the parser rejects a key that nobody has declared. A
// new module with keys of its own has to be hooked in here or in `io_init_config`.
void declareKeys() {
    gConfig->acceptConfigEntryIntDef("ppc_start_resolution", 4);
    gConfig->acceptConfigEntryIntDef("memory_size", 128 << 20);
    gConfig->acceptConfigEntryIntDef("page_table_pa", 0x300000);
    gConfig->acceptConfigEntryIntDef("redraw_interval_msec", 200);
    prom_init_config();
    io_init_config();
    cpu_init_config();
    debugger_init_config();
}

void readConfiguration(const char* path) {
    try {
        LocalFile file(path, AccessRead, FileOpenExisting);
        gConfig->load(file);
    } catch (Exception* thrown) {
        const std::unique_ptr<Exception> error(thrown);
        const String reason = error->text();
        kz_printf("%s: %y\n", path, &reason);
        usage();
    }
}

void printLicenceNotice() {
    kz_printf("%s comes with no warranty.\n"
              "It links libhfs and libhfsp, which are under the GNU GPL, version 2 or later.\n\n",
              kProgramTitle);
}

// Reads the values while `gConfig` still exists and ends the program on one that is out of range,
// before any part of the machine is built.
Settings checkedSettings(const char* path) {
    const Settings settings{
        .memorySize = gConfig->getConfigInt("memory_size"),
        .redrawInterval = gConfig->getConfigInt("redraw_interval_msec"),
        .resolution = gConfig->getConfigInt("ppc_start_resolution"),
        .pageTable = static_cast<std::uint32_t>(gConfig->getConfigInt("page_table_pa")),
    };
    // The parser yields a signed int, so a size of 0x80000000 arrives negative and is refused here
    // too.
    if (settings.memorySize < 64 << 20)
        fail("%s: 'memory_size' must be >= 64MB.", path);
    if (settings.redrawInterval < 1 || settings.redrawInterval > 999)
        fail("%s: 'redraw_interval_msec' must be between 1 and 999.", path);
    // The number later indexes `gGraphicModes` unchecked.
    if (settings.resolution < 0 || settings.resolution >= std::ssize(gGraphicModes))
        fail("%s: invalid '%s'\n", path, "ppc_start_resolution");
    return settings;
}

void buildMachine(int memorySize) {
    if (!ppc_init_physical_memory(memorySize))
        fail("cannot initialize memory.\n");
    if (!cpu_init())
        fail("cpu_init failed! Out of memory?\n");
    io_init();
    ppc_dec_init();
}

// The order matters: the console and the menu need `gDisplay`, and `drawLogo` draws the menu and
// blanks the console. Text printed before `drawLogo` would be wiped out.
void showStartScreen(const DisplayCharacteristics& mode) {
    gDisplay = allocSystemDisplay(kProgramTitle, mode);
    if (!openConsole())
        fail("Can't open virtual terminal.\n");
    initMenu();
    drawLogo();
    gDisplay->printf("CPU: PVR=%08x\n", gCPU.pvr);
    gDisplay->printf("%d MiB RAM\n", gMemorySize >> 20);
}

// Writes SDR1, then finds the table in host memory and empties it. For 256 KiB the mask is 3, so
// the default address 0x300000 gives an SDR1 of 0x00300003.
void installPageTable(std::uint32_t address) {
    constexpr std::uint32_t kHashMask = (kPageTableSize >> 16) - 1; // SDR1[HTABMASK]
    gDisplay->printf("initializing initial page table at %08x\n", address);
    // SDR1 would drop the low bits of the address, and the table lie outside the pages claimed for it.
    if (!ppc_mmu_set_sdr1(address + kHashMask, false) || gCPU.htab_base != address)
        fail("internal error setting sdr1.\n");

    std::uint8_t* table = nullptr;
    // The first call only probes that the end of the table is in RAM. The second must follow it,
    // because both store into `table` and the clearing needs the start.
    if (ppc_direct_physical_memory_handle(address + kPageTableSize, table) != kAccessDone ||
        ppc_direct_physical_memory_handle(address, table) != kAccessDone)
        fail("cannot access page table.\n");
    // A zeroed entry has its valid bit clear, so the table begins without any translation.
    std::memset(table, 0, kPageTableSize);
}

void startFirmware(std::uint32_t pageTable) {
    prom_init();
    // Claiming the pages keeps the firmware from handing them out for something else. This has to
    // wait for `prom_init`.
    if (!prom_claim_pages(pageTable, kPageTableSize))
        fail("cannot claim page table memory.\n");
    gDisplay->displayShow();
}

/// Data BAT 0 shows the first MiB of the framebuffer at 0xd0000000, in supervisor and user state.
void mapFramebuffer() {
    gCPU.dbatl[0] = 0x84000000;
    // The low bits 0x1f are a block length of 7, meaning eight units of 128 KiB, followed by the
    // two valid bits for supervisor and user state.
    ppc_mmu_set_dbatu(0, 0xd000001f);
}

void runGuest(int redrawInterval) {
    gDisplay->print("now starting client...");
    gDisplay->setAnsiColor(kDefaultVcp);
    gDisplay->startRedrawThread(redrawInterval);
    ppc_run();
}

// The keys are declared, loaded and checked before anything is built. `io_init` comes before the
// start screen, whose menu looks up the IDE drives.
ExitStatus emulate(const char* configurationPath) {
    gConfig = new ConfigParser;
    declareKeys();
    readConfiguration(configurationPath);
    printLicenceNotice();
    const Settings settings = checkedSettings(configurationPath);

    buildMachine(settings.memorySize);
    showStartScreen(gGraphicModes[settings.resolution]);
    tests();
    installPageTable(settings.pageTable);
    startFirmware(settings.pageTable);
    testforth();
    if (!prom_load_boot_file())
        return Failed;
    // From here on `gConfig` is null, so code that runs with the guest cannot read a key; values
    // needed later must be copied earlier, as `settings` does.
    delete std::exchange(gConfig, nullptr);

    mapFramebuffer();
    runGuest(settings.redrawInterval);
    // Reached once `ppc_run` has returned. The global is null before the destructor begins.
    delete std::exchange(gDisplay, nullptr);
    return Stopped;
}

// Three kinds of exception can arrive: standard ones by value, standard ones by pointer and the
// program's own by pointer. The pointers are owned and deleted here, and each case ends in
// `Failed`.
ExitStatus emulateAndReport(const char* configurationPath) {
    try {
        return emulate(configurationPath);
    } catch (const std::exception& error) {
        kz_printf("main() caught exception: %s\n", error.what());
    } catch (std::exception* thrown) {
        const std::unique_ptr<std::exception> error(thrown);
        kz_printf("main() caught exception: %s\n", error->what());
    } catch (Exception* thrown) {
        const std::unique_ptr<Exception> error(thrown);
        const String reason = error->text();
        kz_printf("main() caught exception: %y\n", &reason);
    }
    return Failed;
}

ExitStatus runProgram(std::span<char*> arguments) {
    if (arguments.size() != 2)
        usage();
    if (!sys_reserve_standard_streams())
        return Failed;
    // The C library permits `setvbuf` only before other operations on the stream, so this precedes
    // the first regular output.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    sys_gui_init();
    kz_strncpy(gAppFilename, arguments[0], sizeof gAppFilename);

    if (!initAtom())
        return NoAtoms;
    if (!initData())
        return NoData;
    if (!initSystem())
        return NoSystem;

    const ExitStatus status = emulateAndReport(arguments[1]);
    // The release runs in the reverse order of the initialisation. After a failure it is left out
    // and the process simply ends.
    if (status == Stopped) {
        doneData();
        doneAtom();
    }
    return status;
}

} // namespace
} // namespace vexmir

int main(int argc, char** argv) {
    // Returning would run the libraries' exit handlers under the feet of the application thread.
    vexmir::sys_exit(vexmir::runProgram({argv, static_cast<std::size_t>(argc)}));
}
