#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/mariadb/env_lines.h"

// The environment a project's app gets, as projects.env gives it ("env": an array of [name, value]
// pairs).
namespace zephrakon::client {

// name=value CR LF for each pair of the "env" array, other elements left out. Holds a password:
// callers wipe it. No other copy of a value is made on the way.
[[nodiscard]] std::string read_env_lines(const nlohmann::json& result);

// The same lines of pairs already read (a shared-sites login made into .env values).
[[nodiscard]] std::string env_pair_lines(const core::EnvPairs& pairs);

}  // namespace zephrakon::client
