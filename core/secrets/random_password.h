#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace zephrakon::core {

// The 57 letters and digits a password is drawn from: no I, O, l, 0 or 1 to mistake for another.
inline constexpr std::string_view PasswordAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";

// `length` characters of PasswordAlphabet, each equally likely, from the system's cryptographic
// random source. No value only when that source fails.
[[nodiscard]] std::optional<std::string> random_password(std::size_t length);

}  // namespace zephrakon::core
