// GIF files, drawn across the edges of a small screen.
#include "harness.h"

#include "display/gif.h"
#include "support/fake_display.h"

namespace vexmir {

void fuzz_one(FuzzInput input) {
    const auto bytes = input.rest();
    ConstMemMapFile file(bytes.data(), bytes.size());
    const Gif gif(file);
    FakeDisplay display({16, 16, 4, 0, 16, 8, 8, 8, 0, 8}, 1, 1);
    gif.draw(&display, -3, -3);
}

} // namespace vexmir
