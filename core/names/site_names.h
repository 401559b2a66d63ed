#pragma once

#include <string>
#include <string_view>

// The names of the sites that aren't projects, as the site plan, the web front, the site logs and
// the runtimes' users name them. No project can take them: a project name never starts with '_'.
namespace zephrakon::core {

inline constexpr std::string_view SharedSiteName = "_shared";
inline constexpr std::string_view PhpMyAdminSiteName = "_phpmyadmin";
// The app that runs the Apache backend for the sites that use it.
inline constexpr std::string_view ApacheAppName = "_apache";

// A site as a message to the user names it: "shared sites" for the shared sites, else its name.
[[nodiscard]] std::string site_user_name(std::string_view name);

}  // namespace zephrakon::core
