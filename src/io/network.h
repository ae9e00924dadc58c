// The network card has configuration keys, but no emulation.
#pragma once

namespace vexmir {

void _3c90x_init_config();
/// Fatal if the configuration asks for the card.
void _3c90x_init();

} // namespace vexmir
