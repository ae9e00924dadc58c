// A guest's driver for CUDA: the VIA handshake, step by step.
#pragma once

#include "io/device_bus.h"

#include <cstdint>
#include <vector>

namespace vexmir::cuda_driver {

using Packet = std::vector<std::uint8_t>;

constexpr std::uint32_t viaRegister(int number) { return 0x80816000 + 0x200 * number; }

inline constexpr std::uint32_t ORB = viaRegister(0), T1CL = viaRegister(4), T1CH = viaRegister(5),
                               T2CL = viaRegister(8), T2CH = viaRegister(9), SR = viaRegister(10),
                               ACR = viaRegister(11), IFR = viaRegister(13);
inline constexpr std::uint8_t TREQ = 0x08, TACK = 0x10, TIP = 0x20;
inline constexpr std::uint8_t kShiftOut = 0x10, kShiftFlag = 0x04, kTimer1Flag = 0x40;

inline void changePortB(std::uint8_t set, std::uint8_t toggle) {
    DeviceBus::write8(ORB, (DeviceBus::read8(ORB) | set) ^ toggle);
}

inline bool requesting() { return !(DeviceBus::read8(ORB) & TREQ); }
inline bool shiftFlag() { return DeviceBus::read8(IFR) & kShiftFlag; }

/// Puts the lines at rest.
inline void start() {
    DeviceBus::write8(ORB, TIP | TACK | TREQ);
    DeviceBus::read8(SR);
}

inline void send(const Packet& packet) {
    DeviceBus::write8(ACR, kShiftOut);
    for (std::size_t i = 0; i < packet.size(); ++i) {
        DeviceBus::write8(SR, packet[i]);
        changePortB(0, i == 0 ? TIP : TACK);
    }
    DeviceBus::write8(ACR, 0);
    DeviceBus::read8(SR);
    changePortB(TIP, 0);
}

/// The packet that the controller offers, read as an interrupt handler does: IFR and then SR at
/// every step, until TREQ marks the last byte. Empty if there is none, or if a step is not flagged.
inline Packet receive() {
    const bool flagged = shiftFlag();
    DeviceBus::read8(SR);
    if (!flagged || !requesting())
        return {};

    Packet packet;
    changePortB(0, TIP);
    for (bool last = false; !last;) {
        if (!shiftFlag())
            return {};
        last = !requesting();
        packet.push_back(DeviceBus::read8(SR));
        last ? changePortB(TIP | TACK, 0) : changePortB(0, TACK);
    }
    return packet;
}

inline Packet exchange(const Packet& request) {
    send(request);
    return receive();
}

} // namespace vexmir::cuda_driver
