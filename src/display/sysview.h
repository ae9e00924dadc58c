// The window's half of the front end. It runs on the application thread, where it draws, and collects
// input for the main thread to take.
#pragma once

#include "display/host/window.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace vexmir {

class BeOSSystemDisplay;

/// Whether one more piece of input may join `waiting` others. Nothing takes them while the debugger
/// prompts, or ever if the guest has no ADB driver. Movement is refused first, to leave room for keys.
constexpr bool hasRoomForInput(std::size_t waiting, bool isMovement) {
    constexpr std::size_t kLongestBacklog = 2048;
    return waiting < (isMovement ? kLongestBacklog / 2 : kLongestBacklog);
}

class SDView : public HostView {
public:
    SDView(BeOSSystemDisplay& display, const HostBitmap& bitmap) : mDisplay(display), mBitmap(bitmap) {}

    void Draw() override;
    void Pulse() override { Window()->Invalidate(); }
    void MessageReceived(const HostMessage& message) override;
    void KeyDown(const HostMessage& message) override { QueueMessage(message); }
    void KeyUp(const HostMessage& message) override { QueueMessage(message); }
    void MouseDown(const HostMessage& message) override { QueueMessage(message); }
    void MouseUp(const HostMessage& message) override { QueueMessage(message); }
    void MouseMoved(const HostMessage& message) override { QueueMessage(message); }

    /// Drops input for which there is no room, but never loses the request to quit.
    void QueueMessage(const HostMessage& message);
    /// The oldest message. If there is none, it waits for one or returns nothing.
    std::optional<HostMessage> UnqueueMessage(bool block);

private:
    BeOSSystemDisplay& mDisplay;
    const HostBitmap& mBitmap;

    // Drawing does not take this lock, so the processor's poll never waits for a redraw.
    std::mutex mMessageGuard;
    std::condition_variable mMessageArrived;
    std::deque<HostMessage> mMessages;
};

class SDWindow : public HostWindow {
public:
    SDWindow(int width, int height, SDView& view) : HostWindow(width, height, view), mView(view) {}

    /// Leaves the decision to the main thread, which closes the window once the machine has stopped.
    void QuitRequested() override { mView.QueueMessage({HostMessage::What::QuitRequested}); }

private:
    SDView& mView;
};

} // namespace vexmir
