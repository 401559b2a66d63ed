/*
 * Carries one message per connection from a second start of the window program to the running one.
 * The sender writes an eight-byte header and then the text; the listener's thread checks the
 * peer's user, reads both parts, queues the message and notifies the window. Both ends build the
 * socket name from the user id and the instance, so they meet only when these agree. The queue is
 * the state shared between the listener's thread and the caller of take_messages().
 */
#include "platform/ui/handover_socket.h"

#include <array>
#include <chrono>
#include <system_error>

#include "platform/channel/channel_socket.h"
#include "platform/system_error.h"
#include "platform/ui/instance_lock.h"

namespace zephrakon::platform {
namespace {

// Passed separately for the header and for the text. The listener serves one client at a time, so
// without a limit a stalled client would hold up the others.
constexpr std::chrono::milliseconds PieceLimit{2000};
constexpr std::uint32_t LongestText = 65536;

std::string socket_name(std::string_view instance)
{
    return "zephrakon-window-" + std::to_string(current_user_id()) + "-" + std::string(instance);
}

// Kind, then text length, each as four bytes with the lowest first. Kind 2 with 300 bytes of text
// (0x12C) gives 02 00 00 00 2C 01 00 00.
std::array<unsigned char, 8> header_of(const HandoverMessage& message)
{
    std::array<unsigned char, 8> header{};
    const std::uint32_t length = static_cast<std::uint32_t>(message.text.size());
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<unsigned char>(message.kind >> (8 * i));
        header[4 + i] = static_cast<unsigned char>(length >> (8 * i));
    }
    return header;
}

std::optional<HandoverMessage> read_message(const FileDescriptor& client)
{
    std::array<unsigned char, 8> header{};
    if (!channel_read(client, header.data(), header.size(), PieceLimit)) {
        return std::nullopt;
    }
    HandoverMessage message;
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) {
        message.kind |= static_cast<std::uint32_t>(header[i]) << (8 * i);
        length |= static_cast<std::uint32_t>(header[4 + i]) << (8 * i);
    }
    // Checked before the resize, so a length read from the socket can't make the listener allocate
    // more than 64 KiB.
    if (length > LongestText) {
        return std::nullopt;
    }
    message.text.resize(length);
    if (!channel_read(client, message.text.data(), length, PieceLimit)) {
        return std::nullopt;
    }
    return message;
}

}  // namespace

base::Result<std::unique_ptr<HandoverListener>> HandoverListener::create(std::string_view instance, PostTarget window,
                                                                         std::uint32_t notify_message)
{
    if (!valid_instance_name(instance))
        return base::failed("can't listen for hand-overs: the instance name \"" + std::string(instance) +
                            "\" isn't letters, digits and -");
    base::Result<ChannelListener> listener = ChannelListener::create(socket_name(instance));
    if (!listener) {
        if (listener.refusal().cause == std::errc::address_in_use)
            return base::failed("another window program listens for hand-overs already");
        return base::failed("can't listen for hand-overs: " + listener.error());
    }
    // The constructor is private, so std::make_unique couldn't call it.
    return std::unique_ptr<HandoverListener>(
        new HandoverListener(std::move(*listener), std::move(window), notify_message));
}

HandoverListener::HandoverListener(ChannelListener listener, PostTarget window, std::uint32_t notify_message)
    : listener_(std::move(listener))
    , window_(std::move(window))
    , notify_message_(notify_message)
{
    // Started in the body, once all members are initialised, because serve() uses them at once.
    thread_ = std::thread([this] { serve(); });
}

// The stop has to come first: serve() returns only when accept reports it, and the join would
// otherwise wait forever. Messages still queued are dropped.
HandoverListener::~HandoverListener()
{
    listener_.stop();
    thread_.join();
}

void HandoverListener::serve()
{
    for (;;) {
        FileDescriptor client;
        const base::Result<AcceptOutcome> outcome = listener_.accept(client);
        if (!outcome) {
            // A failure that lasts would come back on the next accept immediately; the pause keeps
            // the loop from spinning.
            if (accept_failure_lasts(outcome.refusal()))
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        if (*outcome == AcceptOutcome::stopped) {
            return;
        }
        // Only the user's own programs may hand anything over.
        if (peer_user_id(client) != current_user_id()) {
            continue;
        }
        std::optional<HandoverMessage> message = read_message(client);
        if (!message) {
            continue;
        }
        {
            // Queued before the post, so the message is there when the window reacts. The lock
            // ends with this block and isn't held during the post.
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(*message));
        }
        (void)window_.post(notify_message_, 0, 0);
    }
}

// Empties the queue in one step. If two messages arrive before the window reacts, the first call
// returns both and the call for the second notification returns none.
std::vector<HandoverMessage> HandoverListener::take_messages()
{
    std::lock_guard lock(mutex_);
    return std::exchange(queue_, {});
}

base::Result<void> send_handover(std::string_view instance, const HandoverMessage& message)
{
    if (!valid_instance_name(instance) || message.text.size() > LongestText)
        return base::failed("can't hand over to the window program: the instance name or the text isn't acceptable");
    FileDescriptor socket;
    const base::Result<ConnectOutcome> outcome =
        connect_channel_socket(socket_name(instance), std::chrono::milliseconds(1000), socket);
    if (!outcome)
        return base::failed("can't reach the window program: " + outcome.error());
    if (*outcome == ConnectOutcome::no_listener)
        return base::failed("no window program is running");
    // No call failed: the window program took no connection while its queue stayed full.
    if (*outcome == ConnectOutcome::busy)
        return base::failed("can't reach the window program: its queue of hand-overs stayed full");
    // An abstract name has no file permissions, so the user id inside it doesn't prove who
    // listens. The peer is checked before anything is written.
    if (peer_user_id(socket) != current_user_id())
        return base::failed("the hand-over socket belongs to another user");
    const std::array<unsigned char, 8> header = header_of(message);
    if (!channel_write(socket, header.data(), header.size(), PieceLimit) ||
        !channel_write(socket, message.text.data(), message.text.size(), PieceLimit))
        return base::failed("can't write the hand-over to the window program");
    // Means that both writes succeeded; no answer is read, so it doesn't tell whether the listener
    // queued the message.
    return base::succeeded();
}

}  // namespace zephrakon::platform
