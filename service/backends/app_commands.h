#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"
#include "core/apps/app_spec.h"
#include "core/processes/child_process.h"

// The program that serves an app on its internal port, worked out from the app's kind and the
// project's own files: an explicit "command" wins; a Node.js project runs its "dev" (else "start")
// script through npm with the port flags its development server needs; a Python project runs
// Django, uvicorn or Flask from its own .venv. Pure apart from reading the project's files.
namespace zephrakon::service {

// One program an app runner starts (a set-up step or the server), with the text the user reads
// in the app's log and status. The runner fills in the working folder and the log.
struct AppCommand {
    core::ProcessRequest request;
    std::string label;
};

// The server command, its environment filled by app_environment. Refused with why, such as
// "package.json isn't valid JSON", when the app can't be started.
[[nodiscard]] base::Result<AppCommand> app_start_command(const core::AppSpec& spec, std::uint16_t port);

// The Apache backend: httpd.conf written into the backend's folder for the port, then httpd in
// the foreground. None with "httpd is missing from <install>" or the file's error.
[[nodiscard]] base::Result<AppCommand> apache_start_command(const core::AppSpec& spec, std::uint16_t port);

// A Python project's server without an explicit command, from its own .venv.
[[nodiscard]] base::Result<AppCommand> python_start_command(const core::AppSpec& spec, std::uint16_t port);

// The host and port flags a script's development server needs to take `port` on 127.0.0.1; none
// when the script picks its own port or its tool isn't one that needs them.
[[nodiscard]] std::vector<std::string> add_dev_server_flags(std::string_view script, std::uint16_t port);

// True when `path` is a regular file of at most 1 MiB that holds `text` exactly.
[[nodiscard]] bool file_contains(const std::filesystem::path& path, std::string_view text);

// Every occurrence of `find` replaced from left to right; the search goes on after each
// replacement. An empty `find` changes nothing.
[[nodiscard]] std::string replace_all(std::string text, std::string_view find, std::string_view replacement);

}  // namespace zephrakon::service
