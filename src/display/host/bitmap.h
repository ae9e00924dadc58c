// A picture in a form that the host can show.
#pragma once

#include <cstdint>
#include <span>

struct SDL_Surface;

namespace vexmir {

/// Host-order pixels of 15 or 32 bits. The application thread must be running while one lives.
class HostBitmap {
public:
    /// `bytesPerPixel` is 2 or 4.
    HostBitmap(int width, int height, int bytesPerPixel);
    ~HostBitmap();
    HostBitmap(const HostBitmap&) = delete;
    HostBitmap& operator=(const HostBitmap&) = delete;

    /// 0, or the error number if the host could not make the bitmap.
    int InitCheck() const;
    int BytesPerRow() const;
    std::span<std::uint8_t> Bits();

private:
    friend class HostWindow;

    SDL_Surface* mSurface = nullptr;
};

} // namespace vexmir
