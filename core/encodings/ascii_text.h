#pragma once

#include <string>
#include <string_view>

// Case changes of ASCII letters only: names and keywords in files compare this way whatever the
// user's locale. Other bytes (UTF-8 included) are kept.
namespace zephrakon::core {

[[nodiscard]] std::string ascii_lower(std::string_view text);
[[nodiscard]] std::string ascii_upper(std::string_view text);

// The text between two double-quote characters, as messages show a user's value.
[[nodiscard]] std::string in_double_quotes(std::string_view text);

}  // namespace zephrakon::core
