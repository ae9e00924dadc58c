// The machine as its device tree tells it, in the order of the paths. Every value is visible to the
// guest, and operating systems choose their drivers by many of them.
//
// A PCI address is three cells (space and register, high word, low word) and a PCI size two. A row of
// "interrupt-map" is such an address and a pin, then the controller and its line.
#include "cpu/ppc_memory.h"
#include "cpu/ppc_state.h"
#include "display/display.h"
#include "firmware/tree/device_nodes.h"
#include "firmware/tree/disk_node.h"
#include "firmware/tree/tree_description.h"
#include "io/ide/ide.h"

namespace vexmir {
namespace {

using namespace std::string_view_literals;
using enum NodeId;

constexpr std::uint32_t kTenMegahertz = 0x989680;

std::uint32_t processorVersion() { return gCPU.pvr; }
std::uint32_t memorySize() { return gMemorySize; }
std::uint32_t screenWidth() { return gDisplay->mode().width; }
std::uint32_t screenHeight() { return gDisplay->mode().height; }
std::uint32_t screenDepth() { return gDisplay->mode().bytesPerPixel * 8; }
std::uint32_t screenLineBytes() { return screenWidth() * gDisplay->mode().bytesPerPixel; }

template <int Position>
bool driveInstalled() {
    return ide_get_config(Position)->installed;
}
bool anyDriveInstalled() { return driveInstalled<0>() || driveInstalled<1>(); }

} // namespace

// clang-format off
const std::vector<NodeDescription> kMachineNodes{
    {.id = Root, .parent = None, .name = "device-tree", .properties = {
        {"model", "PowerPC (Vexmir 0.2pre)"},
        {"compatible", "PowerMac1,2"},
        {"copyright", "Copyright the Vexmir authors"},
        {"device_type", "bootrom"},
        {"system-id", "42"},
        {"#address-cells", 0x1},
        {"#size-cells", 0x1},
        {"clock-frequency", 0x1},
    }},

    // The builder adds the drives' aliases.
    {.id = Aliases, .parent = Root, .name = "aliases", .properties = {
        {"pci", "/pci"},
        {"bridge", "/pci/pci-bridge"},
        {"macio", "/pci/pci-bridge/macio"},
        {"screen", "/pci@80000000/VexmirVideo"},
    }},

    // The configuration and the boot code add the boot path and the arguments.
    {.id = Chosen, .parent = Root, .name = "chosen", .properties = {
        {"mmu", Link{InstanceOf{Mmu}}},
        {"stdout", Link{InstanceOf{Display}}},
        {"stdin", Link{InstanceOf{Keyboard}}},
        {"memory", Link{InstanceOf{Memory}}},
    }},

    {.id = Cpus, .parent = Root, .name = "cpus", .properties = {
        {"#size-cells", 0x0},
    }},

    {.id = Cpu, .parent = Cpus, .name = "PowerPC,G4", .properties = {
        {"device_type", "cpu"},
        {"reg", 0x0},
        {"cpu-version", processorVersion},
        {"state", "running"},
        {"clock-frequency", kTenMegahertz},
        {"timebase-frequency", kTenMegahertz},
        {"bus-frequency", kTenMegahertz},
        {"reservation-granule-size", 0x20},
        {"tlb-sets", 0x40},
        {"tlb-size", 0x80},
        {"d-cache-size", 0x8000},
        {"i-cache-size", 0x8000},
        {"d-cache-sets", 0x80},
        {"i-cache-sets", 0x80},
        {"i-cache-block-size", 0x20},
        {"d-cache-block-size", 0x20},
        {"graphics", ""},
        {"performance-monitor", ""},
        {"data-streams", ""},
        {"l2-cache", Cache},
    }},

    {.id = Cache, .parent = Cpu, .name = "cache", .properties = {
        {"device_type", "cache"},
        {"i-cache-size", 0x100000},
        {"d-cache-size", 0x100000},
        {"i-cache-sets", 0x2000},
        {"d-cache-sets", 0x2000},
        {"i-cache-line-size", 0x40},
        {"d-cache-line-size", 0x40},
    }},

    {.id = Keyboard, .parent = Root, .name = "keyboard", .make = makeNode<PromNodeKBD>},

    {.id = Memory, .parent = Root, .name = "memory", .make = makeNode<PromNodeMemory>, .properties = {
        {"device_type", "memory"},
        {"reg", Cells{0x00000000, memorySize, 0x00000000, 0x00000000}},
        {"available", Cells{0x00a00000, 0x01400000, 0x00000000, 0x00000000}},
    }},

    {.id = OpenProm, .parent = Root, .name = "openprom", .properties = {
        {"model", "OpenFirmware3"},
        {"relative-addressing", ""},
    }},

    {.id = Options, .parent = Root, .name = "options"},

    {.id = Packages, .parent = Root, .name = "packages"},

    {.id = Pci, .parent = Root, .name = "pci@80000000", .shortNames = {"pci"}, .properties = {
        {"device_type", "pci"},
        {"model", "MOT,MPC106"},
        {"compatible", "grackle"},
        {"built-in", ""},
        {"used-by-rtas", ""},
        {"reg", Cells{0x80000000, 0x7f000000}},
        {"#address-cells", 0x3},
        {"#interrupt-cells", 0x1},
        {"#size-cells", 0x2},
        {"clock-frequency", kTenMegahertz},
        {"bus-master-capable", 0x12000},
        {"ranges", Cells{
            0x01000000, 0x00000000, 0x00000000, 0xfe000000, 0x00000000, 0x00800000,
            0x02000000, 0x00000000, 0x00000000, 0xfd000000, 0x00000000, 0x01000000,
            0x02000000, 0x00000000, 0x80000000, 0x80000000, 0x00000000, 0x7d000000}},
        {"bus-range", Cells{0x00000000, 0x00000001}},
        {"interrupt-map", Cells{
            0x00003800, 0x00000000, 0x00000000, 0x00000000, InterruptController, 0x00000017}},
        {"interrupt-map-mask", Cells{0x0000f800, 0x00000000, 0x00000000, 0x00000000}},
    }},

    {.id = Bridge, .parent = Pci, .name = "pci-bridge@d", .shortNames = {"pci-bridge"}, .properties = {
        {"vendor-id", 0x1011},
        {"device-id", 0x26},
        {"revision-id", 0x2},
        {"class-code", 0x60400},
        {"devsel-speed", 0x1},
        {"fast-back-to-back", ""},
        {"device_type", "pci"},
        {"reg", Cells{0x00006800, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
        {"#address-cells", 0x3},
        {"#size-cells", 0x2},
        {"#interrupt-cells", 0x1},
        {"clock-frequency", kTenMegahertz},
        {"model", "DEC,21154"},
        {"compatible", "DEC,21154.pci-bridge"},
        {"bus-master-capable", 0x7f},
        {"ranges", Cells{
            0x82000000, 0x00000000, 0x80800000, 0x82000000, 0x00000000, 0x80800000, 0x00000000, 0x00200000,
            0x81000000, 0x00000000, 0x00001000, 0x81000000, 0x00000000, 0x00001000, 0x00000000, 0x00001000}},
        {"interrupt-map", Cells{
            0x00000800, 0x00000000, 0x00000000, 0x00000000, InterruptController, 0x0000001a,
            0x00002800, 0x00000000, 0x00000000, 0x00000000, InterruptController, 0x00000018,
            0x00006000, 0x00000000, 0x00000000, 0x00000000, InterruptController, 0x00000005,
            0x00003000, 0x00000000, 0x00000000, 0x00000000, InterruptController, 0x0000001c}},
        {"interrupt-map-mask", Cells{0x0000f800, 0x00000000, 0x00000000, 0x00000000}},
    }},

    {.id = MacIo, .parent = Bridge, .name = "mac-io@5", .shortNames = {"macio"}, .properties = {
        {"device_type", "mac-io"},
        {"vendor-id", 0x106b},
        {"device-id", 0x17},
        {"revision-id", 0x0},
        {"class-code", 0xff0000},
        {"model", "AAPL,343S1211"},
        {"compatible", Bytes{"paddington\0heathrow"sv}},
        {"reg", Cells{
            0x00012800, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
            0x02012810, 0x00000000, 0x00000000, 0x00000000, 0x00080000}},
        {"assigned-addresses", Cells{0x82012810, 0x00000000, 0x80800000, 0x00000000, 0x00080000}},
        {"ranges", Cells{0x00000000, 0x82012810, 0x00000000, 0x80800000, 0x00080000}},
        {"#address-cells", 0x1},
        {"#size-cells", 0x1},
    }},

    {.id = InterruptController, .parent = MacIo, .name = "interrupt-controller@10", .shortNames = {"interrupt-controller"},
     .properties = {
        {"device_type", "interrupt-controller"},
        {"compatible", Bytes{"heathrow\0mac-risc\0"sv}},
        {"reg", Cells{0x00000010, 0x00000020}},
        {"#interrupt-cells", 0x1},
        {"interrupt-controller", ""},
    }},

    {.id = Cuda, .parent = MacIo, .name = "via-cuda@16000", .shortNames = {"via-cuda"}, .properties = {
        {"compatible", "cuda"},
        {"device_type", "via-cuda"},
        {"reg", Cells{0x00016000, 0x00002000}},
        {"interrupts", 0x12},
        {"interrupt-parent", Link{InterruptController}},
    }},

    {.id = Adb, .parent = Cuda, .name = "adb", .properties = {
        {"device_type", "adb"},
    }},

    {.id = AdbKeyboard, .parent = Adb, .name = "keyboard", .properties = {
        {"device_type", "keyboard"},
    }},

    {.id = Rtc, .parent = Cuda, .name = "rtc", .properties = {
        {"device_type", "rtc"},
    }},

    {.id = Nvram, .parent = MacIo, .name = "nvram@60000", .shortNames = {"nvram"}, .properties = {
        {"device_type", "nvram"},
        {"reg", Cells{0x00060000, 0x00020000}},
        {"#bytes", 0x2000},
    }},

    {.id = PowerMgt, .parent = MacIo, .name = "power-mgt", .properties = {
        {"device_type", "power-mgt"},
        {"compatible", "cuda"},
        {"mgt-kind", "min-consumption-pwm-led"},
        {"reg", Cells{0x00000000, 0x00000000, 0x00000000}},
    }},

    {.id = PciAta, .parent = Bridge, .name = "pci-ata@1", .shortNames = {"pci-ata"}, .properties = {
        {"vendor-id", 0x1095},
        {"device-id", 0x646},
        {"revision-id", 0x7},
        {"interrupts", 0x1},
        {"class-code", 0x1018f},
        {"device_type", "pci-ide"},
        {"#address-cells", 0x1},
        {"#size-cells", 0x0},
        {"reg", Cells{
            0x00010800, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
            0x01010810, 0x00000000, 0x00000000, 0x00000000, 0x00000010,
            0x01010814, 0x00000000, 0x00000000, 0x00000000, 0x00000010,
            0x01010818, 0x00000000, 0x00000000, 0x00000000, 0x00000010,
            0x0101081c, 0x00000000, 0x00000000, 0x00000000, 0x00000010,
            0x01010820, 0x00000000, 0x00000000, 0x00000000, 0x00000010}},
        {"assigned-addresses", Cells{
            0x81010810, 0x00000000, 0x00001c40, 0x00000000, 0x00000010,
            0x81010814, 0x00000000, 0x00001c30, 0x00000000, 0x00000010,
            0x81010818, 0x00000000, 0x00001c20, 0x00000000, 0x00000010,
            0x8101081c, 0x00000000, 0x00001c10, 0x00000000, 0x00000010,
            0x81010820, 0x00000000, 0x00001c00, 0x00000000, 0x00000010}},
    }},

    {.id = Ata, .parent = PciAta, .name = "ata-4", .present = anyDriveInstalled, .properties = {
        {"device_type", "ata"},
        {"#address-cells", 0x1},
        {"#size-cells", 0x0},
        {"reg", 0x0},
        {"compatible", "cmd646-ata"},
    }},

    {.id = Disk0, .parent = Ata, .name = "disk0@0", .shortNames = {"disk", "disk0"},
     .make = makeNode<PromNodeDisk, 0>, .present = driveInstalled<0>, .properties = {
        {"device-id", 0x0},
        {"reg", 0x0},
        {"device_type", "block"},
        {"category", "hd"},
    }},

    {.id = Disk1, .parent = Ata, .name = "disk1@1", .shortNames = {"disk1"},
     .make = makeNode<PromNodeDisk, 1>, .present = driveInstalled<1>, .properties = {
        {"device-id", 0x1},
        {"reg", 0x1},
        {"device_type", "block"},
        {"category", "hd"},
    }},

    // This card and the USB controller are in the tree even when they are not on the bus.
    {.id = Network, .parent = Bridge, .name = "pci10b7,9200@4", .shortNames = {"pci10b7,9200"},
     .properties = {
        {"compatible", Bytes{"pci10b7,9200\0pciclass,020000\0"sv}},
        {"vendor-id", 0x10b7},
        {"device-id", 0x9200},
        {"revision-id", 0x0},
        {"class-code", 0x20000},
        {"interrupts", 0x1},
        {"min-grant", 0x0},
        {"max-latency", 0x0},
        {"subsystem-vendor-id", 0x10b7},
        {"subsystem-id", 0x9200},
        {"devsel-speed", 0x1},
        {"fast-back-to-back", ""},
        {"reg", Cells{
            0x00016000, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
            0x01016010, 0x00000000, 0x00000000, 0x00000000, 0x00000100}},
        {"assigned-addresses", Cells{0x81016010, 0x00000000, 0x00001000, 0x00000000, 0x00000100}},
    }},

    {.id = Usb, .parent = Bridge, .name = "usb@6", .shortNames = {"usb"}, .properties = {
        {"vendor-id", 0x1045},
        {"device-id", 0xc861},
        {"revision-id", 0x10},
        {"class-code", 0xc0310},
        {"interrupts", 0x1},
        {"min-grant", 0x0},
        {"max-latency", 0x0},
        {"subsystem-vendor-id", 0x1045},
        {"subsystem-id", 0xc861},
        {"devsel-speed", 0x1},
        {"fast-back-to-back", ""},
        {"device_type", "usb"},
        {"reg", Cells{
            0x00013000, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
            0x02013010, 0x00000000, 0x00000000, 0x00000000, 0x00001000}},
        {"#address-cells", 0x1},
        {"#size-cells", 0x0},
        {"compatible", Bytes{"pci1045,c861\0pciclass,0c0310\0"sv}},
        {"assigned-addresses", Cells{0x82013010, 0x00000000, 0x80881000, 0x00000000, 0x00001000}},
    }},

    {.id = Hub, .parent = Usb, .name = "hub@1", .shortNames = {"hub"}, .properties = {
        {"assigned-addresses", 0x1},
        {"device_type", "hub"},
        {"#address-cells", 0x1},
        {"#size-cells", 0x0},
    }},

    {.id = Display, .parent = Pci, .name = "VexmirVideo", .make = makeNode<PromNodeATY>, .properties = {
        {"interrupts", 0x1},
        {"mol-irq", 0x17},
        {"vendor-id", 0x6666},
        {"device-id", 0x6666},
        {"revision-id", 0x0},
        {"class-code", 0x30000},
        {"device_type", "display"},
        {"model", "Vexmir,display"},
        {"Ignore VBL", "yes"},
        {"width", screenWidth},
        {"height", screenHeight},
        {"depth", screenDepth},
        {"linebytes", screenLineBytes},
        {"character-set", "ISO8859-1"},
        {"address", 0x84000000},
        {"reg", Cells{
            0x00003800, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
            0x02003810, 0x00000000, 0x00000000, 0x00000000, 0x01000000}},
        {"assigned-addresses", Cells{0x82003810, 0x00000000, 0x84000000, 0x00000000, 0x01000000}},
    }},

    {.id = Rom, .parent = Root, .name = "rom@ff800000", .shortNames = {"rom"}, .properties = {
        {"reg", Cells{0xff800000, 0x00000000}},
        {"ranges", Cells{0xff800000, 0x00800000, 0xff800000}},
        {"#address-cells", 0x1},
    }},

    {.id = BootRom, .parent = Rom, .name = "boot-rom@fff00000", .shortNames = {"boot-rom"}, .properties = {
        {"reg", Cells{0xfff00000, 0x00100000}},
        {"write-characteristic", "flash"},
        {"BootROM-version", "f2"},
        {"result", 0x0},
        {"info", Cells{
            0xfff00000, 0x00004000, 0x000112f2, 0x19990819, 0x944e7327,
            0xfff08000, 0x00078001, 0x000112f2, 0x19990819, 0xd7f3fc17,
            0xfff80000, 0x00080002, 0x000112f2, 0x19990819, 0xbb10fc17}},
    }},

    {.id = Rtas, .parent = Root, .name = "rtas", .make = makeNode<PromNodeRTAS>},

    {.id = Mmu, .parent = Root, .name = "mmu", .make = makeNode<PromNodeMMU>},
};
// clang-format on

} // namespace vexmir
