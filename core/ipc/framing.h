#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/ipc/connection.h"

// Messages on the channel: a 4-byte little-endian length N, then N bytes (UTF-8 JSON at the layer
// above; not looked into here).
namespace zephrakon::core::ipc {

inline constexpr std::size_t MaxMessageBytes = 1048576;

// The next message. Nothing at once when the connection is closed or broken. A failed or short
// read, or a length above MaxMessageBytes (the body is then not read), marks the connection
// broken and gives nothing. A length of 0 gives the empty text.
[[nodiscard]] std::optional<std::string> read_message(Connection& connection);

// Sends one message. False at once when the connection is closed or broken; false without writing
// anything and without marking it broken when the text is longer than MaxMessageBytes; a failed
// write marks it broken and gives false.
[[nodiscard]] bool write_message(Connection& connection, std::string_view text);

}  // namespace zephrakon::core::ipc
