/*
 * Brings posted messages and timers to the window as GLib main loop sources, both ending in
 * send(). A post may come from any thread; the post box, shared by the window and its post
 * targets, guards the window pointer with a mutex and is emptied by destroy(). Timer sources are
 * kept by id so that they can be replaced or stopped.
 */
#include <gtk/gtk.h>

#include "platform/ui/native_window.h"
#include "platform/ui/window_messages.h"
#include "platform/ui/window_parts.h"

// Messages posted from any thread, and the window's timers: both arrive through GLib's main loop.
namespace zephrakon::platform {

namespace {

struct PostedMessage {
    std::shared_ptr<PostBox> box;
    std::uint32_t message;
    std::uint64_t wparam;
    std::int64_t lparam;
};

gboolean deliver_posted(gpointer data)
{
    auto* posted = static_cast<PostedMessage*>(data);
    NativeWindow* window = nullptr;
    {
        // The lock is let go before the send, so the handler can post or destroy the window
        // without waiting on its own lock.
        std::lock_guard lock(posted->box->mutex);
        window = posted->box->window;
    }
    // The box is cleared on this thread before a window goes, so the pointer is still good.
    if (window != nullptr) {
        window->send(posted->message, posted->wparam, posted->lparam);
    }
    return G_SOURCE_REMOVE;
}

void free_posted(gpointer data)
{
    delete static_cast<PostedMessage*>(data);
}

struct TimerRecord {
    NativeWindow* window;
    std::uintptr_t id;
};

gboolean timer_fired(gpointer data)
{
    const auto record = *static_cast<TimerRecord*>(data);
    record.window->send(WM_TIMER, record.id, 0);
    // Keeps the timer repeating. If the handler killed it during the send, GLib has already
    // destroyed the source and this doesn't bring it back.
    return G_SOURCE_CONTINUE;
}

void free_timer(gpointer data)
{
    delete static_cast<TimerRecord*>(data);
}

}  // namespace

bool PostTarget::post(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam) const
{
    if (!box_) {
        return false;
    }
    std::lock_guard lock(box_->mutex);
    if (box_->window == nullptr) {
        return false;
    }
    // GLib calls free_posted when the source goes, delivered or not. True means queued only: a
    // window destroyed in between never gets the message.
    g_idle_add_full(G_PRIORITY_DEFAULT, deliver_posted, new PostedMessage{box_, message, wparam, lparam}, free_posted);
    return true;
}

void NativeWindow::set_timer(std::uintptr_t id, unsigned milliseconds)
{
    if (!exists()) {
        return;
    }
    // Overwriting the entry alone would leave the old source firing with no id left to stop it by.
    kill_timer(id);
    timers_[id] =
        g_timeout_add_full(G_PRIORITY_DEFAULT, milliseconds, timer_fired, new TimerRecord{this, id}, free_timer);
}

void NativeWindow::kill_timer(std::uintptr_t id)
{
    const auto found = timers_.find(id);
    if (found != timers_.end()) {
        g_source_remove(found->second);
        timers_.erase(found);
    }
}

}  // namespace zephrakon::platform
