#pragma once

#include <string_view>

#include "base/result/result.h"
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
    [[nodiscard]] static base::Result<ChannelListener> create(std::string_view name);

    ChannelListener(ChannelListener&&) = default;
    ChannelListener& operator=(ChannelListener&&) = default;

    // Waits for the next client or for stop(). Called from one thread at a time. Refused with the
    // call and its errno when accepting failed; the caller may call again, after a pause when
    // accept_failure_lasts says the failure would only repeat.
    [[nodiscard]] base::Result<AcceptOutcome> accept(FileDescriptor& client);

    // Wakes accept() and makes every later call return stopped. Idempotent; any thread.
    void stop();

private:
    ChannelListener(FileDescriptor socket, FileDescriptor wake);

    FileDescriptor socket_;  // the bound, listening socket
    FileDescriptor wake_;    // eventfd written by stop(); polled beside the socket
};

// Whether a refused ChannelListener::accept would fail again until something is freed: the
// descriptors or the memory ran out (EMFILE, ENFILE, ENOBUFS, ENOMEM), so the caller should pause
// before it calls again. Any other failure (an aborted connection, an interrupted call, a protocol
// error the kernel passed on) is over once reported: the next client is worth taking at once.
[[nodiscard]] bool accept_failure_lasts(const base::Refusal& failure);

}  // namespace zephrakon::platform
