// Bytes for the console's terminal, as a guest writes them.
#include "harness.h"

#include "display/resources.h"
#include "display/vt100.h"
#include "foundation/assertion.h"
#include "support/fake_display.h"

namespace vexmir {

void fuzz_one(FuzzInput input) {
    const int columns = 1 + input.take<std::uint8_t>() % 10;
    const int rows = 1 + input.take<std::uint8_t>() % 5;

    // The screen is smaller than the largest console, which has to be clipped.
    FakeDisplay display({60, 40, 2, 0, 10, 5, 5, 5, 0, 5}, 1, 1);
    ConstMemMapFile font(ppc_font.data(), ppc_font.size());
    display.openVT(columns, rows, 0, 0, font);
    VT100Display terminal(columns, rows, &display, kDefaultVcp);

    for (const std::uint8_t byte : input.bytes(256)) {
        terminal.termWrite(&byte, 1);
        int x = 0, y = 0;
        terminal.getCursor(x, y);
        KZ_ASSERT(x >= 0 && x < columns && y >= 0 && y < rows);
    }

    // Whatever moved cells must have drawn them too.
    const std::vector shown(display.pixels().begin(), display.pixels().end());
    display.fillVT(0, 0, 0, 0, kDefaultVcp, ' ');
    KZ_ASSERT(std::ranges::equal(shown, display.pixels()));
}

} // namespace vexmir
