#include "cuda.h"

#include "firmware.h"
#include "hardware.h"

// VIA registers. The three handshake lines of port B are active low.
enum { PORT_B = 0x0000, SHIFT = 0x1400, AUX_CONTROL = 0x1600 };
enum { REQUEST = 0x08, ACKNOWLEDGE = 0x10, IN_PROGRESS = 0x20, SHIFT_OUT = 0x10 };

// The interrupt controller's registers for lines 0 to 31.
enum { PIC_ENABLE = 0x24, PIC_ACKNOWLEDGE = 0x28 };

enum { ADB_PACKET = 0, CUDA_PACKET = 1, AUTOPOLL = 0x01, GET_TIME = 0x03, MOUSE_ADDRESS = 3 };
enum { PACKET_SIZE = 8, QUEUE_SIZE = 256 };

static uint32_t mac_io, via, interrupt_bit;

// Filled by the interrupt handler. The 8-bit indices wrap by themselves.
static volatile struct input queue[QUEUE_SIZE];
static volatile uint8_t queue_in, queue_out;

void enable_interrupts(void); // interrupts.S

static void change(uint32_t reg, uint8_t clear, uint8_t toggle) {
    write8(via + reg, (read8(via + reg) & ~clear) ^ toggle);
}

static bool packet_waits(void) { return !(read8(via + PORT_B) & REQUEST); }

static void receive(uint8_t packet[PACKET_SIZE]) {
    change(PORT_B, IN_PROGRESS, 0);
    for (unsigned i = 0;; i++) {
        const bool more = packet_waits();
        packet[i % PACKET_SIZE] = read8(via + SHIFT);
        if (!more)
            break;
        change(PORT_B, 0, ACKNOWLEDGE);
    }
    change(PORT_B, IN_PROGRESS, IN_PROGRESS);
}

static void request(const uint8_t* bytes, unsigned length, uint8_t reply[PACKET_SIZE]) {
    while (packet_waits())
        receive(reply); // input from before anybody listened

    change(AUX_CONTROL, SHIFT_OUT, SHIFT_OUT);
    for (unsigned i = 0; i < length; i++) {
        write8(via + SHIFT, bytes[i]);
        change(PORT_B, IN_PROGRESS, i > 0 ? ACKNOWLEDGE : 0);
    }
    change(AUX_CONTROL, SHIFT_OUT, 0);
    change(PORT_B, IN_PROGRESS, IN_PROGRESS);
    receive(reply);
}

void cuda_init(void) {
    const cell node = of_finddevice("/pci/pci-bridge/macio/via-cuda");
    mac_io = of_cell(of_finddevice("macio"), "assigned-addresses", 2);
    via = mac_io + of_cell(node, "reg", 0);
    interrupt_bit = 1u << of_cell(node, "interrupts", 0);
    change(PORT_B, IN_PROGRESS, IN_PROGRESS);
}

uint32_t cuda_clock(void) {
    uint8_t reply[PACKET_SIZE] = {0};
    request((const uint8_t[]){CUDA_PACKET, GET_TIME}, 2, reply);
    return (uint32_t)reply[3] << 24 | reply[4] << 16 | reply[5] << 8 | reply[6];
}

void cuda_listen(void) {
    uint8_t reply[PACKET_SIZE];
    request((const uint8_t[]){CUDA_PACKET, AUTOPOLL, 1}, 3, reply);
    write32_le(mac_io + PIC_ENABLE, interrupt_bit);
    enable_interrupts();
}

static int8_t motion(uint8_t seven_bits) { return (int8_t)(seven_bits << 1) >> 1; }

/// Called by interrupts.S. Every step of the handshake raises the interrupt anew, so it is
/// acknowledged before each look at the request line, never after.
void handle_interrupt(void) {
    for (;;) {
        write32_le(mac_io + PIC_ACKNOWLEDGE, interrupt_bit);
        if (!packet_waits())
            return;

        // Type, flags, the ADB command, and the two bytes of the device's register 0.
        uint8_t packet[PACKET_SIZE] = {0};
        receive(packet);
        if (packet[0] != ADB_PACKET || (uint8_t)(queue_in + 1) == queue_out)
            continue;
        queue[queue_in] = (struct input){.is_mouse = packet[2] >> 4 == MOUSE_ADDRESS,
                                         .down = !(packet[3] & 0x80),
                                         .key = packet[3] & 0x7f,
                                         .dx = motion(packet[4]),
                                         .dy = motion(packet[3])};
        queue_in++;
    }
}

bool cuda_next_input(struct input* input) {
    if (queue_out == queue_in)
        return false;
    *input = queue[queue_out];
    queue_out++;
    return true;
}
