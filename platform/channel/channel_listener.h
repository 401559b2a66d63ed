#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/fs/file_descriptor.h"
#include "platform/system_error.h"

namespace zephrakon::platform {

enum class ListenOutcome {
    listening,       // this process now owns the name
    address_in_use,  // another socket holds the name (bind gave EADDRINUSE)
    failed,          // any other error
};

enum class AcceptOutcome {
    accepted,  // `client` holds a new connection (non-blocking, close-on-exec)
    stopped,   // stop() was called; nothing more will be accepted
    retry,     // a transient failure (the peer left, descriptors ran out); call again
};

// The listening end of the channel: an abstract Unix stream socket bound under one name, and an
// eventfd that wakes a blocked accept when the listener is to stop. Owning the bound name is the
// single-instance rule: a second bind of the same name fails with EADDRINUSE. Move-only.
class ChannelListener {
public:
    // Binds and listens on `name` (without the leading NUL; at most 107 bytes). `error` is set
    // for address_in_use and failed.
    [[nodiscard]] static std::optional<ChannelListener> create(std::string_view name, ListenOutcome& outcome,
                                                               SystemError& error);

    ChannelListener(ChannelListener&&) = default;
    ChannelListener& operator=(ChannelListener&&) = default;

    // Waits for the next client or for stop(). Called from one thread at a time. On `retry` the
    // caller should pause briefly unless it wants to spin.
    [[nodiscard]] AcceptOutcome accept(FileDescriptor& client, SystemError& error);

    // Wakes accept() and makes every later call return stopped. Idempotent; any thread.
    void stop();

private:
    ChannelListener(FileDescriptor socket, FileDescriptor wake);

    FileDescriptor socket_;  // the bound, listening socket
    FileDescriptor wake_;    // eventfd written by stop(); polled beside the socket
};

}  // namespace zephrakon::platform
