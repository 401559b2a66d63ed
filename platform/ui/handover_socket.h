#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/result/result.h"
#include "platform/channel/channel_listener.h"
#include "platform/ui/native_window.h"

namespace zephrakon::platform {

// What a second start of the window program hands to the running one: a kind (the window's own
// numbers: show the window, open a backup, ...) and a text (a path), at most 64 KiB.
struct HandoverMessage {
    std::uint32_t kind = 0;
    std::string text;
    friend bool operator==(const HandoverMessage&, const HandoverMessage&) = default;
};

// The running window program's end of the hand-over: the abstract socket
// "@zephrakon-window-<uid>-<instance>". A thread accepts, drops peers of another user, reads one
// message per connection and queues it; then it posts `notify_message` to the window, which takes
// the queue with take_messages() on its own thread.
class HandoverListener {
public:
    // Refused ("another window program listens for hand-overs already", "can't listen for
    // hand-overs: <call>: <reason>") when the name can't be taken.
    [[nodiscard]] static base::Result<std::unique_ptr<HandoverListener>> create(std::string_view instance,
                                                                                PostTarget window,
                                                                                std::uint32_t notify_message);
    HandoverListener(const HandoverListener&) = delete;
    HandoverListener& operator=(const HandoverListener&) = delete;
    // Stops the thread and frees the name.
    ~HandoverListener();

    [[nodiscard]] std::vector<HandoverMessage> take_messages();

private:
    HandoverListener(ChannelListener listener, PostTarget window, std::uint32_t notify_message);
    void serve();

    ChannelListener listener_;
    PostTarget window_;
    std::uint32_t notify_message_;
    std::mutex mutex_;  // guards queue_
    std::vector<HandoverMessage> queue_;
    std::thread thread_;  // started last, joined first
};

// Sends one message to the running window program of `instance`; refused ("no window program is
// running", "can't reach the window program: its queue of hand-overs stayed full" after a second,
// ...) when none listens, it takes no connection or the message couldn't be written.
[[nodiscard]] base::Result<void> send_handover(std::string_view instance, const HandoverMessage& message);

}  // namespace zephrakon::platform
