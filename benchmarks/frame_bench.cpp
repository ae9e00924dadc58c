// How long the window's thread takes to convert one frame of the largest screen.
#include "display/frame_conversion.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>

namespace vexmir {
namespace {

void measure(const DisplayCharacteristics& client) {
    const DisplayCharacteristics server = serverModeFor(client);
    std::vector<std::uint8_t> from(client.frameSize()), to(server.frameSize());
    // The bytes count up and wrap after 255, so the source is not one flat colour.
    std::iota(from.begin(), from.end(), 0);

    // The count is odd, so after sorting, `times[100]` is the true middle value with 100 on either
    // side. A few disturbed frames hardly move it.
    std::array<double, 201> times{};
    for (double& milliseconds : times) {
        const auto start = std::chrono::steady_clock::now();
        convertFrame(client, from, {}, server, to);
        milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    std::ranges::sort(times);
    std::printf("%d x %d, %d bytes to a pixel: %.2f ms for a frame (median)\n", client.width, client.height,
                client.bytesPerPixel, times[times.size() / 2]);
}

} // namespace
} // namespace vexmir

int main() {
    // These index the table of graphic modes directly, so the numbers must follow any change in
    // its order.
    for (const int resolution : {7, 8})
        vexmir::measure(vexmir::gGraphicModes[resolution]);
}
