// CUDA's VIA: the registers, the two timers, and the handshake that moves packets.
#include "io/cuda.h"

#include "cpu/ppc_state.h"
#include "foundation/log.h"
#include "io/address_map.h"
#include "io/cuda_state.h"
#include "io/pic.h"

#include <algorithm>

namespace vexmir {

CUDAState gCUDA;

namespace {

constexpr Log log{"IO/CUDA"};

enum ViaRegister { ORB, ORA, DDRB, DDRA, T1CL, T1CH, T1LL, T1LH, T2CL, T2CH, SR, ACR, PCR, IFR, IER, ORANH };

constexpr std::uint32_t kRegisterSpacing = 0x200;

/// The handshake on port B. TREQ and TIP are active low.
enum PortBLine : std::uint8_t {
    TREQ = 0x08, ///< transfer request: the controller has a byte, or wants one
    TACK = 0x10, ///< the guest toggles it for each byte
    TIP = 0x20,  ///< transfer in progress, driven by the guest
};

enum AcrBit : std::uint8_t { ShiftOut = 0x10 }; ///< set while the guest is the sender
enum IfrBit : std::uint8_t { ShiftFlag = 0x04, Timer1Flag = 0x40 };

constexpr int kMaxIncomingLength = 10;

// In time-base ticks.
constexpr std::uint64_t kTicksPerCount = 10240;
constexpr std::uint64_t kTimer1Period = 1000000;

auto& via = gCUDA.via;

ViaRegister registerAt(std::uint32_t addr) {
    const std::uint32_t offset = addr - kCudaWindow.base;
    if (offset % kRegisterSpacing != 0 || !kCudaWindow.contains(addr))
        log.fatal("unknown service\n");
    return ViaRegister(offset / kRegisterSpacing);
}

void driveRequest(bool active) { via[ORB] = active ? via[ORB] & ~TREQ : via[ORB] | TREQ; }

void takeByte() {
    if (gCUDA.pos == kMaxIncomingLength)
        log.fatal("cuda overflow!\n");
    gCUDA.packet[gCUDA.pos++] = via[SR];
}

/// The guest toggled TACK.
void stepByte() {
    via[IFR] |= ShiftFlag;
    switch (gCUDA.xferState) {
    case CudaTransfer::Idle:
        // Drivers get in step with the controller by toggling TACK and waiting for TREQ to follow.
        driveRequest(!(via[ORB] & TACK) || !(via[ORB] & TIP));
        break;
    case CudaTransfer::Receiving: takeByte(); break;
    case CudaTransfer::Sending:
        if (gCUDA.outLength <= 1)
            driveRequest(false);
        break;
    }
}

void beginTransfer() {
    via[IFR] |= ShiftFlag;
    const bool guestSends = via[ACR] & ShiftOut;
    if (guestSends) {
        gCUDA.xferState = CudaTransfer::Receiving;
        gCUDA.pos = 0;
        takeByte();
    } else if (gCUDA.outLength != 0) {
        gCUDA.xferState = CudaTransfer::Sending;
    }
    driveRequest(!guestSends);
}

void endTransfer() {
    via[IFR] |= ShiftFlag;
    driveRequest(false);
    if (gCUDA.xferState == CudaTransfer::Receiving)
        cuda_receive_packet(); // always queues a reply
    else if (gCUDA.xferState == CudaTransfer::Sending)
        gCUDA.outLength = gCUDA.pos = 0;
    gCUDA.xferState = CudaTransfer::Idle;
}

void writePortB(std::uint8_t value) {
    const std::uint8_t changed = via[ORB] ^ value;
    via[ORB] = value;
    if (changed & TACK)
        stepByte();
    if ((changed & TIP) && !(value & TIP))
        beginTransfer();
    pic_raise_interrupt(IrqCuda);
    if ((changed & TIP) && (value & TIP))
        endTransfer();
}

std::uint8_t readShiftRegister() {
    std::uint8_t value = via[SR];
    switch (gCUDA.xferState) {
    case CudaTransfer::Sending:
        if (gCUDA.outLength != 0) {
            value = gCUDA.packet[gCUDA.pos++];
            --gCUDA.outLength;
        }
        if (gCUDA.outLength == 0)
            driveRequest(false);
        break;
    case CudaTransfer::Receiving: driveRequest(true); break;
    case CudaTransfer::Idle:
        // Drivers read IFR, which may queue a packet, and then SR. That packet's request must stand.
        if (gCUDA.outLength == 0)
            driveRequest(false);
        break;
    }
    via[IFR] &= ~ShiftFlag;
    return value;
}

std::uint8_t readInterruptFlags() {
    // Looking for input here serves drivers that poll with interrupts off. A new packet sets ShiftFlag.
    if (gCUDA.xferState == CudaTransfer::Idle && gCUDA.outLength == 0)
        cuda_interrupt();
    return gCPU.tb >= gCUDA.t1End ? via[IFR] | Timer1Flag : via[IFR];
}

std::uint64_t countsSince(std::uint64_t start) { return (gCPU.tb - start) / kTicksPerCount; }

void restartTimer1() {
    gCUDA.t1Start = gCPU.tb;
    gCUDA.t1End = gCPU.tb + kTimer1Period;
}

/// The two bytes count down on their own, with no borrow between them.
void advanceTimer1() {
    const std::uint64_t elapsed = countsSince(gCUDA.t1Start);
    via[T1CL] -= elapsed;
    via[T1CH] -= elapsed >> 8;
    restartTimer1();
    via[IFR] &= ~Timer1Flag;
}

std::uint8_t readRegister(ViaRegister reg) {
    switch (reg) {
    case SR: return readShiftRegister();
    case IFR: return readInterruptFlags();
    case T1CL:
    case T1CH: advanceTimer1(); break;
    case T2CL: via[T2CL] = countsSince(gCUDA.t2Start); break;
    case T2CH: via[T2CH] = countsSince(gCUDA.t2Start) >> 8; break;
    default: break;
    }
    return via[reg];
}

void writeRegister(ViaRegister reg, std::uint8_t value) {
    switch (reg) {
    case ORB: writePortB(value); return;
    case T1CL:
    case T1CH: restartTimer1(); break;
    case T2CL:
    case T2CH:
        via[IFR] &= ~Timer1Flag;
        gCUDA.t2Start = gCPU.tb;
        break;
    default: break;
    }
    via[reg] = value;
}

} // namespace

void cuda_read(std::uint32_t addr, std::uint32_t& data, int) { data = readRegister(registerAt(addr)); }

bool cuda_can_inspect(std::uint32_t addr) {
    constexpr ViaRegister kChangedByReading[] = {SR, IFR, T1CL, T1CH, T2CL, T2CH};
    return addr % kRegisterSpacing == 0 && std::ranges::count(kChangedByReading, registerAt(addr)) == 0;
}

void cuda_write(std::uint32_t addr, std::uint32_t data, int) { writeRegister(registerAt(addr), data); }

void cuda_send_packet(CudaPacket type, std::initializer_list<std::uint8_t> bytes) {
    gCUDA.packet[0] = static_cast<std::uint8_t>(type);
    std::ranges::copy(bytes, &gCUDA.packet[1]);
    gCUDA.pos = 0;
    gCUDA.outLength = 1 + static_cast<int>(bytes.size());
    via[IFR] |= ShiftFlag;
    via[ORB] |= TIP;
    driveRequest(true);
    pic_raise_interrupt(IrqCuda);
}

void cuda_init_config() {}

void cuda_init() { gCUDA = {}; }

} // namespace vexmir
