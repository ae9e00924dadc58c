// Programs without a header. They run at their physical addresses.
#include "cpu/ppc_state.h"
#include "display/display.h"
#include "firmware/boot/client_image.h"
#include "firmware/boot/loaders.h"
#include "foundation/local_file.h"

namespace vexmir {
namespace {

// With pages of 0x1000 bytes this is 0x28000, so the stack at kFlatStack ends at 0x2c28000.
constexpr std::uint32_t kStackSize = 40 * kGuestPageSize;

// Where a flat image expects its stack and its working memory.
constexpr std::uint32_t kFlatStack = 0x2c00000;
constexpr std::uint32_t kFlatWorkArea = 0x1c25000, kFlatWorkAreaSize = 156 * kGuestPageSize;

struct RawImage {
    FileOffset offset, size;
    std::uint32_t loadAddress, entry;
};

bool loadRaw(File& f, const RawImage& image, std::uint64_t stack) {
    claimOneToOne(image.loadAddress, image.size);
    claimOneToOne(stack, kStackSize);
    readBytes(f, image.offset, guestRam(image.loadAddress, image.size));
    // Passes the middle of the claimed stack, so 20 of its 40 pages lie on either side of that
    // address.
    startClient(image.entry, stack + kStackSize / 2);
    // Comes after startClient, so this value stands whatever that call leaves in r3.
    gCPU.gpr[3] = kRawClientMagic;
    return true;
}

} // namespace

bool mapped_load_direct(File& f, std::uint32_t loadAddress, std::uint32_t entry) {
    announce("direct: trying to load '%y'\n", f);
    return loadOrFail([&] {
        const FileOffset size = f.getSize();
        // The first page boundary above the image's end, never the end itself. With pages of
        // 0x1000 bytes, an image that ends at 0x2800 gets its stack at 0x3000, and one that ends
        // at 0x3000 gets it at 0x4000.
        const std::uint64_t stack = (loadAddress + size + kGuestPageSize) / kGuestPageSize * kGuestPageSize;
        return loadRaw(f, {0, size, loadAddress, entry}, stack);
    });
}

bool mapped_load_flat(const char* path, std::uint32_t offset, std::uint32_t length, std::uint32_t loadAddress,
                      std::uint32_t entry) {
    gDisplay->printf("FLAT loading: %s\n", path);
    return loadOrFail([&] {
        // Opened inside the callback, so that an exception from opening the file reaches
        // loadOrFail too.
        LocalFile f(path);
        claimOneToOne(kFlatWorkArea, kFlatWorkAreaSize);
        return loadRaw(f, {offset, length, loadAddress, entry}, kFlatStack);
    });
}

} // namespace vexmir
