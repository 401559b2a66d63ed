#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/ipc/connection.h"

namespace zephrakon::test {

// A client connection to `instance` with a 10-second limit per transfer, so a silent service
// fails a test instead of hanging it. Throws std::runtime_error when it can't connect.
[[nodiscard]] core::ipc::Connection connect_for_test(const std::string& instance);

// connect_for_test, retried until a `status` request on the connection is answered: a place among
// the service's 64 may still be held for a moment by a client that just left (such as the probe
// that saw the service come up). Throws std::runtime_error when no attempt of many is served.
[[nodiscard]] core::ipc::Connection connect_served(const std::string& instance);

// Sends `text` as one message and reads one reply as JSON; none when the connection ended or the
// reply isn't JSON.
[[nodiscard]] std::optional<nlohmann::json> round_trip(core::ipc::Connection& connection, std::string_view text);

// {"v":1,"id":<id>,"method":<method>,"params":{}}
[[nodiscard]] std::string request_text(std::int64_t id, std::string_view method);

}  // namespace zephrakon::test
