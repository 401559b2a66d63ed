#pragma once

#include <memory>
#include <string>

#include "core/ipc/connection.h"
#include "core/ipc/server.h"

namespace zephrakon::test {

// A channel server on a private instance with one client connected to it and accepted: both ends
// of a real connection for framing and transport tests.
struct ChannelPair {
    std::string instance;
    std::unique_ptr<core::ipc::Server> server;
    core::ipc::Connection client;
    core::ipc::Connection served;
};

// Throws std::runtime_error when the pair can't be made.
[[nodiscard]] ChannelPair make_channel_pair();

// A fresh, valid instance name ("zephrakond-" + unique_instance_value(tag)).
[[nodiscard]] std::string private_instance(const char* tag);

}  // namespace zephrakon::test
