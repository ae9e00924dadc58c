// A guest's firmware calls. The input is a series of actions: mostly calls whose arguments are of the
// kind that the service or method expects, and between them whatever else a guest can do to the
// firmware's surroundings. A fatal call does not end the series.
#include "harness.h"

#include "firmware/firmware_client.h"
#include "firmware/tree/disk_node.h"
#include "foundation/endianess.h"
#include "support/media/media.h"

namespace vexmir {
namespace {

using Argument = FirmwareClient::Argument;

constexpr int kMaxActions = 48;

/// Each letter of `kinds` is one argument: see `Guest::argument`.
struct Signature {
    const char* name;
    std::string_view kinds;
};

// clang-format off
constexpr Signature kServices[] = {
    {"peer", "p"}, {"child", "p"}, {"parent", "p"}, {"instance-to-package", "i"},
    {"getproplen", "pk"}, {"getprop", "pkan"}, {"nextprop", "pka"}, {"setprop", "pkan"}, {"setprop", "pkdn"},
    {"canon", "dan"}, {"finddevice", "d"}, {"instance-to-path", "ian"}, {"package-to-path", "pan"},
    {"open", "d"}, {"close", "i"}, {"read", "ian"}, {"write", "ian"}, {"write", "itn"}, {"seek", "inn"},
    {"claim", "ann"}, {"claim", "nnn"}, {"interpret", "fpnk"}, {"milliseconds", ""}, {"quiesce", ""},
    {"test", "t"}, {"start-cpu", ""}, {"release", ""}, {"boot", ""}, {"enter", ""}, {"exit", ""},
    {"chain", ""}, {"set-callback", ""}, {"set-symbol-lookup", ""}, {"unknown", ""}};

/// The arguments that follow the ihandle.
constexpr Signature kMethods[] = {
    {"color!", "nnnn"}, {"draw-rectangle", "nnnna"}, {"fill-rectangle", "nnnnn"}, {"instantiate-rtas", "a"},
    {"translate", "a"}, {"claim", "nna"}, {"map", "nnaa"}, {"unmap", "na"},
    {"block-size", ""}, {"dma-alloc", "nnn"}, {"dma-free", "nnnn"},
    {"slw_init_keymap", "i"}, {"slw_pwd", "nap"}, {"slw_emit", "n"}, {"slw_cr", ""}, {"slw_spin", ""},
    {"slw_update_keymap", ""}, {"slw_set_output_level", "n"}, {"slw_spin_init", "innnn"}};

constexpr const char* kProperties[] = {"", "name", "reg", "compatible", "model", "stdout", "hd", "pci", "new"};

constexpr const char* kPathPieces[] = {
    "/", ":", ",", "@", "\\", "\\\\", "0", "2", "3", "4", "hd", "cd", "new", "pci", "bridge", "screen",
    "/rtas", "/mmu", "/memory", "/keyboard", "/chosen/memory-map", "hd:2", "hd:3,", "hd:4,", "cd:2,",
    "numbers", "program", "Data", "System", R"(hd:3,\Data\numbers)", R"(hd:,\\program)", R"(cd:2,\\program)"};

constexpr std::uint32_t kForthLengths[] = {6, 11, 12, 32, 39, 75, 593, 1644, 1972, 10722};

constexpr std::uint32_t kAddresses[] = {
    FirmwareClient::kBuffer, FirmwareClient::kBlock, FirmwareClient::kWindowEnd, FirmwareClient::kUnmapped,
    FirmwareClient::kPageTable, FirmwareClient::kRamSize, kPromHeapWindow, 0xffffffe0, 0x84000000, 0};
// clang-format on

FirmwareClient& machine() {
    static FirmwareClient client;
    return client;
}

class Guest {
public:
    explicit Guest(FuzzInput input) : mInput(input) {
        static const std::string drives =
            FirmwareClient::drive(0, "hd", machine().scratch.write("disk", readMedium("hfs.img"))) +
            FirmwareClient::drive(1, "cdrom", mediumPath("hybrid.iso"));
        DisplayCharacteristics mode = gGraphicModes[byte() % 3];
        mode.width = mode.height = 100; // quick to set up, and easy to overshoot
        machine().powerOn(drives, mode);
        machine()
            .display->closeVT(); // scrolling would take most of the time, and the terminal has its own target
        if (byte() % 2) {
            gBootNodeID = FirmwareClient::find("hd");
            gBootPartNum = byte() % 6 - 1;
        }
        for (const char* device : {"screen", "/keyboard", "/mmu", "/memory", "/rtas", "hd:2", "hd:4,numbers"})
            mIHandles.push_back(FirmwareClient::open(device));
    }

    void run() {
        for (int action = 0; action < kMaxActions && !mInput.empty(); ++action) {
            gCPU.msr = Msr::IR | Msr::DR; // an exception switches translation off
            try {
                act();
            } catch (const FatalExit&) {
            }
        }
    }

private:
    void act() {
        switch (byte() % 12) {
        case 0: return overwriteMemory();
        case 1: return machine().display->type(0, byte());
        case 2: return FirmwareClient::enter(address());
        case 3: return call("open", {}, "d");
        case 4:
        case 5:
        case 6: {
            const Signature& method = mInput.pick(kMethods);
            return call("call-method", {method.name, argument('i')}, method.kinds);
        }
        default: {
            const Signature& service = mInput.pick(kServices);
            return call(service.name, {}, service.kinds);
        }
        }
    }

    void call(const std::string& service, std::vector<Argument> arguments, std::string_view kinds) {
        for (const char kind : kinds)
            arguments.push_back(argument(kind));
        const Words results = FirmwareClient::call(service, arguments, 1 + byte() % 6);
        if (service == "open")
            mIHandles.push_back(results[0]);
    }

    Argument argument(char kind) {
        switch (kind) {
        case 'a': return address();
        case 'd': return deviceSpecifier();
        case 'f': return std::string(mInput.pick(kForthLengths), 'x');
        case 'i': return mInput.pick(mIHandles);
        case 'k': return byte() % 4 ? mInput.pick(kProperties) : text();
        case 'n': return number();
        case 'p': return byte() % 40;
        default: return text();
        }
    }

    std::uint8_t byte() { return mInput.take<std::uint8_t>(); }

    std::uint32_t number() {
        switch (byte() % 8) {
        case 0: return mInput.take<std::uint32_t>();
        case 1: return -byte();
        case 2: return (1u << byte() % 32) - byte() % 64;
        case 3: return mInput.take<std::uint16_t>();
        default: return byte();
        }
    }

    std::uint32_t address() {
        const std::uint32_t base = mInput.pick(kAddresses);
        return base + number();
    }

    std::string text() {
        const auto bytes = mInput.bytes(byte() % 64);
        return {bytes.begin(), bytes.end()};
    }

    std::string deviceSpecifier() {
        std::string path;
        for (int pieces = byte() % 8; pieces > 0; --pieces)
            path += byte() % 8 ? mInput.pick(kPathPieces) : text();
        return path;
    }

    /// Reaches the heap's headers by their effective addresses, and the page table by its physical one.
    void overwriteMemory() {
        const std::uint32_t target = address();
        const std::uint32_t value = byte() % 2 ? number() : byteswap(gPromMemEnd - number());
        if (target < gMemorySize)
            ppc_write_physical_word(target, value);
        else
            FirmwareClient::pokeWords(target, {value});
    }

    FuzzInput mInput;
    Words mIHandles{0xdeadbee2, 0};
};

} // namespace

void fuzz_one(FuzzInput input) { Guest(input).run(); }

} // namespace vexmir
