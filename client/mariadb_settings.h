#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/requests.h"

// What the settings window reads of one MariaDB series (mariadb.get, mariadb.set, mariadb.server)
// and of the servers of databases.list, and the change it sends back. Reading never fails: a
// missing or mistyped member keeps its default.
namespace zephrakon::client {

struct MariaDbServer {
    bool present = false;  // the reply described a server
    std::string state;     // "running", "starting", "stopping", "failed", or another such as sleeping
    std::int32_t port = 0;
    std::int32_t port_wanted = 0;  // the configured port while another one had to be used
    std::int32_t connections = 0;
    std::string error;
    friend bool operator==(const MariaDbServer&, const MariaDbServer&) = default;
};

struct MariaDbSettings {
    std::string series;  // never empty in a read record
    std::string version;
    std::int32_t port = 0;  // 0 without a fixed port
    bool keep_running = false;
    std::vector<std::string> kept_by;
    std::map<std::string, std::string> ini;      // the effective my.ini values
    std::map<std::string, std::string> changed;  // only its keys count: what the user set
    std::string custom_ini;
    bool custom_ini_exists = false;
    std::vector<std::string> custom_problems;
    std::vector<std::string> custom_keys;
    std::vector<std::string> used_by;  // "_shared" stands for the shared sites
    std::vector<std::string> databases;
    std::vector<std::string> problems;
    std::vector<std::string> known_options;  // ascending by bytes
    MariaDbServer server;
    bool restarting = false;
};

// A series' settings; none when the result names no series.
[[nodiscard]] std::optional<MariaDbSettings> read_mariadb_settings(const nlohmann::json& result);
// `value` is a server object; any other value reads as an absent server.
[[nodiscard]] MariaDbServer read_mariadb_server(const nlohmann::json& value);
// The "server" of a reply (mariadb.server); none when the result has no such member.
[[nodiscard]] std::optional<MariaDbServer> read_mariadb_server_reply(const nlohmann::json& result);
// The server of the series in a reply holding "servers"; an absent one when none matches.
[[nodiscard]] MariaDbServer find_mariadb_server(const nlohmann::json& reply, std::string_view series);
// The member as an integer from 1 to 65535, else 0 (also for a floating-point number).
[[nodiscard]] std::int32_t port_or_zero(const nlohmann::json& value, std::string_view key);

// The root password a mariadb.root_password result holds; empty when it holds none.
[[nodiscard]] std::string read_root_password(const nlohmann::json& result);

// A change of a series' settings: each member only when it changes.
struct MariaDbChange {
    std::map<std::string, std::optional<std::string>> ini;  // none: back to the default
    std::optional<std::optional<std::int32_t>> port;        // an empty inner one: no fixed port
    std::optional<bool> keep_running;
};

namespace requests {

[[nodiscard]] Request mariadb_series_change(std::string_view series, const MariaDbChange& change);

}  // namespace requests
}  // namespace zephrakon::client
