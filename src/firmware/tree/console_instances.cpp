// The client's console: the display and the keyboard.
#include "cpu/ppc_memory.h"
#include "cpu/ppc_state.h"
#include "display/display.h"
#include "firmware/guest_memory.h"
#include "firmware/tree/device_nodes.h"
#include "foundation/endianess.h"

#include <algorithm>

namespace vexmir {
namespace {

/// Less than one formatted print can hold.
constexpr std::uint32_t kPrintChunk = 512;

struct Rectangle {
    std::uint32_t height, width, y, x;
};

/// How much of `length` from `start` on lies below `limit`.
std::uint32_t clip(std::uint32_t start, std::uint32_t length, std::uint32_t limit) {
    return start < limit ? std::min(length, limit - start) : 0;
}

/// Gives each pixel that lies on the screen the value `colourOf(n)`, where n counts all of the
/// rectangle's pixels row by row.
template <typename Pixel, typename Colours>
void paint(const Rectangle& area, Colours colourOf) {
    const DisplayCharacteristics& mode = gDisplay->mode();
    const std::uint32_t rows = clip(area.y, area.height, mode.height);
    const std::uint32_t columns = clip(area.x, area.width, mode.width);
    for (std::uint32_t row = 0; row < rows; ++row) {
        for (std::uint32_t column = 0; column < columns; ++column) {
            const std::size_t index = (area.y + row) * mode.width + area.x + column;
            store_be<Pixel>(&gDisplay->pixels()[index * sizeof(Pixel)], colourOf(row * area.width + column));
        }
    }
}

/// The picture is fetched as the processor would, so it may itself lie in video memory.
template <typename Pixel>
void drawPicture(const Rectangle& area, std::uint32_t ea, AccessResult (*read)(std::uint32_t, Pixel&)) {
    paint<Pixel>(area, [=](std::uint32_t n) {
        Pixel pixel = 0;
        if (read(ea + n * sizeof pixel, pixel) != kAccessDone)
            prom_ea_unreachable();
        return pixel;
    });
}

void drawRectangle(const Rectangle& area, std::uint32_t ea) {
    switch (gDisplay->mode().bytesPerPixel) {
    case 1: return drawPicture(area, ea, ppc_read_effective_byte);
    case 2: return drawPicture(area, ea, ppc_read_effective_half);
    case 4: return drawPicture(area, ea, ppc_read_effective_word);
    }
}

void fillRectangle(const Rectangle& area, std::uint32_t colour) {
    const auto plain = [colour](std::uint32_t) { return colour; };
    switch (gDisplay->mode().bytesPerPixel) {
    case 1: return paint<std::uint8_t>(area, plain);
    case 2: return paint<std::uint16_t>(area, plain);
    case 4: return paint<std::uint32_t>(area, plain);
    }
}

} // namespace

void PromInstanceATY::callMethod(const char* method, prom_args* call) {
    auto& a = call->args;
    const std::string_view name = method;
    const Rectangle area{.height = a[2], .width = a[3], .y = a[4], .x = a[5]};
    if (name == "color!") {
        a[6] = 0;
    } else if (name == "draw-rectangle") {
        drawRectangle(area, a[6]);
        a[7] = 0;
    } else if (name == "fill-rectangle") {
        fillRectangle(area, a[6]);
        a[7] = 0;
    }
}

std::uint32_t PromInstanceATY::write(std::uint32_t ea, std::uint32_t len) {
    const std::string text = prom_ea_read(ea, len);
    for (std::size_t at = 0; at < text.size() && !gCPU.stop_pending; at += kPrintChunk) {
        const String chunk(text.substr(at, kPrintChunk));
        gDisplay->printf("%y", &chunk);
        // Scrolling is slow and takes no guest time, so the processor's next poll may be hours away.
        gDisplay->attendWindow();
    }
    return len;
}

std::uint32_t PromInstanceKBD::read(std::uint32_t ea, std::uint32_t /*len*/) {
    for (DisplayEvent event; gDisplay->getEvent(event);) {
        if (event.isKeyPress()) {
            prom_ea_write(ea, std::string(1, static_cast<char>(event.key.chr)));
            return 1;
        }
    }
    return 0;
}

} // namespace vexmir
