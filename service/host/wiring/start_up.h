#pragma once

#include <filesystem>
#include <optional>

namespace zephrakon::service {

// What a start as root prints before it ends with 1.
inline constexpr const char* RootRefusal =
    "zephrakond: Zephrakon doesn't run as root (its web servers couldn't read the data folder); "
    "start it as the user whose projects it serves\n";

// The whole life of the service after its command line was read and `data_folder` located (empty
// when the environment names none): takes this user's channel for the instance (or reports that
// the service is already running), builds the Service and every service that can exist, writes integration.json, runs
// the upkeep thread and the accept loop until a `quit` request stops the channel, then shuts down in order. Gives the
// exit code: 0 for "already running" and after a shutdown, 1 when the channel can't be had (with "zephrakond: <reason>"
// on standard error) or when it runs as root (RootRefusal). Exceptions from the standard library escape.
[[nodiscard]] int run(const std::optional<std::filesystem::path>& data_folder);

}  // namespace zephrakon::service
