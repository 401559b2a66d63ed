#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The runtimes a runtimes.list reply says are installed or offered.
namespace zephrakon::window {

// Runtime name to its installed versions, newest first.
using RuntimeInfo = std::map<std::string, std::vector<std::string>>;

[[nodiscard]] RuntimeInfo read_installed_runtimes(const nlohmann::json& result);
// The versions a runtimes.list result offers for download ("available"), each runtime's newest
// first; builds of a variant other than the plain or non-thread-safe one are left out.
[[nodiscard]] RuntimeInfo read_offered_runtimes(const nlohmann::json& result);

}  // namespace zephrakon::window
