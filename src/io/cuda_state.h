// What the two halves of CUDA share: cuda.cpp moves bytes through the VIA, and cuda_packets.cpp
// gives them their meaning.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace vexmir {

/// Byte 0 of a packet.
enum class CudaPacket : std::uint8_t { Adb, Pseudo, Error, Timer, Power, I2c, Pmu };

/// As seen from the controller.
enum class CudaTransfer { Idle, Sending, Receiving };

struct CUDAState {
    std::array<std::uint8_t, 16> via{}; // by register number
    bool autopoll = false;              // only recorded: input is sent either way
    CudaTransfer xferState = CudaTransfer::Idle;

    // Values of the processor's time base.
    std::uint64_t t1End = 0;
    std::uint64_t t1Start = 0;
    std::uint64_t t2Start = 0;

    int outLength = 0; // bytes of the outgoing packet that the guest has not read
    int pos = 0;       // the next byte of `packet` to store or deliver
    std::array<std::uint8_t, 100> packet{};

    std::uint8_t keyboardAddress = 2;
    std::uint8_t keyboardHandler = 1;
    std::uint8_t mouseAddress = 3;
    std::uint8_t mouseHandler = 2;
};

extern CUDAState gCUDA;

/// Queues a packet for the guest and asks for its attention.
void cuda_send_packet(CudaPacket type, std::initializer_list<std::uint8_t> bytes);

// These answer the complete packet in `gCUDA.packet`.
void cuda_receive_packet();
void cuda_receive_adb_packet();
void cuda_receive_cuda_packet();

} // namespace vexmir
