#pragma once

#include <optional>
#include <string>

// Reading this process's environment as text. Free of shared state; any thread.
namespace zephrakon::core {

// The variable's value as UTF-8, ill-formed bytes replaced by U+FFFD. No value when it is unset;
// a variable set to nothing gives an empty text.
[[nodiscard]] std::optional<std::string> get_env_utf8(const char* name);

}  // namespace zephrakon::core
