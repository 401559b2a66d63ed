#include "platform/ui/handover_socket.h"

#include <array>
#include <chrono>

#include "platform/channel/channel_socket.h"
#include "platform/ui/instance_lock.h"

namespace zephrakon::platform {
namespace {

constexpr std::chrono::milliseconds PieceLimit{2000};
constexpr std::uint32_t LongestText = 65536;

std::string socket_name(std::string_view instance)
{
    return "zephrakon-window-" + std::to_string(current_user_id()) + "-" + std::string(instance);
}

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

std::unique_ptr<HandoverListener> HandoverListener::create(std::string_view instance, PostTarget window,
                                                           std::uint32_t notify_message, std::string& error)
{
    if (!valid_instance_name(instance)) {
        error = "can't listen for hand-overs: the instance name \"" + std::string(instance) +
            "\" isn't letters, digits and -";
        return nullptr;
    }
    ListenOutcome outcome = ListenOutcome::failed;
    SystemError failure;
    std::optional<ChannelListener> listener = ChannelListener::create(socket_name(instance), outcome, failure);
    if (!listener) {
        error = outcome == ListenOutcome::address_in_use ? "another window program listens for hand-overs already"
                                                         : "can't listen for hand-overs: " + failure.text();
        return nullptr;
    }
    return std::unique_ptr<HandoverListener>(
        new HandoverListener(std::move(*listener), std::move(window), notify_message));
}

HandoverListener::HandoverListener(ChannelListener listener, PostTarget window, std::uint32_t notify_message)
    : listener_(std::move(listener))
    , window_(std::move(window))
    , notify_message_(notify_message)
{
    thread_ = std::thread([this] { serve(); });
}

HandoverListener::~HandoverListener()
{
    listener_.stop();
    thread_.join();
}

void HandoverListener::serve()
{
    for (;;) {
        FileDescriptor client;
        SystemError failure;
        const AcceptOutcome outcome = listener_.accept(client, failure);
        if (outcome == AcceptOutcome::stopped) {
            return;
        }
        if (outcome == AcceptOutcome::retry) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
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
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(*message));
        }
        (void)window_.post(notify_message_, 0, 0);
    }
}

std::vector<HandoverMessage> HandoverListener::take_messages()
{
    std::lock_guard lock(mutex_);
    return std::exchange(queue_, {});
}

bool send_handover(std::string_view instance, const HandoverMessage& message, std::string& error)
{
    if (!valid_instance_name(instance) || message.text.size() > LongestText) {
        error = "can't hand over to the window program: the instance name or the text isn't acceptable";
        return false;
    }
    FileDescriptor socket;
    SystemError failure;
    const ConnectOutcome outcome =
        connect_channel_socket(socket_name(instance), std::chrono::milliseconds(1000), socket, failure);
    if (outcome != ConnectOutcome::connected) {
        error = outcome == ConnectOutcome::no_listener ? "no window program is running"
                                                       : "can't reach the window program: " + failure.text();
        return false;
    }
    if (peer_user_id(socket) != current_user_id()) {
        error = "the hand-over socket belongs to another user";
        return false;
    }
    const std::array<unsigned char, 8> header = header_of(message);
    if (!channel_write(socket, header.data(), header.size(), PieceLimit) ||
        !channel_write(socket, message.text.data(), message.text.size(), PieceLimit)) {
        error = "can't write the hand-over to the window program";
        return false;
    }
    return true;
}

}  // namespace zephrakon::platform
