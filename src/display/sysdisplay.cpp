/*
 * Shows the guest's frame in a host window and turns the window's messages into display events.
 * Messages pass through `translate`, which acts on quit requests itself and hands the rest to the
 * key or mouse half. `getEvent` polls without waiting, `attendWindow` empties the window's queue
 * into `mHeldEvents` for later, and `getSyncEvent` blocks until there is a key. Mouse events reach
 * the guest only while the mouse is captured; otherwise a click can only work the menu.
 */
#include "display/sysdisplay.h"

#include "display/adb_keys.h"
#include "display/frame_conversion.h"
#include "display/stop_request.h"
#include "foundation/format.h"
#include "foundation/source_site.h"
#include "foundation/strtools.h"
#include "foundation/sys_process.h"

namespace vexmir {
namespace {

using What = HostMessage::What;

constexpr int kMenuHeight = 28;
constexpr int kStatusUnsupportedMode = 255;

// Called while the base class is being initialised, so a bad mode ends the process before a bitmap
// is made for it. Three bytes are 24 bits, which round up to 32 and so fail the comparison.
const DisplayCharacteristics& checkPixelSize(const DisplayCharacteristics& mode) {
    const unsigned bits = mode.bytesPerPixel * 8;
    if (bitsPerPixelToXBitmapPad(bits) != bits) {
        kz_printf("nope. bytes per pixel is: %d. only 1,2 or 4 are allowed.\n", mode.bytesPerPixel);
        sys_exit(1);
    }
    return mode;
}

bool isMouseMessage(const HostMessage& message) {
    return message.what == What::MouseDown || message.what == What::MouseUp ||
           message.what == What::MouseMoved;
}

// Leaves `ev` alone if the queue is empty.
bool takeFirst(std::deque<DisplayEvent>& events, DisplayEvent& ev) {
    if (events.empty())
        return false;
    ev = events.front();
    events.pop_front();
    return true;
}

} // namespace

// Once there is a display, it is returned as it is, and `title` and `mode` are ignored.
SystemDisplay* allocSystemDisplay(const char* title, const DisplayCharacteristics& mode) {
    return gDisplay ? gDisplay : new BeOSSystemDisplay(title, mode);
}

BeOSSystemDisplay::BeOSSystemDisplay(const char* title, const DisplayCharacteristics& mode)
    : SystemDisplay(checkPixelSize(mode)), mTitle(title), mServerMode(serverModeFor(mode)),
      mBitmap(mode.width, mode.height, mServerMode.bytesPerPixel), mView(*this, mBitmap),
      mWindow(mode.width, mode.height, mView) {
    mMenuHeight = kMenuHeight;
    if (const int error = mBitmap.InitCheck()) {
        kz_fprintf(stderr, "BBitmap error 0x%08lx\n", error);
        sys_exit(1);
    }
    // The width becomes the length of a bitmap row in pixels, with any padding counted in. A row
    // of 2560 bytes at 4 bytes a pixel gives 640.
    mServerMode.width = mBitmap.BytesPerRow() / mServerMode.bytesPerPixel;
    kz_fprintf(stderr, "client and server display characteristics DONT match :-(\n");

    mWindow.Show(fullTitle().c_str());

    if (mode.bytesPerPixel == 1) {
        const SourceSite site = SourceSite::here();
        kz_printf("nyi: %s::%d", site.module().c_str(), site.line);
        sys_exit(kStatusUnsupportedMode);
    }
}

// The window goes first, while the view and the bitmap still exist: members are destroyed only
// after this body.
BeOSSystemDisplay::~BeOSSystemDisplay() { mWindow.Quit(); }

int BeOSSystemDisplay::toString(char* buf, int maxlen) const {
    return maxlen < 1 ? 0 : kz_strncpy(buf, "POSIX BeOS", maxlen);
}

void BeOSSystemDisplay::convertDisplayClientToServer() {
    convertFrame(mode(), pixels(), palette(), mServerMode, mBitmap.Bits());
}

std::string BeOSSystemDisplay::fullTitle() const {
    char text[200];
    kz_snprintf(text, sizeof text, "%s - [F12 %s mouse]", mTitle.c_str(),
                mMouseCaptured ? "disables" : "enables");
    return text;
}

// The flag is set before the title is renewed, because `fullTitle` reads it.
void BeOSSystemDisplay::clientMouseEnable(bool on) {
    mMouseCaptured = on;
    mWindow.CapturePointer(on);
    updateTitle();
}

void BeOSSystemDisplay::releaseMouse() {
    if (mMouseCaptured)
        clientMouseEnable(false);
}

bool BeOSSystemDisplay::getEvent(DisplayEvent& ev) {
    // Events queued by the program go first. Held ones come next, since they left the window's
    // queue earlier than anything still in it, and so host input keeps its order.
    if (takeFirst(mQueuedEvents, ev) || takeFirst(mHeldEvents, ev))
        return true;
    // A message that yields no event is used up, and the search goes on to the next.
    while (const std::optional<HostMessage> message = mView.UnqueueMessage(false)) {
        if (const std::optional<DisplayEvent> event = translate(*message)) {
            ev = *event;
            return true;
        }
    }
    return false;
}

void BeOSSystemDisplay::attendWindow() {
    while (const std::optional<HostMessage> message = mView.UnqueueMessage(false)) {
        // Translated even when there is no room, so that F12 and the quit request still take
        // effect. Only the resulting event can be dropped.
        const std::optional<DisplayEvent> event = translate(*message);
        if (event && hasRoomForInput(mHeldEvents.size(), message->what == What::MouseMoved))
            mHeldEvents.push_back(*event);
    }
}

// Held mouse events are thrown away on the way to a key. `mQueuedEvents` is not looked at, so the
// chord that `composeKeyDialog` queues is left for `getEvent`.
void BeOSSystemDisplay::getSyncEvent(DisplayEvent& ev) {
    while (takeFirst(mHeldEvents, ev)) {
        if (ev.type == evKey)
            return;
    }
    std::optional<DisplayEvent> event;
    while (!event) {
        // A blocking call returns only with a message, so the optional is never empty here.
        const HostMessage message = *mView.UnqueueMessage(true);
        // Mouse messages are skipped before translation, so a click cannot start a menu action
        // during the wait. F12 still toggles the capture, but gives no event, and the wait goes
        // on.
        if (!isMouseMessage(message))
            event = translate(message);
        // Whoever waits here is not in the processor's loop, and would never see the stop request.
        if (message.what == What::QuitRequested)
            sys_exit(0);
    }
    ev = *event;
}

std::optional<DisplayEvent> BeOSSystemDisplay::translate(const HostMessage& message) {
    // Must be sorted out first, or the request would be taken for the release of a key.
    if (message.what == What::QuitRequested) {
        ppc_stop();
        return std::nullopt;
    }
    return isMouseMessage(message) ? translateMouse(message) : translateKey(message);
}

std::optional<DisplayEvent> BeOSSystemDisplay::translateKey(const HostMessage& message) {
    const bool pressed = message.what == What::KeyDown || message.what == What::UnmappedKeyDown;
    // Keeps the table index within 1 to `kHostKeyCount`. Other keys become `kAdbNone` and are
    // dropped below.
    const bool known = message.key >= 1 && message.key <= kHostKeyCount;
    const std::uint32_t keycode = known ? beosToAdbKey[message.key] : kAdbNone;

    if (keycode == kAdbF12 && pressed)
        clientMouseEnable(!mMouseCaptured);
    // The release of F12 is swallowed like its press, so the guest sees neither.
    if (keycode == kAdbF12 || keycode == kAdbNone)
        return std::nullopt;
    return DisplayEvent::of(KeyEvent{keycode, pressed, static_cast<std::uint8_t>(message.character)});
}

std::optional<DisplayEvent> BeOSSystemDisplay::translateMouse(const HostMessage& message) {
    if (!mMouseCaptured) {
        if (message.what == What::MouseUp && message.y < mMenuHeight)
            clickMenu(message.x, message.y);
        return std::nullopt;
    }
    // Only empty movements are dropped. A button message counts even if the mouse stood still.
    if (message.what == What::MouseMoved && message.dx == 0 && message.dy == 0)
        return std::nullopt;

    const auto isDown = [&](HostButton button) { return (message.buttons & button) != 0; };
    return DisplayEvent::of(MouseEvent{message.x, message.y, message.dx, message.dy, isDown(LeftButton),
                                       isDown(RightButton), isDown(MiddleButton)});
}

void dumpDisplayChar(const DisplayCharacteristics& mode) {
    const auto [red, green, blue] = layoutOf(mode);
    kz_fprintf(stderr, "\tdimensions:          %d x %d pixels\n", mode.width, mode.height);
    kz_fprintf(stderr, "\tpixel size in bytes: %d\n", mode.bytesPerPixel);
    kz_fprintf(stderr, "\tpixel size in bits:  %d\n", mode.bytesPerPixel * 8);
    kz_fprintf(stderr, "\tred_mask:            %08x (%d bits)\n", red.mask(), red.size);
    kz_fprintf(stderr, "\tgreen_mask:          %08x (%d bits)\n", green.mask(), green.size);
    kz_fprintf(stderr, "\tblue_mask:           %08x (%d bits)\n", blue.mask(), blue.size);
    // Counts colour bits only: three channels of 5 bits make 15, though the pixel takes up 16.
    kz_fprintf(stderr, "\tdepth:               %d\n", red.size + green.size + blue.size);
}

} // namespace vexmir
