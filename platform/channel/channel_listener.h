#pragma once

#include <string_view>

#include "core/result/result.h"
#include "platform/fs/file_descriptor.h"

namespace zephrakon::platform {

enum class AcceptOutcome {
    accepted,  // `client` holds a new connection (non-blocking, close-on-exec)
    stopped,   // stop() was called; nothing more will be accepted
};

// The listening end of the channel: an abstract Unix stream socket bound under one name, and an
// eventfd that wakes a blocked accept when the listener is to stop. Owning the bound name is the
// single-instance rule: a second bind of the same name fails with EADDRINUSE. Move-only.
class ChannelListener {
public:
    // Binds and listens on `name` (without the leading NUL; at most 107 bytes). Refused with the
    // call and its reason; a name another socket holds has EADDRINUSE as the cause.
    [[nodiscard]] static core::Result<ChannelListener> create(std::string_view name);

    ChannelListener(ChannelListener&&) = default;
    ChannelListener& operator=(ChannelListener&&) = default;

    // Waits for the next client or for stop(). Called from one thread at a time. Refused on a
    // transient failure (descriptors ran out): the caller should pause briefly unless it wants to
    // spin, then call again.
    [[nodiscard]] core::Result<AcceptOutcome> accept(FileDescriptor& client);

    // Wakes accept() and makes every later call return stopped. Idempotent; any thread.
    void stop();

private:
    ChannelListener(FileDescriptor socket, FileDescriptor wake);

    FileDescriptor socket_;  // the bound, listening socket
    FileDescriptor wake_;    // eventfd written by stop(); polled beside the socket
};

}  // namespace zephrakon::platform
