#pragma once

#include <string>

#include <nlohmann/json.hpp>

// A project's environment lines, read from its reply.
namespace zephrakon::window {

// key=value CR LF for each pair of the "env" array. Holds a password: callers wipe it.
[[nodiscard]] std::string read_env_lines(const nlohmann::json& result);

}  // namespace zephrakon::window
