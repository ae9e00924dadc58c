/*
 * Passes the window's input to the main thread through a locked queue, and converts the guest's
 * frame afresh for each redraw.
 */
#include "display/sysview.h"

#include "display/sysdisplay.h"

namespace vexmir {
namespace {

using What = HostMessage::What;

} // namespace

void SDView::Draw() {
    mDisplay.convertDisplayClientToServer();
    Window()->DrawBitmap(mBitmap);
}

void SDView::MessageReceived(const HostMessage& message) {
    // The guest needs the modifier, cursor and function keys too.
    if (message.what == What::UnmappedKeyDown || message.what == What::UnmappedKeyUp)
        QueueMessage(message);
    else
        HostView::MessageReceived(message);
}

void SDView::QueueMessage(const HostMessage& message) {
    const std::lock_guard guard(mMessageGuard);
    // A full queue still takes a quit request, unless the last message is one already, so repeated
    // requests cannot pile up. `back` is valid here, because no room means that at least 1024
    // messages wait.
    if (!hasRoomForInput(mMessages.size(), message.what == What::MouseMoved) &&
        (message.what != What::QuitRequested || mMessages.back().what == What::QuitRequested))
        return;
    mMessages.push_back(message);
    mMessageArrived.notify_one();
}

std::optional<HostMessage> SDView::UnqueueMessage(bool block) {
    std::unique_lock guard(mMessageGuard);
    // The condition also covers messages that came before the wait, and wakeups without a message.
    if (block)
        mMessageArrived.wait(guard, [this] { return !mMessages.empty(); });
    if (mMessages.empty())
        return std::nullopt;
    const HostMessage message = mMessages.front();
    mMessages.pop_front();
    return message;
}

} // namespace vexmir
