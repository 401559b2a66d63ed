#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/mariadb/env_lines.h"

// What zeph and the window read of the database replies: the servers of databases.list, a
// project's login (databases.login) and the address of a phpMyAdmin sign-on (phpmyadmin.login).
// Reading never fails: a missing or mistyped member keeps its default.
namespace zephrakon::client {

struct DatabaseServer {
    std::string series;  // such as "11.4"
    std::string version;
    std::int64_t port = 0;
    std::string state;
    bool keep_running = false;
    std::vector<std::string> projects;  // an element that is no text reads as empty text
    bool shared = false;                // the shared sites use it too
    std::optional<std::string> error;   // set when the member is there; empty text when it isn't text
};

// The "servers" of a databases.list result, in order; empty when there are none.
[[nodiscard]] std::vector<DatabaseServer> read_database_servers(const nlohmann::json& result);

struct DatabaseEnv {
    core::EnvPairs pairs;  // the [name, value] text pairs of "env", in order; other elements left out
    std::string env_file;  // the project's .env file as UTF-8 text
};

// A databases.login result; none when it has no "env".
[[nodiscard]] std::optional<DatabaseEnv> read_database_env(const nlohmann::json& result);

// The one-time address that signs phpMyAdmin in; empty when the result names none.
[[nodiscard]] std::string read_signon_url(const nlohmann::json& result);

}  // namespace zephrakon::client
