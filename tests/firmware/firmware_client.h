// A machine whose processor stands still while the firmware is called as a client would call it.
#pragma once

#include "config/config_parser.h"
#include "cpu/ppc_cpu.h"
#include "cpu/ppc_memory.h"
#include "cpu/ppc_mmu.h"
#include "firmware/prom.h"
#include "firmware/prom_args.h"
#include "firmware/prom_memory.h"
#include "io/io.h"
#include "support/fake_display.h"
#include "support/scratch_directory.h"

#include <optional>
#include <variant>
#include <vector>

namespace vexmir {

using Words = std::vector<std::uint32_t>;

/// The client's memory is a window whose pages lie in RAM in reverse order, and its argument block,
/// its strings and its buffer all straddle a page boundary. So every call fails a firmware that takes
/// guest memory for contiguous.
class FirmwareClient {
public:
    static constexpr std::uint32_t kRamSize = 64 << 20;
    static constexpr std::uint32_t kPageTable = 0x300000, kPageTableSize = 0x40000;
    static constexpr std::uint32_t kWindow = 0x40000000, kWindowSize = 0x40000;
    static constexpr std::uint32_t kWindowEnd = kWindow + kWindowSize;
    static constexpr std::uint32_t kBlock = kWindow + 0xff0;
    static constexpr std::uint32_t kBuffer = kWindow + 0x2cffe;
    static constexpr std::uint32_t kUnmapped = 0x50000000;
    /// What result words hold before a call.
    static constexpr std::uint32_t kUnset = 0x55aa55aa;

    /// A number, or a text that is passed by its address.
    struct Argument {
        Argument(std::integral auto number) : value(static_cast<std::uint32_t>(number)) {}
        Argument(const char* text) : value(text) {}
        Argument(std::string text) : value(std::move(text)) {}

        std::variant<std::uint32_t, std::string> value;
    };

    ~FirmwareClient() { prom_done(); }

    /// Starts, or starts over. Address translation is on, as the loaders leave it.
    void powerOn(const std::string& configuration = "", const DisplayCharacteristics& mode = gGraphicModes[0],
                 std::uint32_t ramSize = kRamSize) {
        prom_done();
        display.emplace(mode, 80, 20);
        ConfigParser config;
        gConfig = &config;
        prom_init_config();
        io_init_config();
        cpu_init_config();
        const std::string text = configuration + "\nnvram_file = \"" + scratch.path("nvram") + "\"\n";
        ConstMemMapFile file(text.data(), text.size());
        config.load(file);

        ppc_init_physical_memory(ramSize);
        cpu_init();
        io_init();
        ppc_mmu_set_sdr1(kPageTable + 3, false);
        prom_init();
        gConfig = nullptr;

        prom_claim_pages(kPageTable, kPageTableSize);
        for (std::uint32_t ea = kWindow; ea < kWindowEnd; ea += kGuestPageSize) {
            const std::uint32_t pa = kPageTable + kPageTableSize + (kWindowEnd - ea);
            prom_claim_page(pa);
            ppc_mmu_page_create(ea, pa);
        }
        gCPU.msr = Msr::IR | Msr::DR;
    }

    /// Configuration lines for a drive. `type` is "hd" or "cdrom".
    static std::string drive(int position, const std::string& type, const std::string& image) {
        const std::string key = position == 0 ? "pci_ide0_master_" : "pci_ide0_slave_";
        return key + "installed = 1\n" + key + "type = \"" + type + "\"\n" + key + "image = \"" + image +
               "\"\n";
    }

    /// Returns the `nret` result words.
    static Words call(const std::string& service, const std::vector<Argument>& arguments,
                      std::uint32_t nret) {
        int slot = 0;
        Words block{place(slot++, service), static_cast<std::uint32_t>(arguments.size()), nret};
        for (const Argument& argument : arguments) {
            const auto* text = std::get_if<std::string>(&argument.value);
            block.push_back(text ? place(slot++, *text) : std::get<std::uint32_t>(argument.value));
        }
        const std::uint32_t results = kBlock + 4 * block.size();
        block.resize(block.size() + nret, kUnset);
        pokeWords(kBlock, block);
        enter(kBlock);
        return peekWords(results, nret);
    }

    /// For a service with one result.
    static std::uint32_t ask(const std::string& service, const std::vector<Argument>& arguments) {
        return call(service, arguments, 1)[0];
    }

    static void enter(std::uint32_t block) {
        gCPU.gpr[3] = block;
        call_prom_osi();
    }

    static std::uint32_t find(const std::string& path) { return ask("finddevice", {path}); }
    static std::uint32_t open(const std::string& path) { return ask("open", {path}); }

    /// A property's whole value; "missing" if there is none.
    static std::string property(const std::string& path, const std::string& name) {
        const std::uint32_t length = ask("getprop", {find(path), name, kBuffer, kWindowEnd - kBuffer});
        return length == kPromFailure ? "missing" : peek(kBuffer, length);
    }

    // Guest memory as the processor sees it.
    static void poke(std::uint32_t ea, std::string_view bytes) {
        for (const char byte : bytes)
            ppc_write_effective_byte(ea++, byte);
    }
    static std::string peek(std::uint32_t ea, std::uint32_t size) {
        std::string bytes(size, '?');
        for (char& byte : bytes)
            ppc_read_effective_byte(ea++, reinterpret_cast<std::uint8_t&>(byte));
        return bytes;
    }
    static void pokeWords(std::uint32_t ea, const Words& words) {
        for (std::size_t i = 0; i < words.size(); ++i)
            ppc_write_effective_word(ea + 4 * i, words[i]);
    }
    static Words peekWords(std::uint32_t ea, std::uint32_t count) {
        Words words(count);
        for (std::size_t i = 0; i < count; ++i)
            ppc_read_effective_word(ea + 4 * i, words[i]);
        return words;
    }

    /// Puts a text of up to 12 KiB into one of ten slots and returns its address.
    static std::uint32_t place(int slot, const std::string& text) {
        const std::uint32_t ea = kWindow + 0x1ffe + slot * 0x4000;
        poke(ea, text + '\0');
        return ea;
    }

    ScratchDirectory scratch;
    std::optional<FakeDisplay> display;
};

} // namespace vexmir
