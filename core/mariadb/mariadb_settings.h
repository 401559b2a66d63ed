#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/app_config.h"

// The "mariadb" member of config.json, one member per series: its public port, whether its server
// keeps running when idle, and the my.ini values of Settings > Database. Also the form of a series
// name and the rules of root's password. Pure.
namespace zephrakon::core {

struct MariadbSettings {
    std::optional<std::uint16_t> port;
    bool keep_running = false;
    std::map<std::string, std::string> ini;  // normal option names
};

// Every usable series' settings by normal series text. What can't be used is left out, with a
// "config.json: mariadb <key> <message>" warning when a list is given.
[[nodiscard]] std::map<std::string, MariadbSettings> read_mariadb_settings(const AppConfig& config,
                                                                           std::vector<std::string>* warnings);

// Adds "config.json: mariadb " + key + " " + message (no key: the message alone after "mariadb ").
void add_settings_warning(std::vector<std::string>* warnings, std::string_view key, std::string_view message);

// Writes one series' settings into the configuration in memory; empty settings remove the member.
void apply_mariadb_change(AppConfig& config, std::string_view series, const MariadbSettings& settings);

// The normal text of exactly two version numbers (011.4 -> 11.4), or nothing.
[[nodiscard]] std::optional<std::string> parse_series(std::string_view text);

// Why a password can't be root's, or nothing when it can.
[[nodiscard]] std::optional<std::string> check_password_rules(std::string_view password);

}  // namespace zephrakon::core
