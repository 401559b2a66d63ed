#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

// Before the removal deletes the chosen data it makes sure nothing of this data folder still runs:
// the service of this user's instance, or a program of its runtimes folder started by this user.
// Another user's service or runtimes never count, or a removal could be refused for good.
namespace zephrakon::window {

[[nodiscard]] bool service_or_runtime_running(std::string_view instance, const std::filesystem::path& runtimes);

// Looks every 250 ms until nothing runs (true) or `limit` has passed (false).
[[nodiscard]] bool wait_service_gone(std::string_view instance, const std::filesystem::path& runtimes,
                                     std::chrono::milliseconds limit);

}  // namespace zephrakon::window
