#pragma once

#include <optional>
#include <string>
#include <string_view>

// The rule every project name obeys: it becomes the host name <name>.localhost.
namespace zephrakon::core {

// The message of the first rule the name breaks, in this order: "the name is empty"; "the name is
// longer than 63 characters" (64 bytes or more); "the name may use only a-z, 0-9 and - (it becomes
// <name>.localhost)" (the placeholder stands as it is); "the name can't start or end with -";
// "the name can't start with xn--". No value when the name is fine.
[[nodiscard]] std::optional<std::string> check_project_name(std::string_view name);

// True exactly for "phpmyadmin", the name kept for phpMyAdmin's own host.
[[nodiscard]] bool is_phpmyadmin_name(std::string_view name);

}  // namespace zephrakon::core
