// What CUDA's packets mean: ADB commands, the controller's own commands, and host input.
#include "display/display.h"
#include "foundation/log.h"
#include "io/cuda.h"
#include "io/cuda_state.h"

#include <algorithm>
#include <ctime>

namespace vexmir {
namespace {

// Acts on packets from the guest and makes packets out of host input. cuda_receive_packet()
// chooses a handler by byte 0, the handler reads its arguments from gCUDA.packet, and the answer
// goes out through cuda_send_packet(). That call overwrites the same buffer, so arguments must be
// read before replying. In the other direction cuda_interrupt() queues one host event at a time,
// and only when no transfer is running and no packet is waiting.
constexpr Log log{"IO/CUDA"};

// Splits a command byte into address, operation and register. 0x2c is address 2, operation 3
// (Talk), register 0; 0x2b is address 2, Listen, register 3.
struct AdbCommand {
    enum Operation { Listen = 2, Talk = 3 };

    std::uint8_t byte;

    int address() const { return byte >> 4; }
    int operation() const { return byte >> 2 & 3; }
    int reg() const { return byte & 3; }
    bool isReset() const { return byte == 0; }
    // The address is ignored, so 0x21 and 0x31 both count.
    bool isFlush() const { return (byte & 0x0f) == 1; }
};

/// Byte 1 of an ADB packet for the guest.
enum AdbStatus : std::uint8_t { AdbOk = 0x00, AdbTimeout = 0x02, AdbAutopoll = 0x40 };

enum class AdbDevice { None, Keyboard, Mouse };

/// Values for register 3's handler byte that are commands, not handlers.
enum HandlerCommand : std::uint8_t {
    MoveAndEnable = 0x00,
    MoveIfActivated = 0xfd,
    MoveIfNoCollision = 0xfe,
    SelfTest = 0xff,
};

enum class PseudoCommand : std::uint8_t {
    Autopoll = 0x01,
    GetTime = 0x03,
    SetTime = 0x09,
    PowerDown = 0x0a,
    ResetSystem = 0x11,
    FileServerFlag = 0x13,
    SetAutoRate = 0x14,
    SetDeviceList = 0x19,
    SetPowerMessages = 0x21,
};

// 66 years with 17 leap days are 24107 days of 86400 seconds.
constexpr std::uint32_t kSecondsFrom1904To1970 = 2082844800;

// Input is reported as "talk register 0" at the power-on addresses, wherever the devices are now.
constexpr std::uint8_t kKeyboardReport = 0x2c, kMouseReport = 0x3c;
constexpr std::uint8_t kReleased = 0x80, kNoSecondKey = 0xff;
constexpr std::uint8_t kAllLedsOff = 0x07;
// The largest positive value that seven bits of two's complement can hold.
constexpr int kMaxMotion = 63;

void reply(std::initializer_list<std::uint8_t> bytes) { cuda_send_packet(CudaPacket::Adb, bytes); }

AdbDevice deviceAt(int address) {
    // The keyboard wins if the guest has given both devices the same address.
    if (address == gCUDA.keyboardAddress)
        return AdbDevice::Keyboard;
    return address == gCUDA.mouseAddress ? AdbDevice::Mouse : AdbDevice::None;
}

/// Register 3 holds a device's address and handler. The mouse has only the one handler.
void writeRegister3(AdbDevice device, std::uint8_t address, std::uint8_t handler) {
    if (handler == SelfTest)
        return;
    if (device == AdbDevice::Mouse) {
        gCUDA.mouseAddress = address;
        return;
    }
    gCUDA.keyboardAddress = address;
    // The three move commands change the address alone: handler 0xfe with address 8 moves the
    // keyboard to 8 and keeps its handler.
    if (handler != MoveAndEnable && handler != MoveIfActivated && handler != MoveIfNoCollision)
        gCUDA.keyboardHandler = handler;
}

void listen(AdbDevice device, int reg) {
    // Register 2 is acknowledged but its data is not kept.
    if (reg == 3)
        writeRegister3(device, gCUDA.packet[2] & 0x0f, gCUDA.packet[3]);
    reply({AdbOk});
}

void talkKeyboard(int reg) {
    if (reg == 3) {
        reply({AdbOk, gCUDA.keyboardHandler, gCUDA.keyboardAddress});
    } else if (reg == 2) {
        reply({AdbOk, 0x00, kAllLedsOff});
    } else {
        log.warning("keyb reg1\n");
        reply({AdbOk});
    }
}

void talkMouse(int reg) {
    if (reg == 3) {
        reply({AdbOk, gCUDA.mouseHandler, gCUDA.mouseAddress});
    } else {
        log.warning("read reg %d of mouse unsupported.\n", reg);
        reply({AdbOk});
    }
}

void sendTime() {
    // Unsigned arithmetic, so the sum wraps to 0 in 2040 instead of overflowing.
    const std::uint32_t now = static_cast<std::uint32_t>(std::time(nullptr)) + kSecondsFrom1904To1970;
    // Sent highest byte first: 0x12345678 goes out as 12 34 56 78.
    const auto byte = [now](int n) { return static_cast<std::uint8_t>(now >> 8 * n); };
    cuda_send_packet(CudaPacket::Pseudo, {0x00, 0x00, byte(3), byte(2), byte(1), byte(0)});
}

/// Keys and buttons share a byte with seven bits of something else.
std::uint8_t withState(std::uint32_t bits, bool down) { return down ? bits : bits | kReleased; }

std::uint8_t motionByte(int distance, bool buttonDown) {
    // With the button up, -5 becomes 0x7b and then 0xfb. A distance of 200 is sent as 63, since
    // larger values would spill into the sign bit.
    return withState(std::clamp(distance, -kMaxMotion, kMaxMotion) & 0x7f, buttonDown);
}

bool sendInput(const DisplayEvent& event) {
    const MouseEvent& mouse = event.mouse;
    switch (event.type) {
    case evKey:
        reply({AdbAutopoll, kKeyboardReport, withState(event.key.keycode, event.key.pressed), kNoSecondKey});
        return true;
    case evMouse:
        reply({AdbAutopoll, kMouseReport, motionByte(mouse.rely, mouse.button1),
               motionByte(mouse.relx, mouse.button2)});
        return true;
    default: return false;
    }
}

} // namespace

void cuda_receive_adb_packet() {
    const AdbCommand command{gCUDA.packet[1]};
    // Answered before the address is looked up, so these succeed even where no device lives.
    if (command.isReset() || command.isFlush())
        return reply({AdbOk, 0x00});

    const bool isListen = command.operation() == AdbCommand::Listen;
    if (!isListen && command.operation() != AdbCommand::Talk)
        log.fatal("unknown adb command\n");
    // Listen accepts registers 2 and 3, Talk 1 to 3. The check comes before the device lookup, so
    // it holds for empty addresses too.
    if (command.reg() < (isListen ? 2 : 1))
        log.fatal("unknown reg %02x for device %02x\n", command.reg(), command.address());

    // Uses the current addresses. After the keyboard moves from 2 to 8, 0x2f gets a timeout and
    // 0x8f reaches talkKeyboard().
    const AdbDevice device = deviceAt(command.address());
    if (device == AdbDevice::None)
        reply({AdbTimeout});
    else if (isListen)
        listen(device, command.reg());
    else if (device == AdbDevice::Keyboard)
        talkKeyboard(command.reg());
    else
        talkMouse(command.reg());
}

void cuda_receive_cuda_packet() {
    switch (PseudoCommand{gCUDA.packet[1]}) {
    case PseudoCommand::Autopoll:
        gCUDA.autopoll = gCUDA.packet[2] != 0;
        // The argument is copied into the list before the reply overwrites the packet.
        return cuda_send_packet(CudaPacket::Pseudo, {gCUDA.packet[2]});
    case PseudoCommand::GetTime: return sendTime();
    // These are acknowledged without effect. GetTime goes on reporting the host's clock after a
    // SetTime.
    case PseudoCommand::SetTime:
    case PseudoCommand::FileServerFlag:
    case PseudoCommand::SetAutoRate:
    case PseudoCommand::SetDeviceList:
    case PseudoCommand::SetPowerMessages: return cuda_send_packet(CudaPacket::Pseudo, {0x00});
    case PseudoCommand::PowerDown: log.fatal("power down!\n");
    case PseudoCommand::ResetSystem: log.fatal("reset!\n");
    default: log.fatal("unknown cuda (%02x)!\n", gCUDA.packet[1]);
    }
}

void cuda_receive_packet() {
    switch (CudaPacket{gCUDA.packet[0]}) {
    case CudaPacket::Adb: return cuda_receive_adb_packet();
    case CudaPacket::Pseudo: return cuda_receive_cuda_packet();
    case CudaPacket::Error: log.fatal("error packet\n");
    case CudaPacket::Timer: log.fatal("timer packet\n");
    case CudaPacket::Power: log.fatal("power packet\n");
    case CudaPacket::I2c: log.fatal("maciic packet\n");
    case CudaPacket::Pmu: log.fatal("pmu packet\n");
    default: log.fatal("unknown packet\n");
    }
}

bool cuda_interrupt() {
    const bool transferring = gCUDA.xferState != CudaTransfer::Idle;
    // A new packet now would overwrite the one being moved or still unread. An unread packet with
    // no transfer running gives false.
    if (transferring || gCUDA.outLength != 0) {
        // A guest without an ADB driver never reads its packet. Its window must still close.
        gDisplay->attendWindow();
        return transferring;
    }

    DisplayEvent event;
    while (gDisplay->getEvent(event)) {
        // F11 belongs to the host: its press opens the dialog, and neither press nor release
        // reaches the guest. The first other event ends the loop, because the buffer holds a
        // single packet.
        if (event.type != evKey || event.key.keycode != kAdbF11)
            return sendInput(event);
        if (event.key.pressed)
            gDisplay->composeKeyDialog();
    }
    return false;
}

} // namespace vexmir
