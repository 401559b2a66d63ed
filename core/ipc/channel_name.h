#pragma once

#include <string>
#include <string_view>

// Which service instance this process talks to or serves, and the channel's name for it.
namespace zephrakon::core::ipc {

// The default instance; others are this, a hyphen and ZEPHRAKON_INSTANCE.
inline constexpr std::string_view DefaultInstance = "zephrakond";

// 1 to 48 characters, each of a-z, 0-9 and '-'.
[[nodiscard]] bool is_valid_instance_name(std::string_view name);

// "zephrakond", or "zephrakond-" + ZEPHRAKON_INSTANCE when that is set, non-empty and the whole
// name is valid. A bad value falls back to "zephrakond" without a message. Reads the environment
// on every call.
[[nodiscard]] std::string instance_name();

// The abstract socket name of an instance for the current user: "zephrakon-<uid>-<instance>".
// `instance` is not checked here.
[[nodiscard]] std::string channel_socket_name(std::string_view instance);

}  // namespace zephrakon::core::ipc
