/*
 * Holds a picture in an SDL surface that the application thread makes and frees, while the caller
 * works on its pixels directly.
 */
#include "display/host/bitmap.h"

#include "display/host/application.h"

#include <cerrno>

#include <SDL.h>

namespace vexmir {

HostBitmap::HostBitmap(int width, int height, int bytesPerPixel) {
    const auto format = bytesPerPixel == 2 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB888;
    be_app->call([&] { mSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, format); });
}

HostBitmap::~HostBitmap() {
    be_app->call([this] { SDL_FreeSurface(mSurface); });
}

int HostBitmap::InitCheck() const { return mSurface ? 0 : ENOMEM; }

int HostBitmap::BytesPerRow() const { return mSurface->pitch; }

std::span<std::uint8_t> HostBitmap::Bits() {
    // Rows lie a pitch apart, which can exceed the width in bytes, so the span includes any
    // padding.
    return {static_cast<std::uint8_t*>(mSurface->pixels), std::size_t(mSurface->pitch) * mSurface->h};
}

} // namespace vexmir
