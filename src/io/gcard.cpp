#include "io/gcard.h"

#include "cpu/ppc_state.h"
#include "foundation/log.h"
#include "io/pci/pci.h"
#include "io/pic.h"

namespace vexmir {
namespace {

constexpr Log log{"IO/GCARD"};

/// The selectors of the host call, in r5. Drivers issue three that need no action here.
enum class VideoCall : std::uint32_t {
    Ignored4 = 4,
    SetMode = 28,
    GetModeInfo = 29,
    Accepted31 = 31,
    InterruptControl = 39,
    Ignored47 = 47,
    SetColour = 59,
    GetColour = 64,
    MoveCursor = 116,
};

/// What the host call leaves in r3.
enum CallResult : std::uint32_t { Accepted = 0, Refused = 1 };

// The driver is offered one mode, in one depth.
constexpr std::uint32_t kCurrentMode = 0, kOnlyMode = 1, kModeCount = 1;
constexpr std::uint32_t kOnlyDepth = 0, kDepthCount = 1;
constexpr std::uint32_t kRefreshHertz = 85;

bool gGCardIRQEnabled = false;

/// The handlers are reached only when the guest moves the BAR into PCI memory space. The
/// framebuffer does not move with it.
class PCI_GCard : public PCI_Device {
public:
    PCI_GCard() : PCI_Device("pci-graphic", 0, 7) {
        setIdentity({.vendor = 0x6666, .device = 0x6666, .baseClass = 0x03});
        addBar(0, PciBarPrefetchable, {kFramebufferWindow.base, 0x400000});
        configSpace[PciInterruptLine] = IrqGraphics;
        configSpace[PciInterruptPin] = 1;
    }

    bool readDeviceMem(unsigned bar, std::uint32_t offset, std::uint32_t& data, unsigned size) override {
        log.info("read %d, %08x, %d\n", bar, offset, size);
        data = 0;
        return true;
    }

    bool writeDeviceMem(unsigned bar, std::uint32_t offset, std::uint32_t data, unsigned size) override {
        log.info("write %d, %08x, %08x, %d\n", bar, offset, data, size);
        return true;
    }
};

constexpr std::uint32_t halves(std::uint32_t high, std::uint32_t low) { return high << 16 | low; }

/// Between the driver's 0x00RRGGBB and the palette's 0x00BBGGRR, in either direction.
constexpr std::uint32_t swapRedAndBlue(std::uint32_t colour) { return byteswap(colour) >> 8; }

constexpr bool isOnlyMode(std::uint32_t mode, std::uint32_t depth) {
    return mode == kOnlyMode && depth == kOnlyDepth;
}

CallResult describeMode(std::uint32_t modeNumber, std::uint32_t depth) {
    if (modeNumber != kCurrentMode && !isOnlyMode(modeNumber, depth))
        return Refused;
    const DisplayCharacteristics& mode = gDisplay->mode();
    auto& r = gCPU.gpr;
    r[4] = halves(kModeCount, kOnlyMode);
    r[5] = halves(kDepthCount, kOnlyDepth);
    r[6] = halves(mode.width, mode.height);
    r[7] = halves(kRefreshHertz, 0); // 16.16 fixed point
    r[8] = mode.bytesPerPixel * 8;
    r[9] = halves(mode.width * mode.bytesPerPixel, 0); // bytes in a line, offset of the first pixel
    return Accepted;
}

CallResult controlInterrupt(std::uint32_t enable) {
    log.info("video_ctrl: %d\n", enable);
    if (enable > 1)
        log.fatal("39\n");
    gGCardIRQEnabled = enable;
    return Accepted;
}

} // namespace

void gcard_osi() {
    auto& r = gCPU.gpr;
    log.info("osi: %d\n", r[5]);
    switch (VideoCall{r[5]}) {
    case VideoCall::Ignored4:
    case VideoCall::Ignored47: break;
    case VideoCall::SetMode: r[3] = isOnlyMode(r[6], r[7]) ? Accepted : Refused; break;
    case VideoCall::GetModeInfo: r[3] = describeMode(r[6], r[7]); break;
    case VideoCall::Accepted31: r[3] = Accepted; break;
    case VideoCall::InterruptControl: r[3] = controlInterrupt(r[6]); break;
    case VideoCall::SetColour:
        gDisplay->setColor(r[6], swapRedAndBlue(r[7]));
        r[3] = Accepted;
        break;
    case VideoCall::GetColour: r[3] = swapRedAndBlue(gDisplay->getColor(r[6])); break;
    case VideoCall::MoveCursor:
        log.info("hw cursor!! %d, %d, %d\n", r[6], r[7], r[8]);
        gDisplay->setHWCursor(r[6], r[7], r[8] != 0, nullptr);
        break;
    default: log.fatal("unknown osi function\n");
    }
}

void gcard_raise_interrupt() {
    if (gGCardIRQEnabled)
        pic_raise_interrupt(IrqGraphics);
}

void gcard_init_config() {}

void gcard_init() {
    gGCardIRQEnabled = false;
    pci_add_device(std::make_unique<PCI_GCard>());
}

} // namespace vexmir
