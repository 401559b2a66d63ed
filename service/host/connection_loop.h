#pragma once

#include <memory>

#include "core/ipc/connection.h"

namespace zephrakon::service {

struct Service;

// Gives an accepted connection a detached thread of its own that serves it and keeps a shared
// owner of the Service while it runs. When MaxConnections are open already, or no thread can be
// started, the connection is closed at once without a reply (the log names a thread that couldn't
// be had). Main thread (accept loop).
void hand_over_connection(const std::shared_ptr<Service>& service, core::ipc::Connection connection);

}  // namespace zephrakon::service
