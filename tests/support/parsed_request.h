#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/protocol/request.h"

namespace zephrakon::test {

// A request as the envelope's check hands it to the dispatcher, for tests that dispatch directly.
[[nodiscard]] core::protocol::Request parsed_request(std::int64_t id, std::string method,
                                                     nlohmann::json params = nlohmann::json::object());

}  // namespace zephrakon::test
