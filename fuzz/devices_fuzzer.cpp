// A guest's accesses to the devices. An input is a list of steps. Most steps are well-formed moves
// of a driver with the input as their arguments, since a stray access usually ends the process and
// would keep the fuzzer from ever finishing a packet or a transfer.
#include "harness.h"

#include "foundation/assertion.h"
#include "io/cuda_driver.h"
#include "io/device_bus.h"
#include "io/ide/cdrom_device.h"
#include "io/ide/ide.h"
#include "io/ide/ide_driver.h"
#include "io/ide/ide_state.h"
#include "io/pci/pci_device.h"

#include <filesystem>

namespace vexmir {
namespace {

using Bus = DeviceBus;
using Byte = std::uint8_t;
using Half = std::uint16_t;
using Word = std::uint32_t;

constexpr Word kDiskSectors = 16 * 63, kDiskSize = kDiskSectors * 512;
constexpr Word kCdBlocks = 40, kCdSize = kCdBlocks * 2048 - 100; // with a short last block

constexpr PciSlot kIdeSlot{1, 1};
constexpr Word kTaskFile = Bus::kPorts + 0x1c40, kIdeControl = Bus::kPorts + 0x1c32;
constexpr Word kBusMaster = Bus::kPorts + 0x1c00;
enum TaskFile : Word { Data, Features, Count, Sector, CylinderLow, CylinderHigh, DriveHead, Command };
enum AtaOpcode : Byte { WriteSectors = 0x30, Packet = 0xa0, ReadDma = 0xc8, WriteDma = 0xca };

/// The bus and its image files, made once.
struct Machine : DeviceBus {
    const std::string disk = scratch.write("disk.img", std::string(kDiskSize, 'd'));
    const std::string cd = scratch.write("cd.iso", std::string(kCdSize, 'c'));
    const std::string cutCd = scratch.write("cut.iso", "");
} machine;

/// Mostly one of the limits, often a value close to it, and now and then anything.
Word near(FuzzInput& in, std::initializer_list<Word> limits) {
    const Byte choice = in.take<Byte>();
    const Word limit = std::data(limits)[choice % limits.size()];
    if (choice < 0xa0)
        return limit;
    return choice < 0xf0 ? limit + static_cast<std::int8_t>(in.take<Byte>()) : in.take<Word>();
}

/// One of the values that a device knows most of the time, and any byte now and then.
Byte known(FuzzInput& in, std::initializer_list<Byte> values) {
    const Byte choice = in.take<Byte>();
    return choice >= 0xf8 ? in.take<Byte>() : std::data(values)[choice % values.size()];
}

void access(FuzzInput& in, Word pa) {
    gCPU.msr = Msr::ME; // survive an unclaimed address
    switch (in.take<Byte>() % 8) {
    case 0: Bus::read8(pa); break;
    case 1: Bus::read16(pa); break;
    case 2: Bus::read32(pa); break;
    case 3: Bus::read64(pa); break;
    case 4: Bus::write8(pa, in.take<Byte>()); break;
    case 5: Bus::write16(pa, in.take<Half>()); break;
    case 6: Bus::write32(pa, in.take<Word>()); break;
    case 7: Bus::write64(pa, in.take<std::uint64_t>()); break;
    }
}

void accessByte(FuzzInput& in, Word pa) {
    if (in.take<Byte>() & 1)
        Bus::write8(pa, in.take<Byte>());
    else
        Bus::read8(pa);
}

// ---- The chipset

void strayAccess(FuzzInput& in) {
    const Word pictureEnd = 0x84000000 + machine.display.pixels().size();
    access(in, near(in, {Bus::kRamSize, 0x84000000, pictureEnd, 0x85000000, 0x80400000, 0x80800000,
                         0x80808000, 0x80816000, 0x80860000, 0x80880000, 0x80881000, Bus::kConfigAddress,
                         Bus::kConfigData, kTaskFile, kBusMaster, 0xff000004}));
}

void configuration(FuzzInput& in) {
    constexpr PciSlot slots[] = {kIdeSlot, {0, 7}, {0, 13}, {1, 5}, {1, 6}, {3, 31}};
    constexpr int sizes[] = {1, 2, 4};
    const PciSlot slot = in.pick(slots);
    const int size = in.pick(sizes);
    const Word reg = known(
        in, {PciBar0, PciBar0 + 4, PciBar0 + 16, PciExpansionRom, PciInterruptLine, 0x70, 0x71, 0x72, 0x74});
    Bus::writeConfig(slot, reg & -size, near(in, {0, 0x1c40, 0x80400000, 0x80800000}), size);
}

void interruptController(FuzzInput& in) {
    constexpr Word registers[] = {Bus::kPicEnable, Bus::kPicAcknowledge, Bus::kPicEnable - 0x10,
                                  Bus::kPicAcknowledge - 0x10};
    const Word reg = in.pick(registers);
    Bus::write32(reg, in.take<Word>());
    Bus::linePending(0);
}

void usbRegister(FuzzInput& in) {
    const Word pa = 0x80881000 + 4 * (in.take<Byte>() % 24);
    Bus::write32(pa, in.take<Word>());
    Bus::read32(pa);
}

void timePasses(FuzzInput& in) {
    gCPU.tb += in.take<Word>();
    pic_check_interrupt();
}

void viaRegister(FuzzInput& in) {
    accessByte(in, cuda_driver::viaRegister(known(in, {0, 0, 0, 10, 10, 11, 13, 4, 5, 8, 9}) % 16));
}

void cudaSend(FuzzInput& in) {
    const Byte type = known(in, {0, 1});
    const Byte command = type == 0
                             ? known(in, {0x00, 0x21, 0x2a, 0x2b, 0x2d, 0x2e, 0x2f, 0x3b, 0x3e, 0x3f, 0x5f})
                             : known(in, {0x01, 0x03, 0x09, 0x19});
    cuda_driver::Packet packet{type, command};
    const auto arguments = in.bytes(in.take<Byte>() % 10);
    packet.insert(packet.end(), arguments.begin(), arguments.end());
    cuda_driver::send(packet);
}

void cudaReceive(FuzzInput&) { cuda_driver::receive(); }

void hostInput(FuzzInput& in) {
    const Byte key = in.take<Byte>();
    if (key >= 0x80) {
        const MouseEvent move{
            .relx = int(near(in, {0})), .rely = int(near(in, {0})), .button1 = bool(key & 1)};
        machine.display.queueEvent(DisplayEvent::of(move));
    } else if (key != kAdbF11) { // its dialog waits for the user
        machine.display.type(key);
    }
}

void nvramByte(FuzzInput& in) { accessByte(in, 0x80860000 + 16 * (in.take<Half>() % 8192)); }

void videoCall(FuzzInput& in) {
    gCPU.gpr[5] = known(in, {4, 28, 29, 31, 39, 47, 59, 64, 116});
    for (const int r : {6, 7, 8})
        gCPU.gpr[r] = near(in, {0, 256});
    gcard_osi();
}

// ---- The drives

void ideRegister(FuzzInput& in) {
    constexpr Word registers[] = {kTaskFile + Features,     kTaskFile + Count,     kTaskFile + Sector,
                                  kTaskFile + CylinderLow,  kTaskFile + DriveHead, kIdeControl,
                                  kTaskFile + CylinderHigh, kBusMaster + 1,        kBusMaster + 2};
    accessByte(in, in.pick(registers));
}

void ideStatus(FuzzInput&) { Bus::read8(kTaskFile + Command); }

void ataCommand(FuzzInput& in) {
    const Word address = near(in, {0, 1, kDiskSectors, 0x0f000000, 0x0fffffff});
    Bus::write8(kTaskFile + DriveHead, (in.take<Byte>() & 0x50) | (address >> 24 & 0x0f));
    Bus::write8(kTaskFile + CylinderHigh, address >> 16);
    Bus::write8(kTaskFile + CylinderLow, address >> 8);
    Bus::write8(kTaskFile + Sector, address);
    Bus::write8(kTaskFile + Count, known(in, {1, 2, 3, 0}));
    Bus::write8(kTaskFile + Command, known(in, {0x20, WriteSectors, ReadDma, WriteDma, Packet, 0x08, 0x10,
                                                0x91, 0xa1, 0xc6, 0xe0, 0xe6, 0xe7, 0xec, 0xef, 0xf8}));
}

void atapiCommand(FuzzInput& in) {
    constexpr Byte kRead10 = 0x28, kReadCd = 0xbe;
    std::array<Byte, 12> packet{known(in, {kRead10, kReadCd, kRead10, kReadCd, 0x00, 0x03, 0x12, 0x1a, 0x5a,
                                           0x1b, 0x1e, 0x25, 0x2b, 0x42, 0x43, 0x46, 0x55, 0xbb})};
    if (packet[0] == kRead10 || packet[0] == kReadCd) {
        store_be<Word>(&packet[2], near(in, {0, 1, kCdBlocks - 1}));
        const Word count = near(in, {1, 2, 3, kCdBlocks, 0x200000});
        packet[6] = count >> 16;
        store_be<Half>(&packet[7], count);
        packet[9] = known(in, {0x10, 0xf8, 0x00});
        packet[1] = known(in, {0});
        packet[10] = known(in, {0});
    } else {
        std::ranges::copy(in.bytes(9), &packet[1]);
    }

    const Byte options = in.take<Byte>();
    const Half byteCount = near(in, {2048, 2352, 2, 100, 0xffff});
    Bus::write8(kTaskFile + DriveHead, ~options & 0x10);
    Bus::write8(kTaskFile + Features, options & 1); // by DMA
    Bus::write8(kTaskFile + CylinderLow, byteCount);
    Bus::write8(kTaskFile + CylinderHigh, byteCount >> 8);
    Bus::write8(kTaskFile + Command, Packet);
    for (std::size_t i = 0; i < packet.size(); i += 2)
        Bus::write16(kTaskFile + Data, load_be<Half>(&packet[i]));
}

void dataPhase(FuzzInput& in) {
    constexpr Byte kDataRequest = 0x08;
    constexpr int lengths[] = {1, 5, 6, 255, 256, 257, 768, 1024, 1176, 2400};
    const bool writing = in.take<Byte>() & 1;
    const Half value = in.take<Half>();
    for (int words = in.pick(lengths); words > 0; --words) {
        writing ? Bus::write16(kTaskFile + Data, value) : void(Bus::read16(kTaskFile + Data));
        if (!(Bus::read8(kIdeControl) & kDataRequest))
            break;
    }
}

void descriptorTable(FuzzInput& in) {
    constexpr Word kEndOfTable = 0x80000000;
    const Word table = near(in, {0x1000, 0x1000, Bus::kRamSize - 16});
    const Word entries = 1 + in.take<Byte>() % 4;
    for (Word i = 0; i < entries && ppc_physical_span(table, 8 * (i + 1)); ++i) {
        // Buffers may cover the table itself, or cross the end of RAM.
        Bus::writeLe32(table + 8 * i, near(in, {0x20000, 0x20000, 0x1000, Bus::kRamSize - 512}));
        const Half length = near(in, {0, 2, 300, 512, 2048, 2352});
        Bus::writeLe32(table + 8 * i + 4, i + 1 == entries ? length | kEndOfTable : length);
    }
    Bus::writeLe32(kBusMaster + 4, table);
}

void busMasterCommand(FuzzInput& in) { Bus::write8(kBusMaster, known(in, {0x09, 0x01, 0x00})); }

template <auto command>
void pioTransfer(FuzzInput& in) {
    command(in);
    dataPhase(in);
}

template <auto command>
void dmaTransfer(FuzzInput& in) {
    const Byte start = in.take<Byte>() & 1 ? 0x01 : 0x09;
    Bus::write8(kBusMaster, 0);
    descriptorTable(in);
    if (in.take<Byte>() & 1)
        Bus::write8(kBusMaster, start);
    command(in);
    Bus::write8(kBusMaster, start);
}

/// As the user does from the menu, which may happen in the middle of a transfer.
void changeCd(FuzzInput& in) {
    const std::string images[] = {machine.cd, machine.cutCd, machine.scratch.path("missing.iso")};
    const IDEConfig& position = *ide_get_config(in.take<Byte>() & 1);
    if (position.protocol != IDEProtocol::ATAPI)
        return;
    auto& drive = static_cast<CDROMDeviceFile&>(*position.device);
    std::filesystem::resize_file(machine.cutCd, kCdSize);
    const DriveLock lock(drive);
    if (drive.setReady(false))
        drive.setReady(drive.changeDataSource(in.pick(images).c_str()));
    // Cutting the open image short makes the host's reads fail.
    std::filesystem::resize_file(machine.cutCd, 2048);
}

constexpr void (*kSteps[])(FuzzInput&) = {strayAccess,
                                          configuration,
                                          interruptController,
                                          usbRegister,
                                          timePasses,
                                          viaRegister,
                                          cudaSend,
                                          cudaReceive,
                                          hostInput,
                                          nvramByte,
                                          videoCall,
                                          ideRegister,
                                          ideStatus,
                                          ataCommand,
                                          atapiCommand,
                                          dataPhase,
                                          descriptorTable,
                                          busMasterCommand,
                                          changeCd,
                                          pioTransfer<ataCommand>,
                                          pioTransfer<atapiCommand>,
                                          dmaTransfer<ataCommand>,
                                          dmaTransfer<atapiCommand>};

void powerOn(FuzzInput& in) {
    const auto drive = IdeDriver::driveAt;
    const std::string drives[] = {
        drive("master", machine.disk) + drive("slave", machine.cd),
        drive("master", machine.disk),
        drive("slave", machine.cd),
        drive("master", machine.cd) + drive("slave", machine.disk),
    };
    machine.display.events.clear();
    machine.powerOn("pci_usb_installed = 1\n" + in.pick(drives));
    cuda_driver::start();
}

} // namespace

void fuzz_one(FuzzInput input) {
    constexpr std::filesystem::file_time_type kLongAgo{};
    std::filesystem::last_write_time(machine.disk, kLongAgo);
    powerOn(input);

    bool mayHaveWritten = false;
    for (bool running = true; running && !input.empty();) {
        try {
            input.pick(kSteps)(input);
        } catch (const FatalExit&) {
            running = false;
        }
        const int command = gIDEState.command;
        mayHaveWritten |= command == WriteSectors || command == WriteDma;
    }

    KZ_ASSERT(std::filesystem::file_size(machine.disk) == kDiskSize);
    KZ_ASSERT(mayHaveWritten || std::filesystem::last_write_time(machine.disk) == kLongAgo);
}

} // namespace vexmir

// Waiting for the host's storage would take most of the run.
extern "C" int fdatasync(int) { return 0; }
