#pragma once

#include <string>
#include <system_error>

// The reason text of an OS failure. Built on std::error_code::message(), which, unlike strerror,
// may be called from any thread at once.
namespace zephrakon::platform {

// The category's own message with trailing line ends, spaces and full stops stripped;
// "system error N" (N signed decimal) when the system has none.
[[nodiscard]] std::string system_error_text(const std::error_code& code);

// The same for an errno value.
[[nodiscard]] std::string errno_text(int errno_value);

}  // namespace zephrakon::platform
