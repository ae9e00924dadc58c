// The interrupt controller: 64 lines in two banks, driving the processor's external interrupt.
// Lines 20 to 28 stay asserted until the device withdraws them; the others until the guest
// acknowledges them.
#pragma once

#include <cstdint>

namespace vexmir {

/// The lines as the machine is wired.
enum InterruptLine : int { IrqUsb = 3, IrqCuda = 18, IrqGraphics = 23, IrqMacIo = 24, IrqIde = 26 };

// A number outside 0 to 63 is ignored: it may come from a configuration byte that the guest wrote.
void pic_raise_interrupt(int n);
void pic_cancel_interrupt(int n);

/// Lets CUDA pick up host input, then tells whether an enabled line is pending.
bool pic_check_interrupt();
/// Makes the processor's request follow the controller's output.
void pic_renew_interrupts();

void pic_read(std::uint32_t addr, std::uint32_t& data, int size);
void pic_write(std::uint32_t addr, std::uint32_t data, int size);
bool pic_can_inspect(std::uint32_t addr);

void pic_init_config();
void pic_init();

} // namespace vexmir
